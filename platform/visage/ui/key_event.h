/*
 * Key codes and the key events a frame receives. A KeyEvent carries a code, a bitmask of the
 * Modifiers flags declared in mouse_event.h, and down and repeat flags. Its queries only test bits
 * of that mask, with the same meanings as MouseEvent's.
 */
#pragma once

#include "visage/ui/mouse_event.h"

namespace visage {

// Physical keys a frame may act on. Letters and digits are contiguous so a backend can map them
// by offset.
enum class KeyCode : int {
    // Unknown is 0 and is what a default KeyEvent carries, so A..Z take 1..26 and Number0..Number9
    // take 27..36.
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Number0,
    Number1,
    Number2,
    Number3,
    Number4,
    Number5,
    Number6,
    Number7,
    Number8,
    Number9,
    Return,
    Escape,
    Backspace,
    Tab,
    Space,
    Delete,
    Insert,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    KPEnter,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Grave,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Apostrophe,
    Comma,
    Period,
    Slash,
};

class KeyEvent {
public:
    KeyEvent() = default;
    KeyEvent(KeyCode key, int modifiers, bool is_down, bool is_repeat = false)
        : key_(key), modifiers_(modifiers), is_down_(is_down), is_repeat_(is_repeat) {}

    KeyCode keyCode() const { return key_; }
    int modifierMask() const { return modifiers_; }
    bool isDown() const { return is_down_; }
    bool isRepeat() const { return is_repeat_; }

    bool isShiftDown() const { return modifiers_ & kModifierShift; }
    // Either control bit counts as Ctrl here. isMainModifier tests RegCtrl or Cmd instead, so
    // MacCtrl alone is Ctrl but not the main modifier.
    bool isCtrlDown() const { return modifiers_ & (kModifierRegCtrl | kModifierMacCtrl); }
    bool isAltDown() const { return modifiers_ & kModifierAlt; }
    bool isCmdDown() const { return modifiers_ & kModifierCmd; }
    bool isMetaDown() const { return modifiers_ & kModifierMeta; }
    bool isMainModifier() const { return modifiers_ & (kModifierRegCtrl | kModifierCmd); }
    // Every bit except Shift counts, including bits outside the enum: Shift|Alt (9) answers true,
    // Shift alone (1) false.
    bool hasModifier() const { return modifiers_ & ~kModifierShift; }

    bool operator==(const KeyEvent&) const = default;

private:
    KeyCode key_ = KeyCode::Unknown;
    int modifiers_ = kModifierNone;
    // A default-constructed event is a key press, not a release.
    bool is_down_ = true;
    bool is_repeat_ = false;
};

} // namespace visage
