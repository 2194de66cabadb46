#pragma once

// The CPU canvas. Shapes are anti-aliased from their exact geometry (no pixel snapping) and
// blended source-over into a 32-bit premultiplied 0xAARRGGBB target.
//
// How a window paints a frame tree through it:
//   1. setTarget(view, dpiScale) points the canvas at the pixels to paint: the window's buffer,
//      or a frame's own cached picture (a PixelBuffer the size of the frame).
//      setNativeSize(w, h) sets what width()/height() report (the whole window's native size);
//      by default it is the target's size.
//   2. For each frame to draw, beginDraw(originX, originY, clip) resets the state: no colour,
//      translation at the frame's top-left (native px in the target), clip = the native
//      rectangle of the target the frame may touch (its bounds intersected with its ancestors'),
//      an empty save stack. Then call frame.draw(canvas).
//   3. Frames not asked to redraw keep their PixelBuffer; composite() from pixel_buffer.h
//      blends those pictures, in painting order, into the window's buffer for the area that
//      changed, without running their draw again.
// Nothing here allocates per shape once the save stack and the glyph cache have warmed up.

#include <cstdint>
#include <vector>

#include "visage/graphics/color.h"
#include "visage/graphics/dimension.h"
#include "visage/graphics/font.h"
#include "visage/graphics/pixel_buffer.h"
#include "visage/graphics/svg.h"
#include "visage/graphics/text_string.h"

namespace visage {

class Canvas {
public:
    Canvas() = default;
    Canvas(const PixelView& target, float dpiScale) { setTarget(target, dpiScale); }

    void setTarget(const PixelView& target, float dpiScale);
    const PixelView& target() const { return target_; }
    void setDpiScale(float dpiScale);
    void setNativeSize(int width, int height);
    void beginDraw(float nativeOriginX, float nativeOriginY, const IRect& nativeClip);
    // beginDraw for the whole target, origin at its top-left.
    void beginDraw();

    float dpiScale() const { return dpi_; }
    int width() const { return nativeWidth_; }
    int height() const { return nativeHeight_; }
    double time() const { return time_; }
    void setTime(double seconds) { time_ = seconds; }

    void setColor(const Color& color);
    void setColor(unsigned int argb) { setColor(Color(argb)); }
    const Color& color() const { return state_.color; }

    void saveState();
    // Popping an empty stack does nothing.
    void restoreState();
    // Adds (x, y) logical px to the current translation.
    void setPosition(float x, float y);
    // Narrows the clip to the logical rectangle (relative to the translation).
    void setClipRect(float x, float y, float width, float height);
    // The current clip, native px of the target.
    const IRect& clipRect() const { return state_.clip; }
    // The current translation, native px of the target.
    float nativeOffsetX() const { return state_.offsetX; }
    float nativeOffsetY() const { return state_.offsetY; }

    // Lengths are logical px. Dimension values are taken against the current clip's size.
    float value(float logical) const { return logical; }
    float value(const Dimension& d) const;

    void fill();
    void fill(float x, float y, float width, float height);
    void rectangle(float x, float y, float width, float height);
    // The corner radius is at least 1 native px.
    void roundedRectangle(float x, float y, float width, float height, float radius);
    // (x, y) is the top-left of the bounding square, diameter its side.
    void circle(float x, float y, float diameter);
    // A band of about thickness px inside the outer diameter.
    void ring(float x, float y, float diameter, float thickness);
    // thickness is the full stroke width. Rounded ends reach thickness/2 past the end points;
    // flat ends are cut at them. Nothing is drawn when thickness <= 0.
    void segment(float ax, float ay, float bx, float by, float thickness, bool rounded);
    // Outlines about thickness px thick, inside the rectangle.
    void rectangleBorder(float x, float y, float width, float height, float thickness);
    void roundedRectangleBorder(float x, float y, float width, float height, float radius,
                                float thickness);
    // A soft rounded rectangle: the rectangle grown by spread/2 on every side, corner radius
    // radius + spread/2, opacity rising by smoothstep from 0 at the grown edge to 1 at spread/2
    // inside the given edge (spread at least 1 native px).
    void roundedRectangleShadow(float x, float y, float width, float height, float radius,
                                float spread);
    void rectangleShadow(float x, float y, float width, float height, float spread) {
        roundedRectangleShadow(x, y, width, height, 0.0f, spread);
    }

    // One line of text placed by the justification flags (Font::Justification) in the box and
    // clipped to it. The font is re-scaled to the canvas's dpi scale.
    void text(const String& text, const Font& font, int justification, float x, float y,
              float width, float height);
    // The document scaled into the box (aspect kept, centred), every fill and stroke in the
    // current colour; fill="none" stays unfilled.
    void svg(const unsigned char* data, int size, float x, float y, float width, float height);
    void svg(const char* data, int size, float x, float y, float width, float height) {
        svg(reinterpret_cast<const unsigned char*>(data), size, x, y, width, height);
    }
    // Keeps the document's own colours.
    void svg(const Svg& svg, float x, float y, float width, float height);

private:
    struct State {
        float offsetX = 0.0f; // native px in the target
        float offsetY = 0.0f;
        IRect clip;
        Color color{0u};
        uint32_t premultiplied = 0;
    };

    bool paints() const;
    float nx(float x) const { return state_.offsetX + x * dpi_; }
    float ny(float y) const { return state_.offsetY + y * dpi_; }
    void drawSvg(const SvgDocument& doc, bool ownColors, float x, float y, float width,
                 float height);

    PixelView target_;
    float dpi_ = 1.0f;
    int nativeWidth_ = 0;
    int nativeHeight_ = 0;
    bool nativeSizeSet_ = false;
    double time_ = 0.0;
    State state_;
    std::vector<State> stack_;
};

} // namespace visage
