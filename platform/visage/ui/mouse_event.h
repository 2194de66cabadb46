/*
 * Pointer-event data shared by frames: button and modifier bit flags, cursor shapes, and the
 * MouseEvent a frame's handlers receive. button_id names the single button behind an event, while
 * button_state is the mask of buttons held. The modifier queries read the same Modifiers bits that
 * KeyEvent tests.
 */
#pragma once

#include "visage/ui/geometry.h"

#include <cmath>

namespace visage {

class Frame;

// Each button is one bit so several can be ORed into button_state; button_id holds only one of
// them.
enum MouseButton : int {
    kMouseButtonNone = 0,
    kMouseButtonLeft = 1,
    kMouseButtonMiddle = 2,
    kMouseButtonRight = 4,
    kMouseButtonTouch = 8,
};

enum Modifiers : int {
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierRegCtrl = 2,
    kModifierMacCtrl = 4,
    kModifierAlt = 8,
    kModifierCmd = 16,
    kModifierMeta = 32,
};

enum class MouseCursor {
    Arrow,
    IBeam,
    Crosshair,
    Pointing,
    Dragging,
    HorizontalResize,
    VerticalResize
};

// Ctrl on Linux and Windows.
constexpr int kModifierMain = kModifierRegCtrl;

// One pointer event as a frame sees it. `position` is relative to the receiving frame,
// `window_position` to the window's client area, both in logical pixels.
struct MouseEvent {
    Frame* frame = nullptr;
    Point position;
    Point window_position;
    Point relative_position;
    int button_id = kMouseButtonNone;
    int button_state = kMouseButtonNone;
    int modifiers = kModifierNone;
    int repeat_click_count = 0;
    float wheel_delta_x = 0.0f;
    float wheel_delta_y = 0.0f;
    float precise_wheel_delta_x = 0.0f;
    float precise_wheel_delta_y = 0.0f;
    bool wheel_momentum = false;

    Point windowPosition() const { return window_position; }
    // Unlike windowPosition, this rounds each coordinate to a whole logical pixel.
    Point relativePosition() const { return relative_position.round(); }
    int repeatClickCount() const { return repeat_click_count; }

    bool isLeftButton() const { return button_id == kMouseButtonLeft; }
    bool isMiddleButton() const { return button_id == kMouseButtonMiddle; }
    bool isRightButton() const { return button_id == kMouseButtonRight; }
    bool isLeftButtonCurrentlyDown() const { return button_state & kMouseButtonLeft; }
    bool isMiddleButtonCurrentlyDown() const { return button_state & kMouseButtonMiddle; }
    bool isRightButtonCurrentlyDown() const { return button_state & kMouseButtonRight; }
    // Any held bit counts, touch included.
    bool isDown() const { return button_state != kMouseButtonNone; }

    bool isShiftDown() const { return modifiers & kModifierShift; }
    bool isCtrlDown() const { return modifiers & (kModifierRegCtrl | kModifierMacCtrl); }
    bool isAltDown() const { return modifiers & kModifierAlt; }
    bool isCmdDown() const { return modifiers & kModifierCmd; }
    bool isMetaDown() const { return modifiers & kModifierMeta; }
    bool isMainModifier() const { return modifiers & (kModifierRegCtrl | kModifierCmd); }
    bool shouldTriggerPopup() const {
        // A left press counts only with the MacCtrl bit: button_id 1 with modifiers 4 answers
        // true, with modifiers 2 (RegCtrl) false.
        return isRightButton() || (isLeftButton() && (modifiers & kModifierMacCtrl));
    }
};

} // namespace visage
