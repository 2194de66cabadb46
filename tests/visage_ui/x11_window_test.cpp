// Google Test first: the X headers define macros (None, Bool...) that clash with it.
#include <gtest/gtest.h>

#include "test_support/x_session.h"

#include <visage/app.h>
#include <visage/widgets.h>
#include <visage/x11/window_x11.h>
#include <visage/x11/x11_scale.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>

namespace {

// What a host does: its own connection and a top-level window to embed into.
struct Host {
    // Opens the host's own connection to the server named by DISPLAY and aborts when that fails,
    // so no test goes on with a null display.
    Host() {
        display = XOpenDisplay(nullptr);
        if (!display) {
            fprintf(stderr, "XOpenDisplay failed on %s\n", getenv("DISPLAY"));
            abort();
        }
        // The last argument is the background pixel, so wherever the parent shows through it reads
        // 0 from pixelOf; the window sits at the root's origin.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0,
                                     0x000000);
        XMapWindow(display, parent);
        // Waits until the server has made and mapped the window, because the editor embeds into it
        // over a connection of its own.
        XSync(display, False);
    }
    // Destroying the parent also destroys any window embedded in it, which is what the test of a
    // host destroying its window first relies on.
    ~Host() {
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }

    // Reads one pixel from the server and masks off everything above the low 24 bits, leaving red,
    // green and blue; a failed read returns 0, which cannot be told apart from black.
    unsigned int pixelOf(::Window window, int x, int y) {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned int p = static_cast<unsigned int>(XGetPixel(image, 0, 0)) & 0xffffff;
        XDestroyImage(image);
        return p;
    }

    Display* display = nullptr;
    ::Window parent = 0;
};

// Fills its bounds with `color`, which starts opaque red; a press turns it green and asks for a
// redraw, and the counters let tests wait on pumped events.
class Swatch : public visage::Frame {
public:
    void draw(visage::Canvas& canvas) override {
        ++draws;
        canvas.setColor(color);
        canvas.fill(0, 0, width(), height());
    }
    void mouseDown(const visage::MouseEvent& e) override {
        down = e;
        ++presses;
        color = 0xff00ff00;
        redraw();
    }
    void mouseUp(const visage::MouseEvent&) override { ++releases; }

    unsigned int color = 0xffff0000;
    int draws = 0;
    int presses = 0;
    int releases = 0;
    visage::MouseEvent down;
};

// In logical pixels the window is 200 x 100, the swatch spans x 10..70 and y 10..50, and the field
// spans x 100..180 and y 10..30; the tests aim their clicks by these numbers.
struct Editor : visage::ApplicationWindow {
    Editor() {
        addChild(swatch);
        addChild(field);
        setWindowDimensions(visage::Dimension::logicalPixels(200),
                            visage::Dimension::logicalPixels(100));
    }
    // Embeds the editor into the host's window, given by its X id; its window, or null.
    visage::WindowX11* showIn(uintptr_t parent) {
        // The X id travels as the pointer argument of show; window() stays null when show fails,
        // as ABadParentGivesNoWindow expects.
        show(reinterpret_cast<void*>(parent));
        return static_cast<visage::WindowX11*>(window());
    }
    void resized() override {
        swatch.setBounds(10, 10, 60, 40);
        field.setBounds(100, 10, 80, 20);
    }
    Swatch swatch;
    visage::TextEditor field;
};

// The host's loop: wait on the window's descriptor, read its events, and tick the timer.
bool pump(visage::Window& window, const std::function<bool()>& done, int max_ms = 3000) {
    // The 16 ms poll timeout lets onTimer run about every 16 ms even when no event arrives; poll's
    // result is ignored, so processEvents and onTimer run whether or not the descriptor is ready.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    while (std::chrono::steady_clock::now() < end) {
        pollfd fd{window.eventFileDescriptor(), POLLIN, 0};
        poll(&fd, 1, 16);
        window.processEvents();
        window.onTimer();
        if (done()) return true;
    }
    // One last check at the deadline, so a condition met during the final pass still counts.
    return done();
}

class X11Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!trovane::testing::ensurePrivateXServer()) GTEST_SKIP() << "Xvfb is not available";
    }
};

