/*
 * Translates X11 input data into the library's own terms: keysyms into KeyCode values, the
 * modifier and button bits of an event's state into modifier and button flags, an X button number
 * into one button flag, and Latin-1 text into UTF-8. Each function is a stand-alone mapping with
 * no shared state, so they can be called in any order.
 */
#include "visage/x11/x11_input.h"

#include "visage/ui/mouse_event.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace visage {

// Letters, digits and F-keys map by offset, so this relies on KeyCode::A..Z, Number0..9 and
// F1..F12 each being consecutive: XK_c is XK_a + 2, giving KeyCode::A + 2. Any keysym not listed
// gives Unknown.
KeyCode keyCodeFromKeysym(KeySym k) {
    if (k >= XK_a && k <= XK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - XK_a));
    // Shifted letters give the same code as unshifted ones, so case is carried only by the
    // modifier flags.
    if (k >= XK_A && k <= XK_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - XK_A));
    if (k >= XK_0 && k <= XK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Number0) + (k - XK_0));
    // Only F1 to F12 are mapped; F13 and above fall through to Unknown.
    if (k >= XK_F1 && k <= XK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - XK_F1));
    switch (k) {
    case XK_Return:
        return KeyCode::Return;
    case XK_KP_Enter:
        return KeyCode::KPEnter;
    case XK_Escape:
        return KeyCode::Escape;
    case XK_BackSpace:
        return KeyCode::Backspace;
    case XK_Tab:
    // ISO_Left_Tab is the keysym X11 commonly reports for Shift+Tab, so a shifted Tab still reads
    // as Tab with the Shift flag.
    case XK_ISO_Left_Tab:
        return KeyCode::Tab;
    case XK_space:
        return KeyCode::Space;
    case XK_Delete:
    // Keypad editing and arrow keysyms fold into the same codes as the dedicated keys, unlike
    // keypad Enter above, which keeps its own code.
    case XK_KP_Delete:
        return KeyCode::Delete;
    case XK_Insert:
    case XK_KP_Insert:
        return KeyCode::Insert;
    case XK_Left:
    case XK_KP_Left:
        return KeyCode::Left;
    case XK_Right:
    case XK_KP_Right:
        return KeyCode::Right;
    case XK_Up:
    case XK_KP_Up:
        return KeyCode::Up;
    case XK_Down:
    case XK_KP_Down:
        return KeyCode::Down;
    case XK_Home:
    case XK_KP_Home:
        return KeyCode::Home;
    case XK_End:
    case XK_KP_End:
        return KeyCode::End;
    case XK_Page_Up:
    case XK_KP_Page_Up:
        return KeyCode::PageUp;
    case XK_Page_Down:
    case XK_KP_Page_Down:
        return KeyCode::PageDown;
    // Punctuation matches only unshifted keysyms; shifted symbols such as XK_asciitilde are not
    // listed and give Unknown.
    case XK_grave:
        return KeyCode::Grave;
    case XK_minus:
        return KeyCode::Minus;
    case XK_equal:
        return KeyCode::Equals;
    case XK_bracketleft:
        return KeyCode::LeftBracket;
    case XK_bracketright:
        return KeyCode::RightBracket;
    case XK_backslash:
        return KeyCode::Backslash;
    case XK_semicolon:
        return KeyCode::Semicolon;
    case XK_apostrophe:
        return KeyCode::Apostrophe;
    case XK_comma:
        return KeyCode::Comma;
    case XK_period:
        return KeyCode::Period;
    case XK_slash:
        return KeyCode::Slash;
    default:
        return KeyCode::Unknown;
    }
}

// Only four masks are read, so Lock, Mod2 and the button bits never change the result. ShiftMask |
// ControlMask gives kModifierShift | kModifierRegCtrl.
int modifiersFromState(unsigned int state) {
    int m = 0;
    if (state & ShiftMask) m |= kModifierShift;
    if (state & ControlMask) m |= kModifierRegCtrl;
    if (state & Mod1Mask) m |= kModifierAlt;
    if (state & Mod4Mask) m |= kModifierMeta;
    return m;
}

// Buttons 4 and 5 are not read, so wheel state never appears in the result.
int buttonsFromState(unsigned int state) {
    int b = 0;
    if (state & Button1Mask) b |= kMouseButtonLeft;
    if (state & Button2Mask) b |= kMouseButtonMiddle;
    if (state & Button3Mask) b |= kMouseButtonRight;
    return b;
}

// Any other button number, including the wheel buttons 4 and 5, gives kMouseButtonNone.
int buttonFromX(unsigned int x_button) {
    switch (x_button) {
    case Button1:
        return kMouseButtonLeft;
    case Button2:
        return kMouseButtonMiddle;
    case Button3:
        return kMouseButtonRight;
    default:
        return kMouseButtonNone;
    }
}

// Latin-1 code points equal their byte values. Bytes below 0x80 are copied as they are, and the
// rest become two UTF-8 bytes: 0xE9 becomes 0xC0|3 = 0xC3 followed by 0x80|0x29 = 0xA9. The input
// is bounded by length, not by a NUL, and a length of 0 or less gives an empty string.
std::string latin1ToUtf8(const char* bytes, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        // The cast to unsigned char keeps bytes above 0x7F from reading as negative through a
        // signed char, which would break both the comparison and the shifts.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

} // namespace visage
