#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/ui/callback_list.h"
#include "visage/ui/frame_host.h"
#include "visage/ui/geometry.h"
#include "visage/ui/key_event.h"
#include "visage/ui/mouse_event.h"
#include "visage/ui/palette.h"
#include "visage/ui/stale_area.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace visage {

class Canvas;

// The cached output of a frame's last draw: premultiplied ARGB, the frame's native size.
struct FramePicture {
    PixelBuffer pixels;
    bool valid = false;
    // Every pixel transparent: nothing to composite.
    bool empty = true;
};

// A rectangle of the user interface. Frames form a tree; a parent does not own the children
// added by pointer or reference. Bounds are in logical pixels relative to the parent; native
// bounds are the same rectangle in physical pixels at the frame's dpi scale.
// All of it lives on the UI (host main) thread.
class Frame {
public:
    explicit Frame(std::string name = "");
    virtual ~Frame();

    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Tree. The child goes on top of its non-on-top siblings.
    void addChild(Frame* child, bool make_visible = true);
    void addChild(Frame& child, bool make_visible = true) { addChild(&child, make_visible); }
    void addChild(std::unique_ptr<Frame> child, bool make_visible = true);
    void removeChild(Frame* child);
    void removeChild(Frame& child) { removeChild(&child); }
    void removeAllChildren();
    Frame* parent() const { return parent_; }
    const std::vector<Frame*>& children() const { return children_; }
    int indexOfChild(const Frame* child) const;
    bool isAncestorOf(const Frame* frame) const;
    FrameHost* host() const { return host_; }

    // Visibility. isVisible() is this frame's own flag; isDrawing() also asks the ancestors.
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    bool isDrawing() const;
    void setOnTop(bool on_top);
    bool isOnTop() const { return on_top_; }
    // An opaque frame's draw sets every pixel of the area it is asked to draw with opaque paint,
    // whatever the pixels were: the renderer then need not clear an area before a redraw of it.
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool isOpaque() const { return opaque_; }

    // Bounds.
    void setBounds(Bounds bounds);
    void setBounds(float x, float y, float width, float height) {
        setBounds(Bounds(x, y, width, height));
    }
    void setNativeBounds(IBounds native);
    void setNativeBounds(int x, int y, int width, int height) {
        setNativeBounds(IBounds(x, y, width, height));
    }
    const Bounds& bounds() const { return bounds_; }
    Bounds localBounds() const { return {0.0f, 0.0f, bounds_.width(), bounds_.height()}; }
    const IBounds& nativeBounds() const { return native_bounds_; }
    IBounds nativeLocalBounds() const {
        return {0, 0, native_bounds_.width(), native_bounds_.height()};
    }
    float x() const { return bounds_.x(); }
    float y() const { return bounds_.y(); }
    float width() const { return bounds_.width(); }
    float height() const { return bounds_.height(); }
    float right() const { return bounds_.right(); }
    float bottom() const { return bounds_.bottom(); }
    int nativeX() const { return native_bounds_.x(); }
    int nativeY() const { return native_bounds_.y(); }
    int nativeWidth() const { return native_bounds_.width(); }
    int nativeHeight() const { return native_bounds_.height(); }
    // Top-left in the window's client area (logical, and native pixels).
    Point positionInWindow() const;
    IPoint nativePositionInWindow() const;
    // This frame's rectangle in window native pixels, cut to every ancestor.
    IBounds visibleNativeWindowArea() const;

    // Display scale, handed down the tree. Changing it redraws but keeps the bounds.
    void setDpiScale(float dpi_scale);
    float dpiScale() const { return dpi_scale_; }

    // Retained drawing: a request to run draw() again on the next frame tick. Frames that did
    // not ask are composited from their cached picture.
    void redraw();
    void redrawAll();
    bool isRedrawPending() const { return redraw_pending_; }
    FramePicture& picture() { return picture_; }
    const FramePicture& picture() const { return picture_; }

    // Colours and values: this frame's palette (shared with its subtree), else the defaults.
    void setPalette(Palette* palette);
    Palette* palette() const { return palette_; }
    Color paletteColor(theme::ColorId id) const;
    float paletteValue(theme::ValueId id) const;

    // Mouse and keyboard routing.
    void setIgnoresMouseEvents(bool ignore, bool pass_to_children) {
        ignores_mouse_ = ignore;
        pass_mouse_to_children_ = pass_to_children;
    }
    bool ignoresMouseEvents() const { return ignores_mouse_; }
    bool passesMouseEventsToChildren() const { return pass_mouse_to_children_; }
    void setAcceptsKeystrokes(bool accepts) { accepts_keystrokes_ = accepts; }
    bool acceptsKeystrokes() const { return accepts_keystrokes_; }
    void requestKeyboardFocus();
    // Changes the pointer's look over this frame's window (a frame usually sets it on enter).
    void setMouseCursor(MouseCursor cursor) {
        if (host_) host_->setMouseCursor(cursor);
    }
    bool hasKeyboardFocus() const;

    // Runs init() on this subtree once; the editor does it before its first draw.
    void initChildren();
    bool isInitialized() const { return initialized_; }

