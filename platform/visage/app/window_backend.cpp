/*
 * Chooses who makes native windows. If setWindowBackend has set an override, that one is used;
 * otherwise it is the platform backend, built once on first use: X11 on Linux, and elsewhere a
 * stub that makes no windows and reports scale 1.
 */
#include "visage/app/window_backend.h"

#include "visage/app/window.h"

#if defined(__linux__)
#include "visage/x11/x11_backend.h"
#endif

namespace visage {

namespace {

// Where no native backend exists yet, show() makes no window.
class NoWindowBackend : public WindowBackend {
public:
    std::unique_ptr<Window> createPluginWindow(void*, int, int) override { return nullptr; }
    float defaultDpiScale() override { return 1.0f; }
};

// Not owned here: the caller keeps it alive for as long as it stays set.
WindowBackend* g_override = nullptr;

WindowBackend& platformBackend() {
#if defined(__linux__)
    static X11Backend backend;
#else
    static NoWindowBackend backend;
#endif
    return backend;
}

} // namespace

WindowBackend& windowBackend() {
    return g_override ? *g_override : platformBackend();
}

void setWindowBackend(WindowBackend* backend) {
    g_override = backend;
}

} // namespace visage
