/*
 * Implements the off-screen window: it draws into image_, records what present() would show
 * instead of showing it, and turns synthetic input in logical pixels into the native-pixel calls
 * of Window. Each mouse event first advances the virtual clock with tick(), so successive events
 * get distinct, increasing times, and mouseDown passes that time on with the press. The backend
 * makes these windows and keeps a count and the last one made.
 */
#include "visage/headless/headless_window.h"

#include "visage/headless/png_writer.h"

namespace visage {

HeadlessWindow::HeadlessWindow(int native_width, int native_height, float dpi_scale)
    : Window(native_width, native_height, dpi_scale) {
    // Sized to the client area the Window base worked out; later size changes arrive through
    // resizeFramebuffer().
    image_.resize(clientWidth(), clientHeight());
}

unsigned int HeadlessWindow::pixel(int x, int y) const {
    // Out-of-range coordinates answer 0 without touching the buffer.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return 0;
    return unpremultiply(image_.at(x, y));
}

bool HeadlessWindow::savePng(const std::string& path) const {
    return writePng(image_, path);
}

void HeadlessWindow::present(const std::vector<IRect>& areas) {
    ++present_count_;
    IRect all;
    // The union of all areas is kept alongside the list itself; with no areas it stays a default
    // IRect.
    for (const IRect& r : areas) all = all.united(r);
    last_presented_ = all;
    last_presented_areas_ = areas;
}

void HeadlessWindow::mouseMove(float x, float y, int modifiers) {
    tick();
    // Logical positions are multiplied by dpiScale(): at scale 2, (10, 5) reaches the window as
    // (20, 10).
    handleMouseMove(x * dpiScale(), y * dpiScale(), button_state_, modifiers);
}

void HeadlessWindow::mouseDown(float x, float y, int button, int modifiers) {
    // The button is added to button_state_ before dispatch, so the press event already reports it
    // as held.
    button_state_ |= button;
    handleMouseDown(x * dpiScale(), y * dpiScale(), button, button_state_, modifiers, tick());
}

void HeadlessWindow::mouseUp(float x, float y, int button, int modifiers) {
    tick();
    // Cleared before dispatch, so the release event reports the button as no longer held.
    button_state_ &= ~button;
    handleMouseUp(x * dpiScale(), y * dpiScale(), button, button_state_, modifiers);
}

void HeadlessWindow::click(float x, float y, int button, int modifiers) {
    mouseDown(x, y, button, modifiers);
    mouseUp(x, y, button, modifiers);
}

void HeadlessWindow::drag(float from_x, float from_y, float to_x, float to_y, int steps) {
    mouseDown(from_x, from_y);
    // At least one step is taken; with 4 steps from x 0 to 40, moves go to 10, 20, 30 and 40,
    // ending where mouseUp happens.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        mouseMove(from_x + (to_x - from_x) * t, from_y + (to_y - from_y) * t);
    }
    mouseUp(to_x, to_y);
}

bool HeadlessWindow::mouseWheel(float x, float y, float delta_x, float delta_y, int modifiers) {
    tick();
    return handleMouseWheel(x * dpiScale(), y * dpiScale(), delta_x, delta_y, modifiers);
}

void HeadlessWindow::mouseLeave() {
    handleMouseExitWindow();
}

bool HeadlessWindow::keyPress(KeyCode key, int modifiers) {
    return handleKeyDown(KeyEvent(key, modifiers, true));
}

bool HeadlessWindow::keyRelease(KeyCode key, int modifiers) {
    return handleKeyUp(KeyEvent(key, modifiers, false));
}

bool HeadlessWindow::typeText(const std::string& utf8) {
    return handleTextInput(utf8);
}

std::unique_ptr<Window> HeadlessBackend::createPluginWindow(void*, int native_width,
                                                            int native_height) {
    auto window = std::make_unique<HeadlessWindow>(native_width, native_height, dpi_scale_);
    // last_ does not own the window; it points at it only while the caller keeps the returned
    // pointer alive.
    last_ = window.get();
    ++made_;
    return window;
}

} // namespace visage
