/*
 * Keeps the frame tree: attaching and detaching children (owning those passed as unique_ptr),
 * handing the host, palette and dpi scale down each subtree, and turning logical bounds into
 * native pixels. Changes of visibility, stacking or bounds report the frame's visible native
 * window area to the host as stale, before and after the change. Redraws are requested only while
 * the frame and all its ancestors are visible. Detaching makes the host forget the subtree and
 * clears its host pointers. A frame's init() runs once, through initChildren.
 */
#include "visage/ui/frame.h"

#include <algorithm>
#include <cmath>

namespace visage {

namespace {

// Each field is rounded on its own, the width from width times dpi and not from the rounded edges:
// bounds (1.3, 0, 2.2, 1) at dpi 1.5 give x lround(1.95) = 2 and width lround(3.3) = 3.
IBounds toNative(const Bounds& b, float dpi) {
    return {static_cast<int>(std::lround(b.x() * dpi)), static_cast<int>(std::lround(b.y() * dpi)),
            static_cast<int>(std::lround(b.width() * dpi)),
            static_cast<int>(std::lround(b.height() * dpi))};
}

// Visits the frame before its descendants; apply is a plain function pointer, so only captureless
// lambdas fit.
void setHostRecursive(Frame* frame, FrameHost* host, void (*apply)(Frame*, FrameHost*)) {
    apply(frame, host);
    for (Frame* child : frame->children()) setHostRecursive(child, host, apply);
}

} // namespace

Frame::Frame(std::string name) : name_(std::move(name)) {}

Frame::~Frame() {
    if (parent_)
        parent_->removeChild(this);
    else if (host_)
        host_->frameDetached(this);
    // Children are orphaned and lose the host before owned_children_ is cleared, so each owned
    // child's destructor finds no parent or host to report to; unowned children stay alive as
    // roots.
    for (Frame* child : children_) {
        child->parent_ = nullptr;
        setHostRecursive(child, nullptr, [](Frame* f, FrameHost* h) { f->host_ = h; });
    }
    children_.clear();
    owned_children_.clear();
}

void Frame::setHost(FrameHost* host) {
    setHostRecursive(this, host, [](Frame* f, FrameHost* h) { f->host_ = h; });
}

void Frame::addChild(Frame* child, bool make_visible) {
    // Rejects null, itself, a frame already in a tree, and any ancestor of this frame, which would
    // make a cycle.
    if (child == nullptr || child == this || child->parent_ != nullptr || child->isAncestorOf(this))
        return;
    children_.push_back(child);
    child->parent_ = this;
    setHostRecursive(child, host_, [](Frame* f, FrameHost* h) { f->host_ = h; });
    // Without a palette here, the child keeps its own.
    if (palette_) child->setPalette(palette_);
    if (!make_visible) child->setVisible(false);
    child->setDpiScale(dpi_scale_);
    // Only when this parent was already initialized; otherwise the child waits for the parent's
    // initChildren.
    if (initialized_) child->initChildren();
    on_child_added_.callback(child);
    child->invalidateVisibleArea();
    child->redrawAll();
}

void Frame::addChild(std::unique_ptr<Frame> child, bool make_visible) {
    if (!child) return;
    Frame* raw = child.get();
    addChild(raw, make_visible);
    // A rejected child is not kept, so it is destroyed when the parameter goes out of scope.
    if (raw->parent_ == this) owned_children_.push_back(std::move(child));
}

void Frame::detachChild(Frame* child) {
    // Runs while the child still has its parent and host, so its window area can be found.
    child->invalidateVisibleArea();
    if (host_) host_->frameDetached(child);
    // Requires child to be in children_; removeChild checks this through parent_.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    setHostRecursive(child, nullptr, [](Frame* f, FrameHost* h) {
        f->host_ = h;
        // A pending flag left set would make the renderer's requestRedraw skip the frame after it
        // is attached again.
        f->redraw_pending_ = false;
    });
}

void Frame::removeChild(Frame* child) {
    if (child == nullptr || child->parent_ != this) return;
    detachChild(child);
    on_child_removed_.callback(child);
    auto owned = std::find_if(owned_children_.begin(), owned_children_.end(),
                              [child](const auto& p) { return p.get() == child; });
    if (owned != owned_children_.end()) {
        // The owned frame is destroyed at the end of this block, after it left the vector and lost
        // its parent.
        std::unique_ptr<Frame> doomed = std::move(*owned);
        owned_children_.erase(owned);
    }
}

void Frame::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back());
}

