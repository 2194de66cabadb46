#pragma once

#include <X11/Xlib.h>

namespace visage {

// X errors on the kit's own connections are counted instead of reaching Xlib's default handler,
// which would end the host process (a host may destroy its window before closing ours). Errors
// on any other connection still go to the handler that was there before.
void registerX11Display(Display* display);
void unregisterX11Display(Display* display);

// Answers whether the requests made on a registered display while it lives caused any error.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);

    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Syncs with the server first.
    bool failed();

private:
    Display* display_;
    int errors_at_start_;
};

} // namespace visage
