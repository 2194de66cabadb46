#pragma once

#include <cstdint>
#include <functional>

#include <visage/graphics.h>

#include "editor/theme.h"

namespace trovane {

// The look of a control face.
enum class Face : int32_t { Normal = 0, Hover = 1, Pressed = 2, Lit = 3, Disabled = 4 };

// One labelled group box of drawRack; lengths in design units.
struct RackRegion {
    const char* label; // not owned
    float x;
    float width;
};

// The stroked icons of the icon buttons; other values draw nothing.
enum class Icon : int32_t { Undo = 0, Redo = 1, Previous = 2, Next = 3 };

// The editor's colour as the canvas wants it: solid, HDR multiplier 1.
visage::Color toColor(Rgba colour) noexcept;
inline visage::Color toColor(uint32_t argb) noexcept {
    return toColor(Rgba::fromArgb(argb));
}

// The fill of controlFace for a look; lit is used only by Face::Lit.
Rgba faceColour(const Theme& theme, Face face, uint32_t lit) noexcept;

// The embedded fonts at a logical pixel size, default dpi.
visage::Font interFont(float size);
visage::Font monoFont(float size);

// A corner radius of at least one device pixel.
float cornerRadius(const visage::Canvas& canvas, float radius) noexcept;

// Fills the rounded rectangle in the colour of the look.
void controlFace(visage::Canvas& canvas, const Theme& theme, float x, float y, float width,
                 float height, float radius, Face face, uint32_t colour);
// Fills the rounded rectangle in the inset colour.
void insetFace(visage::Canvas& canvas, const Theme& theme, float x, float y, float width,
               float height, float radius);
// Faux-bold text: drawn twice, the second time 0.55 unit to the right, in the current colour.
void boldText(visage::Canvas& canvas, const char* text, const visage::Font& font,
              visage::Font::Justification justification, float x, float y, float width,
              float height, float unit);
// Text centred horizontally on a whole logical pixel, in the current colour. The text is taken
// byte by byte for measuring.
void centredLabel(visage::Canvas& canvas, const char* text, const visage::Font& font, float x,
                  float y, float width, float height);
// Up to two rows of labelled group boxes; scale turns design units into logical pixels.
void drawRack(visage::Canvas& canvas, const Theme& theme, const std::function<float(float)>& scale,
              const visage::Font& font, float topA, float topB, float boxHeight,
              const RackRegion* rowA, int countA, const RackRegion* rowB, int countB);
// The card behind a popover (drop list, preset list, name entry): a soft shadow, a lifted face
// and a thin border, filling (0, 0, width, height) in units of u.
void popoverCard(visage::Canvas& canvas, const Theme& theme, float width, float height, float u);
// Row index of a list drawn on a popover card width wide, rows rowHeight tall below a
// one-pixel margin: lit when hovered or marked, its text in the accent colour when marked.
void popoverRow(visage::Canvas& canvas, const Theme& theme, const visage::String& text,
                const visage::Font& font, int index, bool hovered, bool marked, float width,
                float rowHeight, float u);
// Strokes the icon into the square (x, y, size, size).
void drawIcon(visage::Canvas& canvas, Icon icon, float x, float y, float size,
              visage::Color colour);

// The x of centredLabel's text for a text width tw: round(x + (width - tw) / 2), halves away
// from zero.
float centredLabelX(float x, float width, float textWidth) noexcept;

} // namespace trovane
