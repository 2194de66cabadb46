/*
 * Creates WindowX11 children of a host's X11 window and reads the default DPI scale from the
 * monitor under the pointer, on a connection opened only for that query.
 */
#include "visage/x11/x11_backend.h"

#include "visage/x11/window_x11.h"
#include "visage/x11/x11_scale.h"

#include <cstdint>

namespace visage {

std::unique_ptr<Window> X11Backend::createPluginWindow(void* parent_handle, int native_width,
                                                       int native_height) {
    const auto parent = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(parent_handle));
    return WindowX11::create(parent, native_width, native_height);
}

float X11Backend::defaultDpiScale() {
    Display* display = XOpenDisplay(nullptr);
    // Falls back to a scale of 1 when no display can be opened.
    if (!display) return 1.0f;
    const float scale = x11MonitorUnderPointer(display).scale;
    XCloseDisplay(display);
    return scale;
}

WindowBackend& nativeWindowBackend() {
    static X11Backend backend;
    return backend;
}

} // namespace visage
