#pragma once

#include <X11/Xlib.h>

namespace visage {

// Catches the X errors of the requests made while it lives (and synced before it ends) instead
// of letting Xlib's default handler end the host process. The previous handler is restored.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();

    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Syncs with the server and answers whether any error arrived.
    bool failed();

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

} // namespace visage
