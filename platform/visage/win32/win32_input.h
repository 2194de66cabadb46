#pragma once

#include "visage/ui/key_event.h"

#include <windows.h>

namespace visage {

// A virtual-key code as a kit key; Enter on the keypad carries the extended-key flag.
KeyCode keyCodeFromVirtualKey(WPARAM virtual_key, LPARAM key_flags);
// Shift, Ctrl, Alt and the Windows keys as kit modifiers.
int modifiersFromKeys(bool shift, bool ctrl, bool alt, bool windows_key);
// The modifiers held now, as the thread's input state says.
int currentModifiers();
// The buttons and modifiers a mouse message carries in its wParam (Alt and the Windows keys are
// not in it and come from the input state).
int buttonsFromMouseWParam(WPARAM w);
int modifiersFromMouseWParam(WPARAM w);
// The kit button a button message is about; none for the extra (back/forward) buttons.
int buttonFromMessage(UINT message);
bool isButtonDown(UINT message);
// Client coordinates of a mouse message (signed: a captured pointer may be left of the window).
POINT clientPointFromLParam(LPARAM l);

} // namespace visage
