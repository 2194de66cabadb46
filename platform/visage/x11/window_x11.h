#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/windowing/window.h"
#include "visage/x11/x11_clipboard.h"
#include "visage/x11/x11_framebuffer.h"
#include "visage/x11/x11_read_policy.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace visage {

// A child window inside a host's X11 window, on a connection of its own. Painted through an
// X11Framebuffer (on a second connection of its own). Its events are read when the host calls
// processEvents() (on its main thread, when eventFileDescriptor() is readable) and at the timer
// ticks X11ReadPolicy picks; it follows the parent window's size.
class WindowX11 : public Window {
public:
    // Null when the display cannot be opened or the parent is not a window.
    static std::unique_ptr<WindowX11> create(unsigned long parent, int native_width,
                                             int native_height);
    ~WindowX11() override;

    void* nativeHandle() const override;
    int eventFileDescriptor() const override;
    void setEventDescriptorWatched(bool watched) override;
    void processEvents() override;
    void processEventsAtTick() override;
    int maxNativeWidth() const override { return max_width_; }
    int maxNativeHeight() const override { return max_height_; }
    void setMouseCursor(MouseCursor cursor) override;

    Display* display() const { return display_; }
    ::Window xWindow() const { return window_; }
    ::Window parentWindow() const { return parent_; }
    bool usesSharedMemory() const { return framebuffer_ && framebuffer_->usesSharedMemory(); }
    // Returns once the server shows every frame presented so far.
    void waitUntilShown() {
        if (framebuffer_) framebuffer_->waitUntilShown();
    }

protected:
    PixelView framebuffer() override;
    void resizeFramebuffer(int width, int height) override;
    void present(const std::vector<IRect>& areas) override;
    void resizeNativeWindow(int width, int height) override;

private:
    WindowX11(Display* display, ::Window parent, int width, int height, float dpi);

    bool createWindow();
    // Handles events while the connection counts some in the given XEventsQueued mode.
    void handleEvents(int mode);
    void handleEvent(XEvent& event);
    void handleKey(XKeyEvent& event, bool down);
    void forwardToParent(XEvent& event);

    Display* display_ = nullptr;
    ::Window parent_ = 0;
    ::Window window_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    bool window_alive_ = false;
    int max_width_ = 0;
    int max_height_ = 0;

    std::unique_ptr<X11Framebuffer> framebuffer_;
    Cursor cursor_ = 0;
    std::unique_ptr<X11Clipboard> clipboard_;
    X11ReadPolicy read_policy_;
};

} // namespace visage
