#include "visage/windowing/window.h"
#include "visage/windowing/window_backend.h"

namespace visage {

namespace {

// Where no native backend exists, show() makes no window.
class NoWindowBackend : public WindowBackend {
public:
    std::unique_ptr<Window> createPluginWindow(void*, int, int) override { return nullptr; }
    float defaultDpiScale() override { return 1.0f; }
};

} // namespace

WindowBackend& nativeWindowBackend() {
    static NoWindowBackend backend;
    return backend;
}

} // namespace visage
