#pragma once

#include "visage/windowing/window_backend.h"

namespace visage {

// Embeds windows into a host's HWND.
class Win32Backend : public WindowBackend {
public:
    std::unique_ptr<Window> createPluginWindow(void* parent_handle, int native_width,
                                               int native_height) override;
    float defaultDpiScale() override;
};

} // namespace visage
