/*
 * Routes mouse, wheel, key and text-input events to frames of the tree under root_. It tracks the
 * hovered frame, the pressed frame that receives drags and the release, and the keyboard focus,
 * while target_ and releasing_ hold the frame whose handlers are running. Handlers may remove
 * frames, so forget() must be called for a removed subtree: it clears each of these pointers that
 * lies inside it, and the routing loops check their pointer again after every handler.
 */
#include "visage/ui/event_dispatcher.h"

#include "visage/ui/frame.h"

#include <vector>

namespace visage {

namespace {

// True when frame is subtree itself or one of its descendants; a null frame is never within.
bool within(const Frame* frame, const Frame* subtree) {
    return frame && (frame == subtree || subtree->isAncestorOf(frame));
}

// Gives the nearest frame, starting with frame itself, that accepts keystrokes.
Frame* keystrokeFrameFrom(Frame* frame) {
    for (; frame; frame = frame->parent())
        if (frame->acceptsKeystrokes()) return frame;
    return nullptr;
}

} // namespace

Frame* EventDispatcher::frameAt(Point window_position) const {
    if (!root_.isVisible() || !root_.bounds().contains(window_position)) return nullptr;
    // Root bounds are in window coordinates; hitTest takes positions relative to the frame it
    // checks.
    return hitTest(&root_, window_position - root_.bounds().topLeft());
}

// On-top children first, then the rest; last added first. A child whose subtree takes nothing
// lets the search go on to its siblings.
Frame* EventDispatcher::hitTest(Frame* frame, Point position) const {
    if (frame->passesMouseEventsToChildren()) {
        const auto& children = frame->children();
        for (bool on_top : {true, false}) {
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                Frame* child = *it;
                if (child->isOnTop() != on_top || !child->isVisible()) continue;
                if (!child->bounds().contains(position)) continue;
                if (Frame* hit = hitTest(child, position - child->bounds().topLeft())) return hit;
            }
        }
    }
    // A frame that ignores the mouse answers null, so its caller goes on to the siblings and,
    // failing those, may take the parent.
    return frame->ignoresMouseEvents() ? nullptr : frame;
}

MouseEvent EventDispatcher::makeEvent(Frame* frame, Point window_position, int button_state,
                                      int modifiers) const {
    MouseEvent e;
    e.frame = frame;
    e.window_position = window_position;
    e.position = frame ? window_position - frame->positionInWindow() : window_position;
    // Relative motion is zero until a position has been recorded.
    e.relative_position = has_last_position_ ? window_position - last_position_ : Point();
    e.button_state = button_state;
    e.modifiers = modifiers;
    e.repeat_click_count = click_count_;
    return e;
}

void EventDispatcher::mouseMove(Point window_position, int button_state, int modifiers) {
    // Any move away from the last press point stops the next press from counting as a repeated
    // click.
    if (has_last_position_ && window_position != last_press_position_) moved_since_press_ = true;
    // While a button is held, moves go only to the pressed frame as drags, wherever the pointer
    // is, and the hover is left as it was.
    if (mouse_down_) {
        Frame* target = mouse_down_;
        MouseEvent e = makeEvent(target, window_position, button_state, modifiers);
        last_position_ = window_position;
        has_last_position_ = true;
        target->onMouseDrag().callback(e);
        return;
    }
    updateHover(window_position, button_state, modifiers);
}

void EventDispatcher::updateHover(Point window_position, int button_state, int modifiers) {
    Frame* hit = frameAt(window_position);
    const MouseEvent base = makeEvent(nullptr, window_position, button_state, modifiers);
    last_position_ = window_position;
    has_last_position_ = true;
    // Each frame gets the position relative to itself.
    auto eventFor = [&](Frame* f) {
        MouseEvent e = base;
        e.frame = f;
        e.position = window_position - f->positionInWindow();
        return e;
    };
    if (hit == hover_) {
        if (hit) hit->onMouseMove().callback(eventFor(hit));
        return;
    }
    Frame* old = hover_;
    hover_ = hit;
    if (old) old->onMouseExit().callback(eventFor(old));
    // The exit handler may have changed hover_, or forget() may have cleared it; the enter is sent
    // only if hit is still the hovered frame.
    if (hit && hover_ == hit) hit->onMouseEnter().callback(eventFor(hit));
}

void EventDispatcher::mouseDown(Point window_position, int button_id, int button_state,
                                int modifiers, double time_ms) {
    const double since = time_ms - last_press_ms_;
    // A press counts as a repeat only if the pointer has not moved and it comes later than the
    // last press by less than kDoubleClickMs; presses 20 ms apart at one point give a count of 2
    // when 20 is below that limit.
    if (!moved_since_press_ && since > 0.0 && since < kDoubleClickMs)
        ++click_count_;
    else
        click_count_ = 1;
    last_press_ms_ = time_ms;
    last_press_position_ = window_position;
    moved_since_press_ = false;
    last_position_ = window_position;
    has_last_position_ = true;

    // Held in target_ so forget() can clear it if a focus handler removes it; focus goes to the
    // nearest keystroke-accepting frame, and a press where there is none clears the focus.
    target_ = frameAt(window_position);
    setKeyboardFocus(keystrokeFrameFrom(target_), true);
    // A focus handler may have removed the frame under the pointer.
    Frame* hit = target_;
    target_ = nullptr;
    mouse_down_ = hit;
    if (!hit) return;
    MouseEvent e = makeEvent(hit, window_position, button_state, modifiers);
    e.button_id = button_id;
    hit->onMouseDown().callback(e);
}

