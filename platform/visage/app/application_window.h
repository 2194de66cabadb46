#pragma once

#include "visage/app/application_editor.h"
#include "visage/graphics/dimension.h"
#include "visage/windowing/window.h"

#include <memory>

namespace visage {

// An editor that owns its native window.
class ApplicationWindow : public ApplicationEditor {
public:
    ApplicationWindow() = default;
    ~ApplicationWindow() override;

    // The editor's size. Without a native window the dpi scale first becomes the backend's
    // default; the size is turned into whole native pixels.
    void setWindowDimensions(const Dimension& width, const Dimension& height);
    void setNativeWindowDimensions(int width, int height);

    // Embeds a new child window of the editor's native size into the host's window (replacing
    // any earlier one). Does nothing while the editor has no size.
    void show(void* parent_handle);
    // Shows the editor in a window made elsewhere, e.g. an off-screen one.
    void show(std::unique_ptr<Window> window);
    // Tears the native window down, always; the editor itself stays. Answers whether there was
    // one.
    bool close();
    bool isShowing() const { return window_ != nullptr; }
    Window* window() const { return window_.get(); }

private:
    std::unique_ptr<Window> window_;
};

} // namespace visage
