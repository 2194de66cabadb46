#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/ui/event_dispatcher.h"
#include "visage/ui/frame.h"
#include "visage/ui/frame_renderer.h"
#include "visage/windowing/window_contents.h"

#include <cstdint>
#include <vector>

namespace visage {

class Window;

// The root frame of a window: it owns the input routing and the retained painter of its tree.
class ApplicationEditor : public Frame, public WindowContents, private FrameHost {
public:
    ApplicationEditor();
    ~ApplicationEditor() override;

    // Runs whenever the editor's size changes, whatever the cause. Before the callbacks run, the
    // native window (if any) takes the editor's native size.
    auto& onWindowContentsResized() { return on_window_contents_resized_; }
    void notifyContentsResized();
    // True while the editor takes its size from its window (the system or the host resized the
    // window, it was attached, or its display's scale changed) rather than from the application.
    bool isFollowingWindow() const { return following_window_; }

    // Adjusts a proposed native client size in place: at least the minimum size, and with a
    // fixed aspect ratio also at most the window's largest size, snapped to the ratio.
    void adjustWindowDimensions(int* width, int* height, bool horizontal_resize,
                                bool vertical_resize) const;
    void adjustWindowDimensions(std::uint32_t* width, std::uint32_t* height, bool horizontal_resize,
                                bool vertical_resize) const;
    // Logical pixels.
    void setMinimumDimensions(float width, float height);
    float minimumWidth() const { return min_width_; }
    float minimumHeight() const { return min_height_; }
    // Captures the current width / height as the ratio to keep.
    void setFixedAspectRatio(bool fixed);
    bool isFixedAspectRatio() const { return fixed_aspect_ratio_; }
    float aspectRatio() const { return aspect_ratio_; }

    void addToWindow(Window* window);
    void removeFromWindow() override;
    Window* window() const { return window_; }

    EventDispatcher& dispatcher() override { return dispatcher_; }
    FrameRenderer& renderer() { return renderer_; }
    // One frame tick into target (the window's client pixels): initialises the tree on first
    // use, runs pending draws and composites. Answers the areas that changed.
    std::vector<IRect> drawWindow(const PixelView& target) override;

private:
    void windowInvalidated() override { renderer_.invalidateAll(); }
    void windowResized(int native_width, int native_height) override;
    void windowScaleChanged(float dpi_scale) override;

    void requestRedraw(Frame* frame) override { renderer_.requestRedraw(frame); }
    void cancelRedraw(Frame* frame) override { renderer_.cancelRedraw(frame); }
    void invalidateArea(const IBounds& area) override { renderer_.invalidate(area); }
    void frameDetached(Frame* frame) override;
    void requestKeyboardFocus(Frame* frame) override { dispatcher_.setKeyboardFocus(frame, false); }
    Frame* keyboardFocus() const override { return dispatcher_.keyboardFocus(); }
    void setMouseCursor(MouseCursor cursor) override;

    EventDispatcher dispatcher_{*this};
    FrameRenderer renderer_;
    Window* window_ = nullptr;
    float min_width_ = 0.0f;
    float min_height_ = 0.0f;
    bool fixed_aspect_ratio_ = false;
    float aspect_ratio_ = 1.0f;
    bool following_window_ = false;
    CallbackList<void()> on_window_contents_resized_;
};

} // namespace visage
