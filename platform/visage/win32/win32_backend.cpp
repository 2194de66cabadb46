/*
 * Creates plugin windows as WindowWin32 children of a host's HWND and gives the system DPI scale
 * as the default.
 */
#include "visage/win32/win32_backend.h"

#include "visage/win32/win32_dpi.h"
#include "visage/win32/window_win32.h"

namespace visage {

std::unique_ptr<Window> Win32Backend::createPluginWindow(void* parent_handle, int native_width,
                                                         int native_height) {
    return WindowWin32::create(static_cast<HWND>(parent_handle), native_width, native_height);
}

float Win32Backend::defaultDpiScale() {
    return systemDpiScale();
}

WindowBackend& nativeWindowBackend() {
    // Function-local static: built on first call, then shared.
    static Win32Backend backend;
    return backend;
}

} // namespace visage
