/*
 * Holds the client size and scale that every backend shares, and relays between the native window
 * and its contents. Backends report system resizes, scale changes and input here. Sizes are
 * clamped to zero or more, and pointer positions are divided by the scale to reach logical pixels.
 * in_resize_ keeps a resize that one side started from being sent back to it. drawFrame asks the
 * contents for the changed areas and hands only those to the backend's present().
 */
#include "visage/windowing/window.h"

#include <algorithm>

namespace visage {

// A scale of zero or less becomes 1, so the divisions in the mouse handlers never divide by zero.
Window::Window(int native_width, int native_height, float dpi_scale)
    : client_width_(std::max(0, native_width)), client_height_(std::max(0, native_height)) {
    setDpiScale(dpi_scale);
}

Window::~Window() {
    detachContents();
}

// Equal sizes return early, so the framebuffer is rebuilt and the contents repainted only on a
// real change. resizeFramebuffer runs before windowInvalidated, so the repaint finds the new
// pixels.
void Window::setClientSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == client_width_ && height == client_height_) return;
    client_width_ = width;
    client_height_ = height;
    resizeFramebuffer(width, height);
    if (contents_) contents_->windowInvalidated();
}

// in_resize_ is set around windowResized. If the contents answer by calling contentsResized, that
// call returns at once instead of resizing the native window again.
void Window::handleResized(int width, int height) {
    setClientSize(width, height);
    if (contents_ && !in_resize_) {
        in_resize_ = true;
        contents_->windowResized(client_width_, client_height_);
        in_resize_ = false;
    }
}

void Window::handleScaleChanged(float dpi_scale) {
    setDpiScale(dpi_scale);
    if (contents_) contents_->windowScaleChanged(dpi_scale_);
}

void Window::setNativeWindowSize(int width, int height) {
    handleResized(width, height);
    resizeNativeWindow(client_width_, client_height_);
}

// On Win32, resizeNativeWindow brings a WM_SIZE back into handleResized, and in_resize_ keeps that
// from calling windowResized. Example: the contents ask for 800x600 while the client is 640x480;
// the window takes 800x600 and the contents get no windowResized for it.
void Window::contentsResized(int width, int height) {
    if (in_resize_) return;
    if (width == client_width_ && height == client_height_) return;
    in_resize_ = true;
    resizeNativeWindow(std::max(0, width), std::max(0, height));
    setClientSize(width, height);
    in_resize_ = false;
}

// Answers false with no contents or no changed areas; the Win32 frame pacer counts such frames as
// still.
bool Window::drawFrame() {
    if (!contents_) return false;
    const PixelView target = framebuffer();
    const std::vector<IRect> areas = contents_->drawWindow(target);
    if (areas.empty()) return false;
    present(areas);
    return true;
}

// Example: x = 300 native pixels at scale 1.5 reaches the dispatcher as 200.
void Window::handleMouseMove(float x, float y, int button_state, int modifiers) {
    if (contents_)
        contents_->dispatcher().mouseMove({x / dpi_scale_, y / dpi_scale_}, button_state,
                                          modifiers);
}

void Window::handleMouseDown(float x, float y, int button_id, int button_state, int modifiers,
                             double time_ms) {
    if (contents_)
        contents_->dispatcher().mouseDown({x / dpi_scale_, y / dpi_scale_}, button_id, button_state,
                                          modifiers, time_ms);
}

void Window::handleMouseUp(float x, float y, int button_id, int button_state, int modifiers) {
    if (contents_)
        contents_->dispatcher().mouseUp({x / dpi_scale_, y / dpi_scale_}, button_id, button_state,
                                        modifiers);
}

// Answers false without contents, which lets the Win32 backend leave the wheel to the parent.
bool Window::handleMouseWheel(float x, float y, float delta_x, float delta_y, int modifiers) {
    return contents_ &&
           contents_->dispatcher().mouseWheel({x / dpi_scale_, y / dpi_scale_}, delta_x, delta_y,
                                              delta_x, delta_y, modifiers, false);
}

void Window::handleMouseExitWindow() {
    if (contents_) contents_->dispatcher().mouseExitWindow();
}

void Window::handleFocusLost() {
    if (contents_) contents_->dispatcher().windowFocusLost();
}

bool Window::handleKeyDown(const KeyEvent& key) {
    return contents_ && contents_->dispatcher().keyPress(key);
}

bool Window::handleKeyUp(const KeyEvent& key) {
    return contents_ && contents_->dispatcher().keyRelease(key);
}

bool Window::handleTextInput(const std::string& text) {
    return contents_ && contents_->dispatcher().textInput(text);
}

bool Window::wantsTextInput() const {
    return contents_ && contents_->dispatcher().wantsTextInput();
}

} // namespace visage
