#pragma once

#include <windows.h>

namespace visage {

// A window that may take key and character messages from the queue before the host's message
// loop sees them (a loop may translate accelerators or run dialog navigation first and swallow
// the keys a text field needs).
class KeyHookTarget {
public:
    virtual ~KeyHookTarget() = default;
    virtual HWND keyHookWindow() const = 0;
    // Handles a key or character message meant for keyHookWindow(); answers whether it took it,
    // in which case the host's loop gets WM_NULL instead. It may end the target.
    virtual bool takeKeyMessage(const MSG& message) = 0;
};

// A WH_GETMESSAGE hook on the calling thread serves its targets; it is installed with the first
// target of a thread and removed with the last. Adding a target twice adds it once.
void addKeyHookTarget(KeyHookTarget* target);
void removeKeyHookTarget(KeyHookTarget* target);

} // namespace visage
