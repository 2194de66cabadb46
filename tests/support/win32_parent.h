#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace trovane::testing {

// A host's window for the editor: a container inside one top-level window shared by the whole
// run (with no window manager on the test's X server, wine waits seconds whenever a shown
// top-level window goes away). It records the keys handed back to it.
class Win32Parent {
public:
    Win32Parent(int width, int height);
    ~Win32Parent();
    Win32Parent(const Win32Parent&) = delete;
    Win32Parent& operator=(const Win32Parent&) = delete;

    bool ok() const { return hwnd != nullptr; }
    // The editor's window, once embedded.
    HWND child() const { return GetWindow(hwnd, GW_CHILD); }

    HWND hwnd = nullptr;
    std::vector<int> keysDown;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);
};

// The host's message loop: dispatches what arrives and calls tick about every 16 ms, until done
// answers true or maxMs have passed. Answers done().
bool pumpMessages(const std::function<bool()>& done, const std::function<void()>& tick,
                  int maxMs = 5000);

// Posts a mouse message at (x, y) in the window's client pixels, after moving the real pointer
// there: wine also reports the real pointer's own moves to the window under it, and one from an
// old position in the middle of a drag would turn a knob far the other way.
void postMouse(HWND hwnd, UINT message, WPARAM buttons, int x, int y);

// The window's pixels in a rectangle, row by row, as 0xRRGGBB, read back through a DIB
// section; one pixel alone with windowPixel.
std::vector<unsigned int> windowPixels(HWND hwnd, int x, int y, int width, int height);
unsigned int windowPixel(HWND hwnd, int x, int y);

} // namespace trovane::testing