void EventDispatcher::mouseUp(Point window_position, int button_id, int button_state,
                              int modifiers) {
    // The pressed frame moves to releasing_ so forget() can still reach it while the up handler
    // runs.
    releasing_ = mouse_down_;
    mouse_down_ = nullptr;
    if (!releasing_) return;
    MouseEvent e = makeEvent(releasing_, window_position, button_state, modifiers);
    e.button_id = button_id;
    releasing_->onMouseUp().callback(e);

    // The press may have ended over another frame: repair the hover. The handler above may
    // have removed the pressed frame, which forget() notes by clearing releasing_.
    Frame* hit = frameAt(window_position);
    Frame* down = releasing_;
    releasing_ = nullptr;
    // hover_ is set before the crossing events, so their handlers already see the new hover.
    hover_ = hit;
    if (hit == down) return;
    MouseEvent crossing = e;
    crossing.button_id = kMouseButtonNone;
    if (down) down->onMouseExit().callback(crossing);
    // The position stays relative to the frame that took the press.
    if (hit && hover_ == hit) {
        crossing.frame = hit;
        hit->onMouseEnter().callback(crossing);
    }
}

bool EventDispatcher::mouseWheel(Point window_position, float delta_x, float delta_y,
                                 float precise_x, float precise_y, int modifiers, bool momentum) {
    // The wheel bubbles from the frame under the pointer up through its parents until a handler
    // answers true; if a handler removes the target, forget() clears target_ and the loop ends
    // with false.
    for (target_ = frameAt(window_position); target_;) {
        MouseEvent e = makeEvent(target_, window_position, kMouseButtonNone, modifiers);
        e.wheel_delta_x = delta_x;
        e.wheel_delta_y = delta_y;
        e.precise_wheel_delta_x = precise_x;
        e.precise_wheel_delta_y = precise_y;
        e.wheel_momentum = momentum;
        if (target_->onMouseWheel().callback(e)) {
            target_ = nullptr;
            return true;
        }
        if (target_) target_ = target_->parent();
    }
    return false;
}

void EventDispatcher::mouseExitWindow() {
    // During a press no exit is sent and the hover stays.
    if (mouse_down_ || !hover_) return;
    Frame* old = hover_;
    hover_ = nullptr;
    old->onMouseExit().callback(makeEvent(old, last_position_, kMouseButtonNone, kModifierNone));
}

void EventDispatcher::windowFocusLost() {
    if (Frame* down = mouse_down_) {
        // The press ends with no button, so the pressed frame gets a release and no further drags,
        // at the last position seen.
        mouse_down_ = nullptr;
        down->onMouseUp().callback(
            makeEvent(down, last_position_, kMouseButtonNone, kModifierNone));
    }
    mouseExitWindow();
}

void EventDispatcher::setKeyboardFocus(Frame* frame, bool was_clicked) {
    if (frame == focus_) return;
    Frame* old = focus_;
    focus_ = frame;
    if (old) old->onFocusChange().callback(false, was_clicked);
    // The old focus hears first; the new frame hears only if that handler left focus_ on it.
    if (frame && focus_ == frame) frame->onFocusChange().callback(true, was_clicked);
}

bool EventDispatcher::keyPress(const KeyEvent& key) {
    return routeKey(key, true);
}

bool EventDispatcher::keyRelease(const KeyEvent& key) {
    return routeKey(key, false);
}

// From the focused frame up through the ancestors that accept keys; a handler may remove the
// frame it runs on, which ends the route.
bool EventDispatcher::routeKey(const KeyEvent& key, bool down) {
    for (target_ = focus_; target_;) {
        const bool used =
            down ? target_->onKeyPress().callback(key) : target_->onKeyRelease().callback(key);
        if (used) {
            target_ = nullptr;
            return true;
        }
        // Keys go on only to ancestors that accept keystrokes; a removed target leaves target_
        // null and the route ends.
        if (target_) target_ = keystrokeFrameFrom(target_->parent());
    }
    return false;
}

bool EventDispatcher::wantsTextInput() const {
    return focus_ && focus_->receivesTextInput();
}

bool EventDispatcher::textInput(const std::string& text) {
    if (!wantsTextInput()) return false;
    // Answers true once the text is delivered, whatever the handler does with it.
    focus_->onTextInput().callback(text);
    return true;
}

void EventDispatcher::forget(Frame* frame) {
    // Every pointer into the removed subtree is cleared, including the frames being dispatched to,
    // so the loops above stop rather than reach a removed frame.
    if (within(hover_, frame)) hover_ = nullptr;
    if (within(mouse_down_, frame)) mouse_down_ = nullptr;
    if (within(focus_, frame)) focus_ = nullptr;
    if (within(releasing_, frame)) releasing_ = nullptr;
    if (within(target_, frame)) target_ = nullptr;
}

} // namespace visage
