/*
 * Draws the three modal partials of the current material as bars on a log-frequency axis, and
 * repaints only when what they show changes. partials() turns the parameters into axis positions
 * and gains. lookNow() bundles those with the theme and size into a Look. findStaleArea() compares
 * that Look with the one stored by the last draw(), and draw() paints from a single Look and then
 * stores it.
 */
#include "editor/widgets/partial_view.h"

#include <algorithm>
#include <cmath>

#include "editor/drawing.h"
#include "engine/card_laws.h"
#include "engine/materials.h"
#include "params/numbers.h"

namespace trovane {

PartialView::PartialView(Params& p) : params(&p) {}

std::array<PartialView::Partial, 3> PartialView::partials(const Params& p) {
    // The material index is truncated into 0..4, so any parameter value selects one of the specs.
    const MaterialSpec& material = kMaterialSpecs[truncClamped(p.values[kMaterial], 0, 4)];
    const int modes = truncClamped(p.values[kModes], INT32_MIN, INT32_MAX);

    const std::array<double, 3> gains =
        strikeGains(strikeWeights(p.values[kStrikePos]), material.gain, modes);

    std::array<Partial, 3> out{};
    for (int m = 0; m < 3; ++m) {
        // A ratio below 1 is raised to 1, so the octave count is never negative; ratio 4 gives 2
        // octaves and axis 0.4, and ratio 32 or more gives axis 1.
        const double octaves =
            std::log2(std::max(1.0, stretchedRatio(material.ratio[m], p.values[kStretch])));
        out[static_cast<size_t>(m)].axis = static_cast<float>(std::clamp(octaves / 5.0, 0.0, 1.0));
        out[static_cast<size_t>(m)].gain = gains[static_cast<size_t>(m)];
    }
    return out;
}

// Exact comparison, so any change in a partial, the theme pointer or the size counts as different.
bool PartialView::Look::operator==(const Look& o) const {
    for (size_t m = 0; m < partials.size(); ++m)
        if (partials[m].axis != o.partials[m].axis || partials[m].gain != o.partials[m].gain)
            return false;
    return theme == o.theme && width == o.width && height == o.height;
}

PartialView::Look PartialView::lookNow() const {
    return {&themeOf(*params), partials(*params), width(), height()};
}

void PartialView::findStaleArea(visage::StaleArea& area) {
    if (!(lookNow() == shown)) area.addAll();
}

void PartialView::draw(visage::Canvas& canvas) {
    // One read of the parameters for the whole paint: the host may change them meanwhile.
    const Look look = lookNow();
    const Theme& theme = *look.theme;
    const float w = width();
    const float h = height();
    // u is one unit of a design 120 units tall; the axis runs from 14u to w - 14u on a baseline at
    // h - 16u.
    const float u = h / 120.0f;

    insetFace(canvas, theme, 0.0f, 0.0f, w, h, 3.0f * u);
    canvas.setColor(toColor(theme.line));
    canvas.fill(14.0f * u, h - 16.0f * u, w - 28.0f * u, u);

    const auto& modes = look.partials;
    for (size_t m = 0; m < modes.size(); ++m) {
        const float x = 14.0f * u + modes[m].axis * (w - 28.0f * u);
        const float bar = static_cast<float>(modes[m].gain) * (h - 42.0f * u);
        // Bars under half a pixel become a short stub on the baseline, so a silent mode still
        // shows its place; mode 0 uses the hot colour.
        if (bar > 0.5f) {
            canvas.setColor(toColor(m == 0 ? theme.hot : theme.accent));
            canvas.fill(x - 1.5f * u, h - 16.0f * u - bar, 3.0f * u, bar);
        } else {
            canvas.setColor(toColor(theme.line));
            canvas.fill(x - 1.5f * u, h - 18.0f * u, 3.0f * u, 2.0f * u);
        }
    }

    canvas.setColor(toColor(theme.dimText));
    canvas.text("f", monoFont(7.5f * u), visage::Font::kCenter, 4.0f * u, h - 13.0f * u, 20.0f * u,
                9.0f * u);
    canvas.text("32f", monoFont(7.5f * u), visage::Font::kCenter, w - 28.0f * u, h - 13.0f * u,
                28.0f * u, 9.0f * u);
    // Keeping the painted Look lets findStaleArea skip repaints until it differs, while redraw()
    // keeps that check coming.
    shown = look;
    redraw();
}

} // namespace trovane
