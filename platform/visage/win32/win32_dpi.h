#pragma once

#include <windows.h>

namespace visage {

// Display scale (DPI / 96) of a window as the system reports it to this thread's awareness
// (per monitor where the host is per-monitor aware), or the system's when the window has none
// or the system is too old to tell.
float windowDpiScale(HWND window);
float systemDpiScale();
float dpiScaleFromDpi(unsigned dpi);

} // namespace visage
