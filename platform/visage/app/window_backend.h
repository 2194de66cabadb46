#pragma once

#include <memory>

namespace visage {

class Window;

// Makes the native windows that ApplicationWindow::show embeds into a host's window.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // A child window of the given client size inside parent_handle (an X window id stored in the
    // pointer's value, or an HWND). Null when it cannot be made.
    virtual std::unique_ptr<Window> createPluginWindow(void* parent_handle, int native_width,
                                                       int native_height) = 0;
    // The scale a new window would get: the monitor under the pointer, the system's, or 1.
    virtual float defaultDpiScale() = 0;
};

// The platform's backend (X11 on Linux), unless another was set. Setting null restores it.
WindowBackend& windowBackend();
void setWindowBackend(WindowBackend* backend);

} // namespace visage
