/*
 * Hosts a UI tree as the contents of a native Window. The window reports size and scale changes to
 * the editor, and the editor reports its own resizes back. Proposed window sizes are constrained
 * to a minimum and, optionally, to a fixed aspect ratio. Resizes taken from the window run with
 * following_window_ set for their scope. Drawing initializes children lazily and has the renderer
 * redraw stale frames before compositing.
 */
#include "visage/app/application_editor.h"

#include "visage/windowing/window.h"

#include <algorithm>
#include <cmath>

namespace visage {

namespace {

// Marks the resizes made in its scope as taken from the window; nests.
class FollowingWindow {
public:
    // Saves the flag's value and restores it on exit, so a nested scope leaves the flag as the
    // outer scope set it.
    explicit FollowingWindow(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~FollowingWindow() { flag_ = was_; }
    FollowingWindow(const FollowingWindow&) = delete;
    FollowingWindow& operator=(const FollowingWindow&) = delete;

private:
    bool& flag_;
    bool was_;
};

} // namespace

// The editor is its own host. Each of its resizes is passed to the window and to
// on_window_contents_resized_.
ApplicationEditor::ApplicationEditor() {
    setHost(this);
    onResize() += [this] { notifyContentsResized(); };
}

ApplicationEditor::~ApplicationEditor() {
    if (window_) window_->setContents(nullptr);
    // Frames still attached (members of a derived class are gone already) must not call back.
    setHost(nullptr);
}

void ApplicationEditor::frameDetached(Frame* frame) {
    dispatcher_.forget(frame);
    renderer_.forget(frame);
}

void ApplicationEditor::notifyContentsResized() {
    if (window_) window_->contentsResized(nativeWidth(), nativeHeight());
    on_window_contents_resized_.callback();
}

void ApplicationEditor::windowResized(int native_width, int native_height) {
    FollowingWindow following(following_window_);
    setNativeBounds(nativeX(), nativeY(), native_width, native_height);
}

// Sets the same native size again under the new scale.
void ApplicationEditor::windowScaleChanged(float dpi_scale) {
    FollowingWindow following(following_window_);
    setDpiScale(dpi_scale);
    setNativeBounds(nativeX(), nativeY(), nativeWidth(), nativeHeight());
}

void ApplicationEditor::setMinimumDimensions(float width, float height) {
    min_width_ = std::max(0.0f, width);
    min_height_ = std::max(0.0f, height);
}

void ApplicationEditor::setFixedAspectRatio(bool fixed) {
    fixed_aspect_ratio_ = fixed;
    if (fixed && width() > 0.0f && height() > 0.0f) aspect_ratio_ = width() / height();
}

// Example: a 400 by 200 editor fixed at ratio 2, minimum 100 by 100, scale 1, window maximum 1000
// by 400. The minimum becomes 200 by 100 and the maximum 800 by 400. A horizontal drag to 300 by
// 300 gives 300 by 150, a corner drag gives 600 by 300, and with neither flag each side is only
// clamped. Without a fixed positive ratio, only the minimum applies.
void ApplicationEditor::adjustWindowDimensions(int* width, int* height, bool horizontal_resize,
                                               bool vertical_resize) const {
    if (width == nullptr || height == nullptr) return;
    const float dpi = dpiScale();
    float min_w = min_width_ * dpi;
    float min_h = min_height_ * dpi;
    float w = static_cast<float>(*width);
    float h = static_cast<float>(*height);
    if (!fixed_aspect_ratio_ || !(aspect_ratio_ > 0.0f)) {
        *width = static_cast<int>(std::max(w, min_w));
        *height = static_cast<int>(std::max(h, min_h));
        return;
    }
    const float ratio = aspect_ratio_;
    float max_w = 0.0f;
    float max_h = 0.0f;
    if (window_ && window_->maxNativeWidth() > 0 && window_->maxNativeHeight() > 0) {
        max_w = static_cast<float>(window_->maxNativeWidth());
        max_h = static_cast<float>(window_->maxNativeHeight());
        max_w = std::min(max_w, max_h * ratio);
        max_h = max_w / ratio;
    }
    min_w = std::max(min_w, min_h * ratio);
    min_h = min_w / ratio;
    if (max_w > 0.0f) {
        min_w = std::min(min_w, max_w);
        min_h = std::min(min_h, max_h);
    }
    auto clampTo = [](float v, float lo, float hi) {
        v = std::max(v, lo);
        return hi > 0.0f ? std::min(v, hi) : v;
    };
    w = clampTo(w, min_w, max_w);
    h = clampTo(h, min_h, max_h);
    if (horizontal_resize && !vertical_resize) {
        h = w / ratio;
    } else if (vertical_resize && !horizontal_resize) {
        w = h * ratio;
    } else if (horizontal_resize && vertical_resize) {
        w = std::max(w, h * ratio);
        h = w / ratio;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

// Caps each side at 1 << 30 so it fits an int, and turns a negative result back into zero.
void ApplicationEditor::adjustWindowDimensions(std::uint32_t* width, std::uint32_t* height,
                                               bool horizontal_resize, bool vertical_resize) const {
    if (width == nullptr || height == nullptr) return;
    constexpr std::uint32_t kLimit = 1u << 30;
    int w = static_cast<int>(std::min(*width, kLimit));
    int h = static_cast<int>(std::min(*height, kLimit));
    adjustWindowDimensions(&w, &h, horizontal_resize, vertical_resize);
    *width = static_cast<std::uint32_t>(std::max(0, w));
    *height = static_cast<std::uint32_t>(std::max(0, h));
}

// Adding the same window again does nothing, and any other window is left first. The aspect ratio
// is taken again from the current size, the bounds are set to the window's client area, and
// everything is redrawn.
void ApplicationEditor::addToWindow(Window* window) {
    if (window_ == window) return;
    removeFromWindow();
    window_ = window;
    if (!window) return;
    window->setContents(this);
    FollowingWindow following(following_window_);
    setDpiScale(window->dpiScale());
    if (fixed_aspect_ratio_) setFixedAspectRatio(true);
    setNativeBounds(0, 0, window->clientWidth(), window->clientHeight());
    renderer_.invalidateAll();
    redrawAll();
}

// window_ is cleared before setContents(nullptr), so whatever that call reaches sees the editor
// already detached.
void ApplicationEditor::removeFromWindow() {
    if (!window_) return;
    Window* old = window_;
    window_ = nullptr;
    old->setContents(nullptr);
    // The pointer state belonged to that window; drop it without events.
    dispatcher_.forget(this);
}

void ApplicationEditor::setMouseCursor(MouseCursor cursor) {
    if (window_) window_->setMouseCursor(cursor);
}

// The returned rectangles come from the renderer's compositing.
std::vector<IRect> ApplicationEditor::drawWindow(const PixelView& target) {
    if (!isInitialized()) initChildren();
    renderer_.drawStaleFrames(target.width, target.height);
    return renderer_.composite(*this, target);
}

} // namespace visage
