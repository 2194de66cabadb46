#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/ui/key_event.h"
#include "visage/windowing/window_contents.h"

#include <string>
#include <vector>

namespace visage {

// A native window showing one editor (its contents), painted from a 32-bit premultiplied buffer
// the size of its client area. Backends (headless, X11, later Win32) derive from it and feed input
// in through the handle...() calls below, in native pixels.
//
// Nothing here runs on a thread of its own. A plug-in drives it from the host's main thread:
//  - eventFileDescriptor(): a descriptor that becomes readable when the window has events
//    (the X connection; -1 when there is none). Register it with the host's posix-fd support,
//    tell the window whether the host took it (setEventDescriptorWatched()), and call
//    processEvents() when the host calls for it. processEvents() never blocks.
//  - onTimer(): call it from a ~60 Hz host timer (timer support), unless the window paces its
//    frames itself (pacesItself()); it paints whatever frames asked for a redraw. Call
//    processEventsAtTick() from the same timer first: it handles the events that arrived
//    without the host calling, and the backend decides how often it reads its connection
//    there, from what it was told of the descriptor.
class Window {
public:
    Window(int native_width, int native_height, float dpi_scale);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setContents(WindowContents* contents) { contents_ = contents; }
    WindowContents* contents() const { return contents_; }

    int clientWidth() const { return client_width_; }
    int clientHeight() const { return client_height_; }
    float dpiScale() const { return dpi_scale_; }
    // The largest client size the window may take (the monitor's), 0 when unlimited.
    virtual int maxNativeWidth() const { return 0; }
    virtual int maxNativeHeight() const { return 0; }

    // A resize from outside: the editor takes the new native size, then the native window is
    // resized to it.
    void setNativeWindowSize(int width, int height);
    // The contents changed size: resize the native window only (no resize back into them).
    void contentsResized(int width, int height);

    virtual int eventFileDescriptor() const { return -1; }
    // The host watches eventFileDescriptor() and calls processEvents() when it is readable
    // (true), or it holds no descriptor of this window (false, also before the first call).
    virtual void setEventDescriptorWatched(bool) {}
    // True when the window draws its frames from a timer of its own (Win32): a host timer
    // calling onTimer() as well would draw a second frame in each period.
    virtual bool pacesItself() const { return false; }
    virtual void processEvents() {}
    virtual void processEventsAtTick() {}
    void onTimer() { drawFrame(); }

    // Runs pending redraws, composites the changed areas and shows them. Answers whether any
    // pixel was presented.
    bool drawFrame();

    virtual void setMouseCursor(MouseCursor) {}

    // X window id, HWND, or null for an off-screen window.
    virtual void* nativeHandle() const = 0;

protected:
    // The pixels of the client area. After resizeFramebuffer() everything is repainted.
    virtual PixelView framebuffer() = 0;
    virtual void resizeFramebuffer(int width, int height) = 0;
    virtual void present(const std::vector<IRect>& areas) = 0;
    // Resizes the native window itself; the framebuffer follows through setClientSize().
    virtual void resizeNativeWindow(int width, int height) = 0;

    // The client area now has this size (from the system or after resizeNativeWindow).
    void setClientSize(int width, int height);
    // The system resized the window: the editor follows.
    void handleResized(int width, int height);

    void handleMouseMove(float x, float y, int button_state, int modifiers);
    void handleMouseDown(float x, float y, int button_id, int button_state, int modifiers,
                         double time_ms);
    void handleMouseUp(float x, float y, int button_id, int button_state, int modifiers);
    bool handleMouseWheel(float x, float y, float delta_x, float delta_y, int modifiers);
    void handleMouseExitWindow();
    void handleFocusLost();
    bool handleKeyDown(const KeyEvent& key);
    bool handleKeyUp(const KeyEvent& key);
    bool handleTextInput(const std::string& text);
    bool wantsTextInput() const;

    void setDpiScale(float dpi_scale) { dpi_scale_ = dpi_scale > 0.0f ? dpi_scale : 1.0f; }
    // The system moved the window to a display of another scale: the contents follow.
    void handleScaleChanged(float dpi_scale);

    // Detaches the contents first, so nothing paints into a window being torn down.
    void detachContents() {
        if (contents_) contents_->removeFromWindow();
    }

private:
    WindowContents* contents_ = nullptr;
    int client_width_ = 0;
    int client_height_ = 0;
    float dpi_scale_ = 1.0f;
    bool in_resize_ = false;
};

} // namespace visage
