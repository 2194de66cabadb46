#include "visage/x11/x11_errors.h"

namespace visage {

namespace {

// Xlib calls the handler on the thread that reads the reply; the trap is used on the UI thread.
int g_error_count = 0;

int countError(Display*, XErrorEvent*) {
    ++g_error_count;
    return 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    g_error_count = 0;
    previous_ = XSetErrorHandler(countError);
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return g_error_count != 0;
}

} // namespace visage
