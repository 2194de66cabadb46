#pragma once

#include "visage/windowing/window_backend.h"

namespace visage {

// Embeds windows into a host's X11 window on the display named by $DISPLAY.
class X11Backend : public WindowBackend {
public:
    std::unique_ptr<Window> createPluginWindow(void* parent_handle, int native_width,
                                               int native_height) override;
    float defaultDpiScale() override;
};

} // namespace visage
