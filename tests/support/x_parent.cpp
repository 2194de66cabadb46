/*
 * Opens its own Xlib connection and a plain top-level window on the display that DISPLAY names,
 * and maps and syncs it before the constructor returns. Without a server, display and window stay
 * empty: ok() is false, and resize and the destructor do nothing.
 */
#include "test_support/x_parent.h"

#include <X11/Xlib.h>

namespace trovane::testing {

XParent::XParent(int width, int height) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return;
    display = d;
    window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(d, window);
    XSync(d, False);
}

void XParent::resize(int width, int height) {
    auto* d = static_cast<Display*>(display);
    if (d == nullptr || window == 0) return;
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
}

XParent::~XParent() {
    auto* d = static_cast<Display*>(display);
    if (d == nullptr) return;
    if (window != 0) XDestroyWindow(d, window);
    XCloseDisplay(d);
}

} // namespace trovane::testing
