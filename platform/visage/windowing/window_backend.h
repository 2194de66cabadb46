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

// The seam where the platform's backend is chosen. Exactly one backend folder, picked by the
// build (x11/ on Linux, win32/ on Windows, none/ where no native windows exist), defines this
// function; nothing above includes a backend's headers.
WindowBackend& nativeWindowBackend();

// The native backend, unless another was set (tests set a headless one). Setting null
// restores it.
WindowBackend& windowBackend();
void setWindowBackend(WindowBackend* backend);

} // namespace visage
