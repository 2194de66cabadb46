/*
 * Shared drawing helpers for the editor's painters. They turn theme colours into canvas colours
 * and looks into fills, and they keep corner radii to at least a device pixel. They also lay out
 * text, group boxes, icons and popover cards from the units the caller passes. Most helpers set
 * the canvas colour they need before drawing, but boldText and centredLabel draw in the colour
 * already set. Fonts are built from the embedded font bytes.
 */
#include "editor/drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "editor/param_view.h"
#include "resources/resources.h"

namespace trovane {

visage::Color toColor(Rgba colour) noexcept {
    // Alpha comes first, from the colour's own channel; the last argument is the HDR multiplier.
    return visage::Color(colour.a, colour.r, colour.g, colour.b, 1.0f);
}

Rgba faceColour(const Theme& theme, Face face, uint32_t lit) noexcept {
    switch (face) {
    case Face::Normal:
        return tint(theme, theme.face, 0.08f);
    case Face::Hover:
        return tint(theme, theme.face, 0.15f);
    case Face::Pressed:
        return insetColour(theme);
    case Face::Lit:
        return Rgba::fromArgb(lit);
    case Face::Disabled:
        return tint(theme, theme.face, 0.04f);
    }
    // Reached only for a value outside the enum, which gets the Normal fill.
    return tint(theme, theme.face, 0.08f);
}

visage::Font interFont(float size) {
    return visage::Font(size, resources::kInter, resources::kInterSize);
}

visage::Font monoFont(float size) {
    return visage::Font(size, resources::kMartianMono, resources::kMartianMonoSize);
}

float cornerRadius(const visage::Canvas& canvas, float radius) noexcept {
    // A canvas that reports no positive dpi is treated as dpi 1.
    float scale = canvas.dpiScale() > 0.0f ? canvas.dpiScale() : 1.0f;
    // Example: radius 0.2 at dpi 2 is 0.4 device px, raised to 1 and returned as 0.5 logical px.
    return std::max(radius * scale, 1.0f) / scale;
}

void controlFace(visage::Canvas& canvas, const Theme& theme, float x, float y, float width,
                 float height, float radius, Face face, uint32_t colour) {
    canvas.setColor(toColor(faceColour(theme, face, colour)));
    canvas.roundedRectangle(x, y, width, height, cornerRadius(canvas, radius));
}

void insetFace(visage::Canvas& canvas, const Theme& theme, float x, float y, float width,
               float height, float radius) {
    canvas.setColor(toColor(insetColour(theme)));
    canvas.roundedRectangle(x, y, width, height, cornerRadius(canvas, radius));
}

void boldText(visage::Canvas& canvas, const char* text, const visage::Font& font,
              visage::Font::Justification justification, float x, float y, float width,
              float height, float unit) {
    if (text == nullptr || text[0] == '\0') return;
    canvas.text(text, font, justification, x, y, width, height);
    canvas.text(text, font, justification, x + 0.55f * unit, y, width, height);
}

float centredLabelX(float x, float width, float textWidth) noexcept {
    // Example: x 10, width 50 and text width 23 give 23.5, which rounds to 24.
    return std::round(x + (width - textWidth) / 2.0f);
}

void centredLabel(visage::Canvas& canvas, const char* text, const visage::Font& font, float x,
                  float y, float width, float height) {
    if (text == nullptr || text[0] == '\0') return;
    // Measured byte by byte, without decoding UTF-8: the captions are ASCII.
    std::u32string widened;
    for (const char* c = text; *c != '\0'; ++c)
        widened.push_back(static_cast<char32_t>(static_cast<unsigned char>(*c)));
    // The font measures in native px; dividing by its dpi, or by 1 when it reports 0, gives
    // logical px for centring.
    float dpi = font.dpiScale() != 0.0f ? font.dpiScale() : 1.0f;
    float tw = font.nativeStringWidth(widened.c_str(), static_cast<int>(widened.size())) / dpi;
    float x0 = centredLabelX(x, width, tw);
    // The text is drawn left-justified at the computed x, in a box 2 px wider than the measured
    // text.
    canvas.text(text, font, visage::Font::kLeft, x0, y, tw + 2.0f, height);
}

void drawRack(visage::Canvas& canvas, const Theme& theme, const std::function<float(float)>& scale,
              const visage::Font& font, float topA, float topB, float boxHeight,
              const RackRegion* rowA, int countA, const RackRegion* rowB, int countB) {
    Rgba header = tint(theme, theme.face, 0.04f);
    Rgba labelColour = tint(theme, theme.dimText, 0.38f);
    auto drawRow = [&](const RackRegion* row, int count, float top) {
        if (row == nullptr) return;
        for (int i = 0; i < count; ++i) {
            const RackRegion& region = row[i];
            // The inner edges of neighbouring boxes pull in by 3 units each, which leaves a 6-unit
            // gap; a row's outer edges stay on the region.
            float left = i > 0 ? region.x + 3.0f : region.x;
            float right = i < count - 1 ? region.x + region.width - 3.0f : region.x + region.width;
            float bw = right - left;
            float radius = cornerRadius(canvas, scale(6.0f));
            // The whole box is first filled in the header tint. The face colour then covers it
            // from 20 units down, and a 12-unit rounded strip in the face colour rounds the bottom
            // corners, so only the top band keeps the header tint.
            canvas.setColor(toColor(header));
            canvas.roundedRectangle(scale(left), scale(top), scale(bw), scale(boxHeight), radius);
            canvas.setColor(toColor(theme.face));
            canvas.fill(scale(left), scale(top + 20.0f), scale(bw), scale(boxHeight - 26.0f));
            canvas.roundedRectangle(scale(left), scale(top + boxHeight - 12.0f), scale(bw),
                                    scale(12.0f), radius);
            Text32 label = caption(region.label);
            // A box with an empty caption is still drawn, only without a label.
            if (label[0] == '\0') continue;
            canvas.setColor(toColor(labelColour));
            canvas.text(label.data(), font, visage::Font::kLeft, scale(left + 10.0f),
                        scale(top + 3.0f), scale(bw - 16.0f), scale(14.0f));
        }
    };
    drawRow(rowA, countA, topA);
    drawRow(rowB, countB, topB);
}

void drawIcon(visage::Canvas& canvas, Icon icon, float x, float y, float size,
              visage::Color colour) {
    canvas.setColor(colour);
    const float s = size;
    const float cx = x + 0.5f * s;
    const float cy = y + 0.5f * s;
    // Strokes are 7.5% of the icon size, never thinner than 1 px.
    const float w = std::max(0.075f * s, 1.0f);
    switch (icon) {
    case Icon::Previous:
    case Icon::Next: {
        // The sign of d makes the chevron's tip point left for Previous and right for Next.
        float d = icon == Icon::Previous ? -0.11f * s : 0.11f * s;
        canvas.segment(cx - d, cy - 0.19f * s, cx + d, cy, w, true);
        canvas.segment(cx + d, cy, cx - d, cy + 0.19f * s, w, true);
        break;
    }
    case Icon::Undo:
    case Icon::Redo: {
        // m mirrors the arrow horizontally: -1 for Undo, 1 for Redo.
        float m = icon == Icon::Undo ? -1.0f : 1.0f;
        float r = 0.27f * s;
        float acy = cy + 0.06f * s;
        constexpr float pi = std::numbers::pi_v<float>;
        auto point = [&](int k, float& px, float& py) {
            // Ten segments step the angle by 0.085 pi from 0.15 pi to exactly pi, an arc over the
            // top of a circle centred slightly below the icon's middle.
            float a = 0.15f * pi + static_cast<float>(k) * 0.085f * pi;
            px = cx - m * r * std::cos(a);
            py = acy - r * std::sin(a);
        };
        for (int k = 1; k <= 10; ++k) {
            float ax, ay, bx, by;
            point(k - 1, ax, ay);
            point(k, bx, by);
            canvas.segment(ax, ay, bx, by, w, true);
        }
        // The arrowhead's two strokes start just below the arc's first end (angle 0.15 pi), at
        // 0.95 r from the centre, and point along m.
        float hx = cx - 0.95f * m * r;
        float hy = acy - 0.15f * r;
        canvas.segment(hx, hy, hx + 0.17f * m * s, hy - 0.02f * s, w, true);
        canvas.segment(hx, hy, hx + 0.04f * m * s, hy - 0.18f * s, w, true);
        break;
    }
    }
}

void popoverCard(visage::Canvas& canvas, const Theme& theme, float width, float height, float u) {
    const float radius = cornerRadius(canvas, 4.0f * u);
    // The shadow is darker behind a dark theme, at alpha 0.5 against 0.18 for a light one.
    canvas.setColor(toColor(kOpaqueBlack.withAlpha(isLight(theme) ? 0.18f : 0.5f)));
    // The shadow is offset 3u downward, so it shows mainly below the card.
    canvas.roundedRectangleShadow(0.0f, 3.0f * u, width, height, 4.0f * u, 12.0f * u);
    canvas.setColor(toColor(tint(theme, theme.face, 0.14f)));
    canvas.roundedRectangle(0.0f, 0.0f, width, height, radius);
    canvas.setColor(toColor(tint(theme, theme.line, 0.34f)));
    canvas.roundedRectangleBorder(0.0f, 0.0f, width, height, radius, u);
}

void popoverRow(visage::Canvas& canvas, const Theme& theme, const visage::String& text,
                const visage::Font& font, int index, bool hovered, bool marked, float width,
                float rowHeight, float u) {
    // Rows start below a one-pixel top margin: index 2 with rowHeight 20 starts at y 41.
    const float y = 1.0f + static_cast<float>(index) * rowHeight;
    if (hovered || marked) {
        canvas.setColor(toColor(tint(theme, theme.face, hovered ? 0.3f : 0.22f)));
        // The highlight is inset 2u on each side of the card.
        canvas.roundedRectangle(2.0f * u, y, width - 4.0f * u, rowHeight,
                                cornerRadius(canvas, 3.0f * u));
    }
    // A marked row takes precedence over a hovered one; a plain row's text is mixed 12% toward
    // black.
    const Rgba colour = marked    ? Rgba::fromArgb(theme.accent)
                        : hovered ? Rgba::fromArgb(theme.text)
                                  : Rgba::fromArgb(theme.text).mixedToward(kOpaqueBlack, 0.12f);
    canvas.setColor(toColor(colour));
    // The 16u-tall text box is centred vertically on the row.
    canvas.text(text, font, visage::Font::kLeft, 10.0f * u, y + rowHeight / 2.0f - 8.0f * u,
                width - 14.0f * u, 16.0f * u);
}

} // namespace trovane
