/*
 * Ties an editor to a native window it owns. show() either asks the window backend for a child
 * window inside a host's window or takes one made elsewhere, then attaches the editor and draws
 * it. close() detaches the editor and destroys the window. Sizes set here are stored as the
 * editor's native size and reach the window only while one exists.
 */
#include "visage/app/application_window.h"

#include "visage/windowing/window_backend.h"

#include <cmath>

namespace visage {

ApplicationWindow::~ApplicationWindow() {
    close();
}

void ApplicationWindow::setWindowDimensions(const Dimension& width, const Dimension& height) {
    if (!window_) setDpiScale(windowBackend().defaultDpiScale());
    const float dpi = dpiScale();
    const int w = static_cast<int>(std::lround(width.compute(dpi)));
    const int h = static_cast<int>(std::lround(height.compute(dpi)));
    setNativeBounds(nativeX(), nativeY(), w, h);
}

void ApplicationWindow::setNativeWindowDimensions(int width, int height) {
    setNativeBounds(nativeX(), nativeY(), width, height);
    // With no window the size only waits in the editor; the next show(parent_handle) builds its
    // window at that size.
    if (window_) window_->setNativeWindowSize(width, height);
}

void ApplicationWindow::show(void* parent_handle) {
    if (nativeWidth() <= 0 || nativeHeight() <= 0) return;
    close();
    show(windowBackend().createPluginWindow(parent_handle, nativeWidth(), nativeHeight()));
}

void ApplicationWindow::show(std::unique_ptr<Window> window) {
    close();
    if (!window) return;
    window_ = std::move(window);
    // The editor is attached before the first draw, so the draws below already paint the editor's
    // tree.
    addToWindow(window_.get());
    // Two ticks: the first lets frames that size themselves on their first draw settle.
    window_->drawFrame();
    window_->drawFrame();
}

bool ApplicationWindow::close() {
    if (!window_) return false;
    // The editor is detached while the window still exists, and only then is the window destroyed.
    removeFromWindow();
    window_.reset();
    return true;
}

} // namespace visage
