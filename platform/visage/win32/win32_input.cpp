/*
 * Translates the parameters of Win32 key and mouse messages into the kit's key codes, modifier
 * masks, buttons and client points. Keys come from the virtual-key code and the extended flag.
 * Modifiers come either from a mouse message's wParam or from GetKeyState, which reads the
 * thread's input state as of the message being processed rather than the live keyboard.
 */
#include "visage/win32/win32_input.h"

namespace visage {

KeyCode keyCodeFromVirtualKey(WPARAM virtual_key, LPARAM key_flags) {
    const auto vk = static_cast<unsigned>(virtual_key);
    // Letters and digits have virtual-key codes equal to their ASCII capitals and digits, so an
    // offset maps them onto the kit's range: 'C' becomes KeyCode::A plus 2.
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + static_cast<int>(vk - 'A'));
    if (vk >= '0' && vk <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Number0) +
                                    static_cast<int>(vk - '0'));
    // Only F1 to F12 are mapped; F13 and above fall to Unknown.
    if (vk >= VK_F1 && vk <= VK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(vk - VK_F1));
    // Bit 24 of the key flags is the extended-key bit; for VK_RETURN it is set by the keypad
    // Enter.
    const bool extended = (key_flags & (1 << 24)) != 0;
    switch (vk) {
    case VK_RETURN:
        return extended ? KeyCode::KPEnter : KeyCode::Return;
    case VK_ESCAPE:
        return KeyCode::Escape;
    case VK_BACK:
        return KeyCode::Backspace;
    case VK_TAB:
        return KeyCode::Tab;
    case VK_SPACE:
        return KeyCode::Space;
    case VK_DELETE:
        return KeyCode::Delete;
    case VK_INSERT:
        return KeyCode::Insert;
    case VK_LEFT:
        return KeyCode::Left;
    case VK_RIGHT:
        return KeyCode::Right;
    case VK_UP:
        return KeyCode::Up;
    case VK_DOWN:
        return KeyCode::Down;
    case VK_HOME:
        return KeyCode::Home;
    case VK_END:
        return KeyCode::End;
    case VK_PRIOR:
        return KeyCode::PageUp;
    case VK_NEXT:
        return KeyCode::PageDown;
    // The OEM codes name the punctuation keys of the US layout; which character such a key carries
    // depends on the active keyboard layout.
    case VK_OEM_3:
        return KeyCode::Grave;
    case VK_OEM_MINUS:
        return KeyCode::Minus;
    // VK_OEM_PLUS is the =/+ key, hence Equals.
    case VK_OEM_PLUS:
        return KeyCode::Equals;
    case VK_OEM_4:
        return KeyCode::LeftBracket;
    case VK_OEM_6:
        return KeyCode::RightBracket;
    case VK_OEM_5:
        return KeyCode::Backslash;
    case VK_OEM_1:
        return KeyCode::Semicolon;
    case VK_OEM_7:
        return KeyCode::Apostrophe;
    case VK_OEM_COMMA:
        return KeyCode::Comma;
    case VK_OEM_PERIOD:
        return KeyCode::Period;
    case VK_OEM_2:
        return KeyCode::Slash;
    default:
        return KeyCode::Unknown;
    }
}

int modifiersFromKeys(bool shift, bool ctrl, bool alt, bool windows_key) {
    return (shift ? kModifierShift : 0) | (ctrl ? kModifierRegCtrl : 0) | (alt ? kModifierAlt : 0) |
           (windows_key ? kModifierMeta : 0);
}

namespace {

bool held(int virtual_key) {
    // The high bit of GetKeyState's result marks the key as down; the low bit is a toggle state
    // and is ignored.
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

} // namespace

int currentModifiers() {
    // VK_MENU is Alt; either Windows key sets the meta flag.
    return modifiersFromKeys(held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU),
                             held(VK_LWIN) || held(VK_RWIN));
}

int buttonsFromMouseWParam(WPARAM w) {
    return ((w & MK_LBUTTON) ? kMouseButtonLeft : 0) | ((w & MK_MBUTTON) ? kMouseButtonMiddle : 0) |
           ((w & MK_RBUTTON) ? kMouseButtonRight : 0);
}

int modifiersFromMouseWParam(WPARAM w) {
    return modifiersFromKeys((w & MK_SHIFT) != 0, (w & MK_CONTROL) != 0, held(VK_MENU),
                             held(VK_LWIN) || held(VK_RWIN));
}

int buttonFromMessage(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    // Double-click messages name the same button as the press and release.
    case WM_LBUTTONDBLCLK:
        return kMouseButtonLeft;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return kMouseButtonMiddle;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return kMouseButtonRight;
    default:
        return kMouseButtonNone;
    }
}

bool isButtonDown(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // Double-click messages count as presses; releases and any other message do not.
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

POINT clientPointFromLParam(LPARAM l) {
    // Casting each 16-bit half through short keeps negative coordinates: 0xFFFF becomes -1 instead
    // of 65535.
    return {static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

} // namespace visage
