/*
 * Keeps one process-wide list of registered connections, each with an error count. The first
 * registration installs handleError as Xlib's handler and keeps the one it replaced. Errors on a
 * listed display raise that display's count, and errors on other displays are passed on.
 * X11ErrorTrap syncs and records the count, then later syncs again and compares.
 */
#include "visage/x11/x11_errors.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace visage {

namespace {

// Xlib may call the handler on any thread that reads a reply, hence the lock.
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<Display*, int>> displays; // display, error count
    int (*previous)(Display*, XErrorEvent*) = nullptr;
    bool installed = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

int handleError(Display* display, XErrorEvent* event) {
    Registry& r = registry();
    int (*previous)(Display*, XErrorEvent*) = nullptr;
    {
        std::lock_guard lock(r.mutex);
        for (auto& [d, count] : r.displays) {
            if (d == display) {
                ++count;
                return 0;
            }
        }
        previous = r.previous;
    }
    // The previous handler runs outside the lock, so a handler that leads back here cannot
    // deadlock.
    return previous ? previous(display, event) : 0;
}

int errorCount(Display* display) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [d, count] : r.displays)
        if (d == display) return count;
    return 0;
}

} // namespace

void registerX11Display(Display* display) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.installed) {
        r.previous = XSetErrorHandler(handleError);
        r.installed = true;
    }
    // Registering a display twice adds a second entry; handleError and errorCount use only the
    // first, and unregistering removes both.
    r.displays.emplace_back(display, 0);
}

void unregisterX11Display(Display* display) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.displays, [display](const auto& entry) { return entry.first == display; });
}

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    errors_at_start_ = errorCount(display_);
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return errorCount(display_) != errors_at_start_;
}

} // namespace visage
