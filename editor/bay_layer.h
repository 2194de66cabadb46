#pragma once

#include <visage/graphics.h>

#include "editor/panel_picture.h"
#include "editor/theme.h"

namespace trovane {

// The wheel bay as a full paint of the Panel leaves it before the wheel's first moving part:
// the background, the bay's face, the disc and its rims. Those pixels depend only on the theme
// and the size, so a paint of parts inside the bay starts from a copy of them instead of
// drawing those layers again; what follows is drawn as in a full paint, in the same order, so
// the pixels are the same. Main thread.
class BayLayer {
public:
    // Copies the layer into the canvas's clip, when the clip lies inside the bay and the layer
    // was taken for this theme and size; false (nothing drawn) otherwise.
    bool restore(visage::Canvas& canvas, const PanelPicture& p) const;
    // Takes the layer from the canvas's target, when the canvas's clip holds the whole bay.
    // Called right after the rims are drawn, before anything else reaches the bay.
    void capture(const visage::Canvas& canvas, const PanelPicture& p);

private:
    bool fits(const visage::Canvas& canvas, const PanelPicture& p) const;

    visage::PixelBuffer pixels;
    visage::IRect area; // native px of the frame
    const Theme* theme = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    float dpi = 0.0f;
    bool valid = false;
};

} // namespace trovane
