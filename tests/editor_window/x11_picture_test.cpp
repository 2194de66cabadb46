// The editor in a host's X11 window on a private X server: after every frame, what the server
// shows equals a full repaint of the same state. Pixels are read back from the server.

// Google Test first: the X headers define macros (None, Bool...) that clash with it.
#include <gtest/gtest.h>

#include "stale_picture.h"
#include "test_support/x_session.h"

#include <visage/x11/window_x11.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace trovane {
namespace {

// A host with a top-level window that it resizes, pumping the editor's window on the test's
// thread, and the pointer.
class X11Screen : public testing::EditorScreen {
public:
    X11Screen() {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 980, 714, 0, 0,
                                     0x000000);
        XMapWindow(display, parent);
        XSync(display, False);
    }
    ~X11Screen() override {
        if (display == nullptr) return;
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }
    bool ok() const { return display != nullptr && pointer.ok(); }

    void frame() override {
        XSync(display, False);
        window->processEvents();
        window->onTimer();
    }
    std::vector<uint32_t> pixels() override {
        // The editor draws on a connection of its own: its last frame first reaches the server.
        window->waitUntilShown();
        const int w = window->clientWidth();
        const int h = window->clientHeight();
        std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
        XImage* image = XGetImage(display, window->xWindow(), 0, 0, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<size_t>(y) * w + x] =
                    static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffffu;
        XDestroyImage(image);
        return out;
    }
    void pointerTo(int x, int y) override {
        pointer.moveTo(parent, x, y);
        frame();
    }
    void click(int x, int y) override {
        pointerTo(x, y);
        pointer.press();
        pointer.release();
        frame();
    }
    void press(Key key) override {
        // With no window manager the keyboard follows the pointer, which is over the editor.
        const KeyCode code = XKeysymToKeycode(display, key == Key::Escape ? XK_Escape : XK_Return);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        frame();
    }
    void resize(int width, int height) override {
        // The host resizes its window; the editor's window follows it.
        XResizeWindow(display, parent, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
    }
    void* parentHandle() override {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(parent));
    }
    void attach(visage::Window* editorWindow) override {
        window = static_cast<visage::WindowX11*>(editorWindow);
    }

    Display* display = nullptr;
    ::Window parent = 0;
    visage::WindowX11* window = nullptr;
    testing::XPointer pointer;
};

TEST(EditorPictureX11, EveryFrameShowsWhatAFullRepaintDraws) {
    if (!testing::ensurePrivateXServer()) GTEST_SKIP() << "Xvfb is not available";
    X11Screen screen;
    ASSERT_TRUE(screen.ok());
    testing::expectPicturesNeverStale(screen);
}

} // namespace
} // namespace trovane