    // Hooks as callback lists; each starts out holding a call to the matching virtual method.
    auto& onDraw() { return on_draw_; }
    auto& onResize() { return on_resize_; }
    auto& onVisibilityChange() { return on_visibility_change_; }
    auto& onDpiChange() { return on_dpi_change_; }
    auto& onFocusChange() { return on_focus_change_; }
    auto& onMouseEnter() { return on_mouse_enter_; }
    auto& onMouseExit() { return on_mouse_exit_; }
    auto& onMouseDown() { return on_mouse_down_; }
    auto& onMouseUp() { return on_mouse_up_; }
    auto& onMouseMove() { return on_mouse_move_; }
    auto& onMouseDrag() { return on_mouse_drag_; }
    auto& onMouseWheel() { return on_mouse_wheel_; }
    auto& onKeyPress() { return on_key_press_; }
    auto& onKeyRelease() { return on_key_release_; }
    auto& onTextInput() { return on_text_input_; }
    auto& onChildAdded() { return on_child_added_; }
    auto& onChildRemoved() { return on_child_removed_; }

    virtual void init() {}
    virtual void destroy() {}
    virtual void draw(Canvas&) {}
    // Asked by the painter just before it draws this frame for a pending redraw: which parts of
    // the cached picture the draw would change (the default: all of it). The parts are drawn
    // with the canvas clipped to them, into the picture cleared there; the rest of the picture
    // is kept. A frame that answers nothing is not drawn, and its request stays pending for the
    // next tick: a frame that asks for its own redraw at the end of every draw then costs
    // nothing while what it shows stays the same. While the cached picture is missing or of
    // another size the whole frame is drawn, whatever the answer. Redraws asked for here, of
    // other frames, are drawn in the same tick.
    virtual void findStaleArea(StaleArea& area) { area.addAll(); }
    virtual void resized() {}
    virtual void visibilityChanged() {}
    virtual void dpiChanged() {}
    virtual void focusChanged(bool /*is_focused*/, bool /*was_clicked*/) {}
    virtual void mouseEnter(const MouseEvent&) {}
    virtual void mouseExit(const MouseEvent&) {}
    virtual void mouseDown(const MouseEvent&) {}
    virtual void mouseUp(const MouseEvent&) {}
    virtual void mouseMove(const MouseEvent&) {}
    virtual void mouseDrag(const MouseEvent&) {}
    virtual bool mouseWheel(const MouseEvent&) { return false; }
    virtual bool keyPress(const KeyEvent&) { return false; }
    virtual bool keyRelease(const KeyEvent&) { return false; }
    virtual bool receivesTextInput() { return false; }
    virtual void textInput(const std::string&) {}

protected:
    // The root of a tree (the editor) serves its frames itself.
    void setHost(FrameHost* host);

private:
    void detachChild(Frame* child);
    void invalidateVisibleArea();

    std::string name_;
    Frame* parent_ = nullptr;
    FrameHost* host_ = nullptr;
    std::vector<Frame*> children_;
    std::vector<std::unique_ptr<Frame>> owned_children_;
    Bounds bounds_;
    IBounds native_bounds_;
    float dpi_scale_ = 1.0f;
    Palette* palette_ = nullptr;
    FramePicture picture_;
    bool visible_ = true;
    bool on_top_ = false;
    bool opaque_ = false;
    bool redraw_pending_ = false;
    bool initialized_ = false;
    bool ignores_mouse_ = false;
    bool pass_mouse_to_children_ = true;
    bool accepts_keystrokes_ = false;

    friend class FrameRenderer;
    int drawn_in_pass_ = -1;

    CallbackList<void(Canvas&)> on_draw_{[this](Canvas& c) { draw(c); }};
    CallbackList<void()> on_resize_{[this] { resized(); }};
    CallbackList<void()> on_visibility_change_{[this] { visibilityChanged(); }};
    CallbackList<void()> on_dpi_change_{[this] { dpiChanged(); }};
    CallbackList<void(bool, bool)> on_focus_change_{
        [this](bool focused, bool clicked) { focusChanged(focused, clicked); }};
    CallbackList<void(const MouseEvent&)> on_mouse_enter_{
        [this](const MouseEvent& e) { mouseEnter(e); }};
    CallbackList<void(const MouseEvent&)> on_mouse_exit_{
        [this](const MouseEvent& e) { mouseExit(e); }};
    CallbackList<void(const MouseEvent&)> on_mouse_down_{
        [this](const MouseEvent& e) { mouseDown(e); }};
    CallbackList<void(const MouseEvent&)> on_mouse_up_{[this](const MouseEvent& e) { mouseUp(e); }};
    CallbackList<void(const MouseEvent&)> on_mouse_move_{
        [this](const MouseEvent& e) { mouseMove(e); }};
    CallbackList<void(const MouseEvent&)> on_mouse_drag_{
        [this](const MouseEvent& e) { mouseDrag(e); }};
    CallbackList<bool(const MouseEvent&)> on_mouse_wheel_{
        [this](const MouseEvent& e) { return mouseWheel(e); }};
    CallbackList<bool(const KeyEvent&)> on_key_press_{
        [this](const KeyEvent& e) { return keyPress(e); }};
    CallbackList<bool(const KeyEvent&)> on_key_release_{
        [this](const KeyEvent& e) { return keyRelease(e); }};
    CallbackList<void(const std::string&)> on_text_input_{
        [this](const std::string& t) { textInput(t); }};
    CallbackList<void(Frame*)> on_child_added_;
    CallbackList<void(Frame*)> on_child_removed_;
};

} // namespace visage
