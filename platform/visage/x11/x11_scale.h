#pragma once

#include <X11/Xlib.h>

namespace visage {

struct X11Monitor {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float scale = 1.0f;
};

// The monitor under the pointer and its scale: its dots per inch (from RandR when the library
// is present, else the Xft.dpi resource, else the screen's size in millimetres) rounded to
// steps of 24, over 96. So the scale moves in steps of 0.25; anything unusable gives 1.
X11Monitor x11MonitorUnderPointer(Display* display);

float x11ScaleFromDpi(double dpi);
// The Xft.dpi value in an X resource string, or 0.
double xftDpiFromResources(const char* resources);

} // namespace visage
