#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/ui/event_dispatcher.h"

#include <vector>

namespace visage {

// What a native window shows: the root of a frame tree (the app layer's ApplicationEditor). The
// window hands it input and asks it to paint through this interface only, so windows and their
// backends know nothing of the layer above them.
class WindowContents {
public:
    // Where the window sends input, in logical pixels.
    virtual EventDispatcher& dispatcher() = 0;
    // One frame tick into target (the window's client pixels). Answers the areas that changed.
    virtual std::vector<IRect> drawWindow(const PixelView& target) = 0;
    // The window's pixels were lost (a new framebuffer): everything is painted again.
    virtual void windowInvalidated() = 0;
    // The system resized the window's client area (native pixels).
    virtual void windowResized(int native_width, int native_height) = 0;
    // The window moved to a display of another scale: its native size is a new logical size.
    virtual void windowScaleChanged(float dpi_scale) = 0;
    // The window is going away: forget it.
    virtual void removeFromWindow() = 0;

protected:
    ~WindowContents() = default;
};

} // namespace visage
