#include "visage/graphics/canvas.h"

namespace visage {

void Canvas::setTarget(const PixelView& target, float dpiScale) {
    target_ = target;
    dpi_ = dpiScale > 0.0f ? dpiScale : 1.0f;
    if (!nativeSizeSet_) {
        nativeWidth_ = target.width;
        nativeHeight_ = target.height;
    }
    beginDraw();
}

void Canvas::setDpiScale(float dpiScale) {
    dpi_ = dpiScale > 0.0f ? dpiScale : 1.0f;
}

void Canvas::setNativeSize(int width, int height) {
    nativeWidth_ = width;
    nativeHeight_ = height;
    nativeSizeSet_ = true;
}

void Canvas::beginDraw(float nativeOriginX, float nativeOriginY, const IRect& nativeClip) {
    stack_.clear();
    state_ = State{};
    state_.offsetX = nativeOriginX;
    state_.offsetY = nativeOriginY;
    state_.clip = nativeClip.intersection(target_.bounds());
}

void Canvas::beginDraw() {
    beginDraw(0.0f, 0.0f, target_.bounds());
}

void Canvas::setColor(const Color& color) {
    state_.color = color;
    state_.premultiplied = color.toPremultipliedARGB();
}

void Canvas::saveState() {
    stack_.push_back(state_);
}

void Canvas::restoreState() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

void Canvas::setPosition(float x, float y) {
    state_.offsetX += x * dpi_;
    state_.offsetY += y * dpi_;
}

} // namespace visage
