#pragma once

#include "visage/ui/key_event.h"

#include <X11/X.h>
#include <string>

namespace visage {

KeyCode keyCodeFromKeysym(KeySym keysym);
// Shift, Control, Mod1 (Alt) and Mod4 (Meta) of an event's state.
int modifiersFromState(unsigned int state);
// Buttons 1, 2 and 3 held in an event's state, as left, middle and right.
int buttonsFromState(unsigned int state);
int buttonFromX(unsigned int x_button);
// XLookupString answers Latin-1 bytes; text fields take UTF-8.
std::string latin1ToUtf8(const char* bytes, int length);

} // namespace visage