TEST_F(X11Window, EmbedsPaintsAndTakesClicksOnTheHostsThread) {
    Host host;
    Editor editor;
    auto* window = editor.showIn(host.parent);
    ASSERT_NE(window, nullptr);
    // The scale must be a whole number of quarters: for example 1.25 * 4 = 5 passes, while 1.3 * 4
    // = 5.2 fails.
    const float dpi = window->dpiScale();
    EXPECT_GE(dpi, 0.25f);
    EXPECT_FLOAT_EQ(dpi * 4.0f, std::round(dpi * 4.0f)) << "steps of 0.25";
    EXPECT_GE(window->eventFileDescriptor(), 0);
    EXPECT_NE(window->nativeHandle(), nullptr);

    // Embedded as a child of the host's window.
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // Asked over the host's connection, so it shows what the server sees, not what the editor
    // believes.
    XQueryTree(host.display, window->xWindow(), &root, &parent, &children, &count);
    if (children) XFree(children);
    EXPECT_EQ(parent, host.parent);

    // Logical (30, 30) in physical pixels lies inside the swatch; at a scale of 1.5 it is (45,
    // 45).
    const int sx = static_cast<int>(30 * dpi);
    const int sy = static_cast<int>(30 * dpi);
    EXPECT_TRUE(pump(*window, [&] { return host.pixelOf(window->xWindow(), sx, sy) == 0xff0000; }))
        << std::hex << host.pixelOf(window->xWindow(), sx, sy);

    // Screen -1 means the current screen; the coordinates are the root's, and they match the host
    // window's because that window sits at the root's origin.
    XTestFakeMotionEvent(host.display, -1, sx, sy, CurrentTime);
    XTestFakeButtonEvent(host.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(host.display, 1, False, CurrentTime);
    // Makes the server handle the fake pointer events before the pump starts reading.
    XSync(host.display, False);
    EXPECT_TRUE(pump(*window, [&] { return editor.swatch.releases == 1; }));
    EXPECT_EQ(editor.swatch.presses, 1);
    EXPECT_TRUE(editor.swatch.down.isLeftButton());
    // `position` is relative to the swatch, so its left edge of 10 is taken off; `window_position`
    // is not. At a scale of 1, x is 30 - 10 = 20.
    EXPECT_NEAR(editor.swatch.down.position.x, sx / dpi - 10, 0.01);
    EXPECT_NEAR(editor.swatch.down.window_position.y, sy / dpi, 0.01);
    EXPECT_TRUE(pump(*window, [&] { return host.pixelOf(window->xWindow(), sx, sy) == 0x00ff00; }))
        << "the press repainted the swatch";
    // Logical (150, 80) lies below the field and right of the swatch.
    EXPECT_EQ(
        host.pixelOf(window->xWindow(), static_cast<int>(150 * dpi), static_cast<int>(80 * dpi)),
        0u)
        << "nothing drawn there";

    // The first close returns true and clears window(); the second at the end has nothing to close
    // and returns false.
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(editor.window(), nullptr);
    // Syncs the host's connection so its tree query sees the child already destroyed.
    XSync(host.display, False);
    XQueryTree(host.display, host.parent, &root, &parent, &children, &count);
    if (children) XFree(children);
    EXPECT_EQ(count, 0u) << "close removes the child window";
    EXPECT_FALSE(editor.close());
}

TEST_F(X11Window, FollowsTheHostsResizeAndReportsIt) {
    Host host;
    Editor editor;
    int notified = 0;
    editor.onWindowContentsResized() = [&] { ++notified; };
    auto* window = editor.showIn(host.parent);
    ASSERT_NE(window, nullptr);
    XResizeWindow(host.display, host.parent, 320, 240);
    XSync(host.display, False);
    // The editor learns of the parent's new size only through events, so the pump has to run
    // before nativeWidth reads 320.
    EXPECT_TRUE(pump(*window, [&] { return editor.nativeWidth() == 320; }));
    EXPECT_EQ(editor.nativeHeight(), 240);
    EXPECT_GE(notified, 1);
    XWindowAttributes attributes;
    XGetWindowAttributes(host.display, window->xWindow(), &attributes);
    EXPECT_EQ(attributes.width, 320);

    // The plug-in resizing its own window (the host's set-size).
    window->setNativeWindowSize(250, 180);
    // Syncs the editor's own connection so the host can read the new size at once, with no pump.
    XSync(window->display(), False);
    XGetWindowAttributes(host.display, window->xWindow(), &attributes);
    EXPECT_EQ(attributes.width, 250);
    EXPECT_EQ(editor.nativeHeight(), 180);
}

TEST_F(X11Window, KeysReachTheFocusedFieldAsText) {
    Host host;
    Editor editor;
    auto* window = editor.showIn(host.parent);
    ASSERT_NE(window, nullptr);
    const float dpi = window->dpiScale();
    // Never done: it just lets the window settle for 100 ms before the click.
    pump(
        *window, [] { return false; }, 100);
    // Logical (120, 20) lies inside the field.
    const int fx = static_cast<int>(120 * dpi);
    const int fy = static_cast<int>(20 * dpi);
    XTestFakeMotionEvent(host.display, -1, fx, fy, CurrentTime);
    XTestFakeButtonEvent(host.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(host.display, 1, False, CurrentTime);
    XSync(host.display, False);
    EXPECT_TRUE(pump(*window, [&] { return editor.field.hasKeyboardFocus(); }));
    // Each keysym is turned into a keycode from the server's keyboard map, then pressed and
    // released.
    for (KeySym k : {XK_o, XK_k}) {
        const auto code = XKeysymToKeycode(host.display, k);
        XTestFakeKeyEvent(host.display, code, True, CurrentTime);
        XTestFakeKeyEvent(host.display, code, False, CurrentTime);
    }
    XSync(host.display, False);
    EXPECT_TRUE(pump(*window, [&] { return editor.field.text().toUtf8() == "ok"; }))
        << editor.field.text().toUtf8();
}

TEST_F(X11Window, KeysNoFrameUsesGoBackToTheHost) {
    Host host;
    // The host listens for key presses on its window, as a host taking keys would.
    XSelectInput(host.display, host.parent, KeyPressMask);
    Editor editor;
    auto* window = editor.showIn(host.parent);
    ASSERT_NE(window, nullptr);
    const float dpi = window->dpiScale();
    // The pointer rests over the swatch, not the field, so no frame in the editor has a use for
    // the key.
    XTestFakeMotionEvent(host.display, -1, static_cast<int>(30 * dpi), static_cast<int>(30 * dpi),
                         CurrentTime);
    XSync(host.display, False);
    pump(
        *window, [] { return false; }, 100);
    const auto code = XKeysymToKeycode(host.display, XK_q);
    XTestFakeKeyEvent(host.display, code, True, CurrentTime);
    XTestFakeKeyEvent(host.display, code, False, CurrentTime);
    XSync(host.display, False);
    bool forwarded = false;
    // Drains every KeyPress on the parent; only one sent by a client (send_event set) with the
    // same keycode counts as forwarded, unlike a press the server delivered itself.
    EXPECT_TRUE(pump(*window, [&] {
        XEvent e;
        while (XCheckTypedWindowEvent(host.display, host.parent, KeyPress, &e))
            forwarded = forwarded || (e.xkey.send_event && e.xkey.keycode == code);
        return forwarded;
    }));
    EXPECT_TRUE(editor.field.text().isEmpty());
}

TEST_F(X11Window, AHostDestroyingItsWindowFirstDoesNotEndTheProcess) {
    // Held by pointer so the host can be destroyed partway through.
    auto host = std::make_unique<Host>();
    Editor editor;
    editor.showIn(host->parent);
    ASSERT_NE(editor.window(), nullptr);
    visage::Window* window = editor.window();
    // Xlib's default error handler exits the process, so each call below on the dead window must
    // not reach it.
    host.reset(); // the parent window and with it ours are gone
    editor.swatch.redraw();
    window->onTimer(); // paints into a window that no longer exists
    pump(
        *window, [] { return false; }, 100);
    editor.setNativeWindowDimensions(300, 200);
    window->onTimer();
    EXPECT_TRUE(editor.close());
}

// Another client owning the clipboard, served from a thread of its own with its own connection.
class ClipboardOwner {
public:
    // Spins until run() has taken the selection and synced, so a paste made after construction
    // finds this owner.
    explicit ClipboardOwner(std::string text) : text_(std::move(text)) {
        thread_ = std::thread([this] { run(); });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ClipboardOwner() {
        // run checks the flag between sleeps; join then waits for it to destroy its window and
        // close its connection.
        done_ = true;
        thread_.join();
    }

private:
    void run() {
        // A connection of its own, separate from every connection the test thread uses.
        Display* d = XOpenDisplay(nullptr);
        const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
        XSetSelectionOwner(d, clipboard, w, CurrentTime);
        XSync(d, False);
        ready_ = true;
        while (!done_) {
            while (XPending(d) > 0) {
                XEvent e;
                XNextEvent(d, &e);
                // Only selection requests are answered; other events are dropped.
                if (e.type != SelectionRequest) continue;
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                // None in the reply refuses the request; only a UTF8_STRING request gets the text.
                reply.xselection.property = None;
                if (r.target == utf8) {
                    // Writes the text as 8-bit data into the requestor's property, replacing what
                    // was there, before naming that property in the reply.
                    XChangeProperty(d, r.requestor, r.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.data()),
                                    static_cast<int>(text_.size()));
                    reply.xselection.property = r.property;
                }
                // With an empty event mask the reply goes to the client that created the
                // requestor's window.
                XSendEvent(d, r.requestor, False, NoEventMask, &reply);
                XFlush(d);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        XDestroyWindow(d, w);
        XCloseDisplay(d);
    }

    std::string text_;
    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> done_{false};
};

TEST_F(X11Window, CopyAndPasteGoThroughTheClipboardSelection) {
    Host host;
    Editor editor;
    editor.showIn(host.parent);
    ASSERT_NE(editor.window(), nullptr);
    visage::Window& window = *editor.window();

    editor.field.setText("wheel card");
    editor.field.selectAll();
    // Copying makes the editor's window the owner of CLIPBOARD, which the host's request below
    // must reach.
    editor.field.copyToClipboard();
    const Atom clipboard = XInternAtom(host.display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(host.display, "UTF8_STRING", False);
    const Atom property = XInternAtom(host.display, "HOST_PASTE", False);
    // Asks for CLIPBOARD as UTF8_STRING into HOST_PASTE on the host's window; the editor answers
    // only while the pump runs.
    XConvertSelection(host.display, clipboard, utf8, property, host.parent, CurrentTime);
    XFlush(host.display);
    std::string pasted;
    EXPECT_TRUE(pump(window, [&] {
        XEvent e;
        // False until the reply arrives; after that it is true even on a refusal, which leaves
        // `pasted` empty and fails the check below with its message.
        if (!XCheckTypedWindowEvent(host.display, host.parent, SelectionNotify, &e)) return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long rest = 0;
        unsigned char* data = nullptr;
        // Reads up to 1024 32-bit units and deletes the property (True) as it reads; for 8-bit
        // data `count` is the number of bytes.
        XGetWindowProperty(host.display, host.parent, property, 0, 1024, True, AnyPropertyType,
                           &type, &format, &count, &rest, &data);
        if (data) {
            pasted.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        return true;
    }));
    EXPECT_EQ(pasted, "wheel card") << "another client pastes what the field copied";

    // The owner takes CLIPBOARD away from the editor; its text has bytes beyond ASCII.
    ClipboardOwner owner("spoke \xc3\xa9");
    editor.field.setText("");
    // No pump runs before the check, so the paste has to get its answer within the call.
    editor.field.pasteFromClipboard();
    EXPECT_EQ(editor.field.text().toUtf8(), "spoke \xc3\xa9")
        << "the field pastes another client's text";
}

TEST(X11Scale, DotsPerInchGoInStepsOfAQuarter) {
    // The cases expect dpi / 96 rounded to the nearest quarter, halves rounding up: 108 / 96 =
    // 1.125 is 4.5 quarters, giving 1.25. Zero, negative, huge and NaN values give 1.
    const std::pair<double, float> cases[] = {
        {96, 1.0f},  {100, 1.0f}, {108, 1.25f}, {120, 1.25f}, {144, 1.5f}, {163, 1.75f},
        {192, 2.0f}, {72, 0.75f}, {0, 1.0f},    {-5, 1.0f},   {1e9, 1.0f}, {NAN, 1.0f},
    };
    for (auto [dpi, scale] : cases) EXPECT_FLOAT_EQ(visage::x11ScaleFromDpi(dpi), scale) << dpi;
}

TEST(X11Scale, XftDpiIsReadFromTheResources) {
    // The key must begin a line, so MyXft.dpi is ignored; the value may follow a tab or a space
    // and may be fractional, while a non-number or null text gives 0.
    EXPECT_DOUBLE_EQ(visage::xftDpiFromResources("Xft.dpi:\t144\nXft.antialias:\t1\n"), 144.0);
    EXPECT_DOUBLE_EQ(visage::xftDpiFromResources("Xcursor.size:\t24\nXft.dpi: 120.5\n"), 120.5);
    EXPECT_DOUBLE_EQ(visage::xftDpiFromResources("MyXft.dpi:\t300\n"), 0.0);
    EXPECT_DOUBLE_EQ(visage::xftDpiFromResources("Xft.dpi:\tlarge\n"), 0.0);
    EXPECT_DOUBLE_EQ(visage::xftDpiFromResources(nullptr), 0.0);
}

TEST_F(X11Window, ABadParentGivesNoWindow) {
    Editor editor;
    // No Host is made here, and the parent id names no window.
    editor.showIn(0x7fffff0);
    EXPECT_EQ(editor.window(), nullptr);
    editor.show(nullptr);
    EXPECT_EQ(editor.window(), nullptr);
    EXPECT_FALSE(editor.close());
}

} // namespace
