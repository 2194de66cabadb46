#pragma once

#include "visage/ui/key_event.h"
#include "visage/ui/mouse_event.h"

#include <string>

namespace visage {

class Frame;

// Routes pointer and keyboard input of one window to the frames of its tree: hit testing,
// hover (enter, move, exit), capture from press to release, repeat clicks and keyboard focus.
// Positions are logical pixels in the window's client area; times are milliseconds from any
// fixed start. UI thread only.
class EventDispatcher {
public:
    static constexpr double kDoubleClickMs = 500.0;

    explicit EventDispatcher(Frame& root) : root_(root) {}

    // The frame that takes a pointer event at this window position, or null outside the root.
    Frame* frameAt(Point window_position) const;

    void mouseMove(Point window_position, int button_state, int modifiers);
    void mouseDown(Point window_position, int button_id, int button_state, int modifiers,
                   double time_ms);
    void mouseUp(Point window_position, int button_id, int button_state, int modifiers);
    // Goes to the frame under the pointer and up its ancestors until one takes it.
    bool mouseWheel(Point window_position, float delta_x, float delta_y, float precise_x,
                    float precise_y, int modifiers, bool momentum);
    void mouseExitWindow();
    // The window lost the keyboard while a button was held: the press ends without a button.
    void windowFocusLost();

    // Answers whether some frame used the key; unused keys belong to the host.
    bool keyPress(const KeyEvent& key);
    bool keyRelease(const KeyEvent& key);
    bool textInput(const std::string& text);
    bool wantsTextInput() const;

    void setKeyboardFocus(Frame* frame, bool was_clicked);
    Frame* keyboardFocus() const { return focus_; }
    Frame* hoveredFrame() const { return hover_; }
    Frame* mouseDownFrame() const { return mouse_down_; }

    // The frame (and its subtree) left the tree: forget it without telling anyone.
    void forget(Frame* frame);

private:
    MouseEvent makeEvent(Frame* frame, Point window_position, int button_state,
                         int modifiers) const;
    Frame* hitTest(Frame* frame, Point position) const;
    void updateHover(Point window_position, int button_state, int modifiers);
    bool routeKey(const KeyEvent& key, bool down);

    Frame& root_;
    Frame* hover_ = nullptr;
    Frame* mouse_down_ = nullptr;
    Frame* focus_ = nullptr;
    Frame* releasing_ = nullptr;
    Frame* target_ = nullptr; // the frame an event is being delivered to
    Point last_position_;
    bool has_last_position_ = false;
    Point last_press_position_;
    double last_press_ms_ = -1.0e9;
    bool moved_since_press_ = true;
    int click_count_ = 0;
};

} // namespace visage