int Frame::indexOfChild(const Frame* child) const {
    auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

bool Frame::isAncestorOf(const Frame* frame) const {
    // Starts at the parent, so a frame is not its own ancestor.
    for (const Frame* f = frame ? frame->parent_ : nullptr; f; f = f->parent_)
        if (f == this) return true;
    return false;
}

bool Frame::isDrawing() const {
    for (const Frame* f = this; f; f = f->parent_)
        if (!f->visible_) return false;
    return true;
}

void Frame::setVisible(bool visible) {
    if (visible_ == visible) return;
    if (!visible) {
        invalidateVisibleArea();
        visible_ = false;
        if (host_) host_->cancelRedraw(this);
    } else {
        visible_ = true;
        redrawAll();
        invalidateVisibleArea();
    }
    on_visibility_change_.callback();
}

void Frame::setOnTop(bool on_top) {
    if (on_top_ == on_top) return;
    on_top_ = on_top;
    invalidateVisibleArea();
    redraw();
}

void Frame::setBounds(Bounds bounds) {
    const IBounds native = toNative(bounds, dpi_scale_);
    // Same logical bounds can round to other native bounds after a dpi change, so both are
    // compared.
    if (bounds == bounds_ && native == native_bounds_) return;
    invalidateVisibleArea();
    bounds_ = bounds;
    native_bounds_ = native;
    invalidateVisibleArea();
    on_resize_.callback();
    redraw();
}

void Frame::setNativeBounds(IBounds native) {
    // Avoids a division by zero; dpi 2 turns native (10, 10, 30, 20) into (5, 5, 15, 10).
    const float dpi = dpi_scale_ > 0.0f ? dpi_scale_ : 1.0f;
    setBounds(
        Bounds(native.x() / dpi, native.y() / dpi, native.width() / dpi, native.height() / dpi));
}

Point Frame::positionInWindow() const {
    Point p;
    for (const Frame* f = this; f; f = f->parent_) p = p + f->bounds_.topLeft();
    return p;
}

IPoint Frame::nativePositionInWindow() const {
    IPoint p;
    for (const Frame* f = this; f; f = f->parent_) {
        p.x += f->native_bounds_.x();
        p.y += f->native_bounds_.y();
    }
    return p;
}

IBounds Frame::visibleNativeWindowArea() const {
    const IPoint origin = nativePositionInWindow();
    IBounds area(origin.x, origin.y, native_bounds_.width(), native_bounds_.height());
    IPoint ancestor_origin = origin;
    // Walks up, stepping the origin back by each frame's offset to reach its parent's origin: a
    // frame at native (10, 10), 50 by 50, in a 40 by 40 root ends as (10, 10, 30, 30).
    for (const Frame* f = this; f->parent_; f = f->parent_) {
        ancestor_origin.x -= f->native_bounds_.x();
        ancestor_origin.y -= f->native_bounds_.y();
        const Frame* p = f->parent_;
        area = area.intersection(IBounds(ancestor_origin.x, ancestor_origin.y,
                                         p->native_bounds_.width(), p->native_bounds_.height()));
    }
    return area;
}

void Frame::invalidateVisibleArea() {
    if (host_ && isDrawing()) {
        const IBounds area = visibleNativeWindowArea();
        if (!area.isEmpty()) host_->invalidateArea(area);
    }
}

void Frame::setDpiScale(float dpi_scale) {
    // Zero, negative and NaN scales become 1.
    if (!(dpi_scale > 0.0f)) dpi_scale = 1.0f;
    const bool changed = dpi_scale != dpi_scale_;
    dpi_scale_ = dpi_scale;
    if (changed) {
        on_dpi_change_.callback();
        redraw();
    }
    // Recurses even when unchanged, so children with another scale are brought in line.
    for (Frame* child : children_) child->setDpiScale(dpi_scale);
}

void Frame::redraw() {
    if (host_ && isDrawing()) host_->requestRedraw(this);
}

void Frame::redrawAll() {
    redraw();
    for (Frame* child : children_) child->redrawAll();
}

void Frame::setPalette(Palette* palette) {
    palette_ = palette;
    for (Frame* child : children_) child->setPalette(palette);
}

Color Frame::paletteColor(theme::ColorId id) const {
    return palette_ ? palette_->color(id) : id.defaultColor();
}

float Frame::paletteValue(theme::ValueId id) const {
    return palette_ ? palette_->value(id) : id.defaultValue();
}

void Frame::requestKeyboardFocus() {
    if (host_) host_->requestKeyboardFocus(this);
}

bool Frame::hasKeyboardFocus() const {
    return host_ && host_->keyboardFocus() == this;
}

void Frame::initChildren() {
    // init runs once; later calls only descend to children not yet initialized.
    if (!initialized_) {
        initialized_ = true;
        init();
    }
    for (Frame* child : children_) child->initChildren();
}

} // namespace visage
