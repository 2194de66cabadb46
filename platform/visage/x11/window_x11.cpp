/*
 * Embeds a child X window in a host's window, over a display connection that each window opens and
 * closes itself. create checks the parent, takes scale and size limits from the monitor under the
 * pointer, then createWindow makes the child, marks it for XEmbed, and builds the clipboard and
 * framebuffer on it. The host drives input through processEvents or processEventsAtTick, and
 * handleEvent turns each X event into the base class's handle calls. Keys and buttons the editor
 * leaves unused are sent on to the parent. window_alive_ tracks whether the X window still exists,
 * and the calls that reach the window check it.
 */
#include "visage/x11/window_x11.h"

#include "visage/x11/x11_errors.h"
#include "visage/x11/x11_input.h"
#include "visage/x11/x11_scale.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>

namespace visage {

namespace {

// Exposure drives repaints; StructureNotify brings ConfigureNotify and DestroyNotify; the motion,
// button, key and leave masks feed input.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | PointerMotionMask |
                            ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                            EnterWindowMask | LeaveWindowMask;

// Accepts only depth 24 or 32 with 8-bit channels in red, green, blue order. Example: a 16-bit
// visual with red_mask 0xf800 fails, and createWindow then refuses to make the window.
bool isTrueColor32(Visual* visual, int depth) {
    return (depth == 24 || depth == 32) && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
}

} // namespace

// Bad arguments are rejected before a connection is opened.
std::unique_ptr<WindowX11> WindowX11::create(unsigned long parent, int native_width,
                                             int native_height) {
    if (parent == 0 || native_width <= 0 || native_height <= 0) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    registerX11Display(display);
    bool parent_ok = false;
    {
        // The trap catches the X error from a wrong or stale parent id, so it reads as failure.
        X11ErrorTrap trap(display);
        XWindowAttributes attributes;
        parent_ok = XGetWindowAttributes(display, parent, &attributes) && !trap.failed();
    }
    // Each path that closes the display first undoes registerX11Display.
    if (!parent_ok) {
        unregisterX11Display(display);
        XCloseDisplay(display);
        return nullptr;
    }
    const X11Monitor monitor = x11MonitorUnderPointer(display);
    std::unique_ptr<WindowX11> window(
        new WindowX11(display, parent, native_width, native_height, monitor.scale));
    window->max_width_ = monitor.width;
    window->max_height_ = monitor.height;
    // On failure the unique_ptr deletes the window, and its destructor unregisters and closes the
    // display.
    if (!window->createWindow()) return nullptr;
    return window;
}

WindowX11::WindowX11(Display* display, ::Window parent, int width, int height, float dpi)
    : Window(width, height, dpi), display_(display), parent_(parent) {}

bool WindowX11::createWindow() {
    const int screen = DefaultScreen(display_);
    visual_ = DefaultVisual(display_, screen);
    depth_ = DefaultDepth(display_, screen);
    if (!isTrueColor32(visual_, depth_)) return false;

    X11ErrorTrap trap(display_);
    XSetWindowAttributes attributes{};
    attributes.event_mask = kEventMask;
    // NorthWest bit gravity keeps the old pixels at the top left when the window grows. No
    // background pixmap means the server does not clear the window before Expose, so nothing
    // flashes between a resize and the repaint.
    attributes.bit_gravity = NorthWestGravity;
    attributes.background_pixmap = None;
    attributes.colormap = DefaultColormap(display_, screen);
    attributes.border_pixel = 0;
    window_ = XCreateWindow(display_, parent_, 0, 0, static_cast<unsigned>(clientWidth()),
                            static_cast<unsigned>(clientHeight()), 0, depth_, InputOutput, visual_,
                            CWEventMask | CWBitGravity | CWBackPixmap | CWColormap | CWBorderPixel,
                            &attributes);
    // The host window's ConfigureNotify events, so the editor can follow its size.
    XSelectInput(display_, parent_, StructureNotifyMask);

    const Atom xembed_info = XInternAtom(display_, "_XEMBED_INFO", False);
    const long info[2] = {0, 1}; // version 0, mapped
    // Format-32 property data is passed to Xlib as longs, so the info array is long even where
    // long is 64 bits.
    XChangeProperty(display_, window_, xembed_info, xembed_info, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XMapWindow(display_, window_);
    // Synced: the framebuffer's connection draws into the window from now on.
    if (trap.failed() || window_ == 0) return false;
    // Set only after the trap reports no error; DestroyNotify clears it.
    window_alive_ = true;

    // The clipboard and framebuffer both take window_, so they are built only once it exists.
    clipboard_ = std::make_unique<X11Clipboard>(display_, window_);
    framebuffer_ = std::make_unique<X11Framebuffer>(display_, window_);
    framebuffer_->resize(clientWidth(), clientHeight());
    XFlush(display_);
    return true;
}

// Contents are detached first, so nothing paints during teardown. The X calls run under a trap
// because the window may already be gone with its host; their errors are dropped. The display is
// closed last, after everything made on it.
WindowX11::~WindowX11() {
    detachContents();
    if (display_) {
        X11ErrorTrap trap(display_);
        clipboard_.reset();
        if (cursor_) XFreeCursor(display_, cursor_);
        framebuffer_.reset();
        if (window_ && window_alive_) XDestroyWindow(display_, window_);
        (void)trap.failed();
    }
    if (display_) {
        unregisterX11Display(display_);
        XCloseDisplay(display_);
    }
}

void* WindowX11::nativeHandle() const {
    // The X window id is an integer, carried in the pointer's value.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(window_));
}

int WindowX11::eventFileDescriptor() const {
    // The socket of this window's own connection, which the host watches.
    return display_ ? ConnectionNumber(display_) : -1;
}

PixelView WindowX11::framebuffer() {
    if (!framebuffer_) return {};
    PixelView view = framebuffer_->pixels();
    // The view never reaches past the client size.
    view.width = std::min(view.width, clientWidth());
    view.height = std::min(view.height, clientHeight());
    return view;
}

void WindowX11::resizeFramebuffer(int width, int height) {
    if (framebuffer_) framebuffer_->resize(width, height);
}

void WindowX11::present(const std::vector<IRect>& areas) {
    if (window_alive_ && framebuffer_) framebuffer_->present(areas);
}

void WindowX11::resizeNativeWindow(int width, int height) {
    // A zero size is not sent, since X rejects windows of zero width or height. setClientSize
    // still records it.
    if (window_alive_ && width > 0 && height > 0)
        XResizeWindow(display_, window_, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Synced: the framebuffer's connection draws the new size, and the server takes requests
    // from two connections in no set order.
    XSync(display_, False);
    setClientSize(width, height);
}

void WindowX11::setMouseCursor(MouseCursor cursor) {
    if (!window_alive_) return;
    unsigned int shape = XC_left_ptr;
    switch (cursor) {
    case MouseCursor::Arrow:
        shape = XC_left_ptr;
        break;
    case MouseCursor::IBeam:
        shape = XC_xterm;
        break;
    case MouseCursor::Crosshair:
        shape = XC_crosshair;
        break;
    case MouseCursor::Pointing:
        shape = XC_hand2;
        break;
    case MouseCursor::Dragging:
        shape = XC_fleur;
        break;
    case MouseCursor::HorizontalResize:
        shape = XC_sb_h_double_arrow;
        break;
    case MouseCursor::VerticalResize:
        shape = XC_sb_v_double_arrow;
        break;
    }
    // The old font cursor is freed before a new one replaces it, so only one is held at a time.
    if (cursor_) XFreeCursor(display_, cursor_);
    cursor_ = XCreateFontCursor(display_, shape);
    XDefineCursor(display_, window_, cursor_);
    XFlush(display_);
}

void WindowX11::setEventDescriptorWatched(bool watched) {
    read_policy_.setDescriptorWatched(watched);
}

void WindowX11::processEvents() {
    // Tells the read policy that the host delivers readiness of the descriptor.
    read_policy_.hostCalled();
    // QueuedAfterFlush flushes output and, when the queue is empty, reads the socket without
    // blocking.
    handleEvents(QueuedAfterFlush); // what XPending counts: the connection is read
}

void WindowX11::processEventsAtTick() {
    // Events other calls took from the connection do not wake the host: they are handled here
    // at every tick, whether or not this tick reads the connection itself.
    handleEvents(read_policy_.readAtTick() ? QueuedAfterFlush : QueuedAlready);
}

void WindowX11::handleEvents(int mode) {
    // The count is checked again after each event, so events that handlers pull in are drained in
    // the same call.
    while (display_ && XEventsQueued(display_, mode) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handleEvent(event);
    }
}

// The event is rewritten to name the parent and sent with propagation on; the mask selects the
// parent's clients that asked for that kind of event.
void WindowX11::forwardToParent(XEvent& event) {
    if (event.type == KeyPress || event.type == KeyRelease) {
        event.xkey.window = parent_;
        XSendEvent(display_, parent_, True, event.type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   &event);
    } else if (event.type == ButtonPress || event.type == ButtonRelease) {
        event.xbutton.window = parent_;
        XSendEvent(display_, parent_, True,
                   event.type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    // Flushed now: no later call on this connection may come soon to send it.
    XFlush(display_);
}

// A press becomes text only when it yields a printable first byte with neither Alt nor Ctrl held,
// and only while a text field wants input. Every key also goes to the dispatcher, and the event is
// forwarded only if neither used it. Example: Ctrl+C gives no text, so it goes only as a key press
// and reaches the host if unused.
void WindowX11::handleKey(XKeyEvent& event, bool down) {
    char text[32] = {};
    KeySym looked_up = 0;
    // One byte is held back, so the text stays zero-terminated.
    const int length = XLookupString(&event, text, sizeof(text) - 1, &looked_up, nullptr);
    const int modifiers = modifiersFromState(event.state);
    bool used = false;
    if (down && length > 0 && !(modifiers & kModifierAlt) &&
        static_cast<unsigned char>(text[0]) >= 32 && static_cast<unsigned char>(text[0]) != 127 &&
        wantsTextInput() && !(modifiers & kModifierRegCtrl))
        used = handleTextInput(latin1ToUtf8(text, length));
    // Index 0 is the unshifted keysym, so Shift+a and a give the same key code.
    const KeyCode code = keyCodeFromKeysym(XLookupKeysym(&event, 0));
    const KeyEvent key(code, modifiers, down);
    used = (down ? handleKeyDown(key) : handleKeyUp(key)) || used;
    if (!used) {
        XEvent copy;
        copy.xkey = event;
        forwardToParent(copy);
    }
}

void WindowX11::handleEvent(XEvent& event) {
    // The clipboard sees each event first and takes the ones it handles.
    if (clipboard_ && clipboard_->handleEvent(event)) return;
    switch (event.type) {
    case ConfigureNotify: {
        const XConfigureEvent& c = event.xconfigure;
        // The host resized its window, and the editor follows. Equal sizes skip this, which also
        // ignores moves of the host window.
        if (c.window == parent_) {
            if (c.width != clientWidth() || c.height != clientHeight())
                setNativeWindowSize(c.width, c.height);
        } else if (c.window == window_) {
            // After resizeNativeWindow, setClientSize has already stored the size, so the echo of
            // our own resize is skipped. Other resizes draw at once instead of waiting for the
            // timer.
            if (c.width != clientWidth() || c.height != clientHeight()) {
                handleResized(c.width, c.height);
                drawFrame();
            }
        }
        break;
    }
    case DestroyNotify:
        // Set when the host destroys its window and, with it, the child, so later X calls avoid a
        // dead id.
        if (event.xdestroywindow.window == window_) window_alive_ = false;
        break;
    case Expose: {
        // The server lost what was shown there; the image still holds it.
        const XExposeEvent& x = event.xexpose;
        // The rectangle is clipped to the client area before being shown again from the image.
        present({IRect{x.x, x.y, x.width, x.height}.intersection(
            {0, 0, clientWidth(), clientHeight()})});
        break;
    }
    case MotionNotify:
        handleMouseMove(static_cast<float>(event.xmotion.x), static_cast<float>(event.xmotion.y),
                        buttonsFromState(event.xmotion.state),
                        modifiersFromState(event.xmotion.state));
        break;
    case ButtonPress:
    case ButtonRelease: {
        XButtonEvent& b = event.xbutton;
        const bool down = event.type == ButtonPress;
        const float x = static_cast<float>(b.x);
        const float y = static_cast<float>(b.y);
        const int modifiers = modifiersFromState(b.state);
        // By X convention, buttons 4 and 5 are the vertical wheel and 6 and 7 the horizontal
        // wheel. Each press counts as one notch and releases are ignored. Example: button 5 gives
        // dy = -1.
        if (b.button >= 4 && b.button <= 7) {
            if (down) {
                const float dy = b.button == 4 ? 1.0f : (b.button == 5 ? -1.0f : 0.0f);
                const float dx = b.button == 6 ? -1.0f : (b.button == 7 ? 1.0f : 0.0f);
                handleMouseWheel(x, y, dx, dy, modifiers);
            }
            break;
        }
        const int button = buttonFromX(b.button);
        // Buttons without an id from buttonFromX go to the host.
        if (button == kMouseButtonNone) {
            forwardToParent(event);
            break;
        }
        // The state holds the buttons as they were before this event.
        const int held = buttonsFromState(b.state);
        // Example: with Left held, a Right press gives held | Right, and its release gives Left.
        // The time is the server's millisecond timestamp.
        if (down)
            handleMouseDown(x, y, button, held | button, modifiers, static_cast<double>(b.time));
        else
            handleMouseUp(x, y, button, held & ~button, modifiers);
        break;
    }
    case LeaveNotify:
        // Crossings caused by a grab starting or ending have other modes and are ignored, so they
        // do not read as the pointer leaving.
        if (event.xcrossing.mode == NotifyNormal) handleMouseExitWindow();
        break;
    case KeyPress:
        handleKey(event.xkey, true);
        break;
    case KeyRelease:
        handleKey(event.xkey, false);
        break;
    default:
        break;
    }
}

} // namespace visage
