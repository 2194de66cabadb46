#include "visage/x11/x11_backend.h"

#include "visage/app/window.h"

namespace visage {

std::unique_ptr<Window> X11Backend::createPluginWindow(void*, int, int) {
    return nullptr;
}

float X11Backend::defaultDpiScale() {
    return 1.0f;
}

} // namespace visage
