/*
 * Keeps a pixel copy of the wheel bay so that a later paint can paste it in place of redrawing
 * those layers. capture fills the buffer from the canvas target only while the recorded theme,
 * size and dpi do not match. restore pastes it back only when they still match, the canvas offset
 * is whole and the clip lies inside the bay. Both place the bay in native pixels through bayArea
 * and wholeOffset.
 */
#include "editor/bay_layer.h"

#include <cmath>

#include "editor/panel_parts.h"
#include "shared/design_size.h"

namespace trovane {
namespace {

// The bay's face below the header shift, in native px of the frame, rounded out to whole
// pixels.
visage::IRect bayArea(float width, float dpi) {
    const float s = width / static_cast<float>(kDesignWidth);
    constexpr PartBox b = kBayBox;
    // Left and top round down and right and bottom round up, so partly covered pixels are kept:
    // edges at 10.4 and 20.2 px give left 10, right 21, width 11.
    const int left = static_cast<int>(std::floor(b.x * s * dpi));
    const int top = static_cast<int>(std::floor((b.y + kHeaderShift) * s * dpi));
    const int right = static_cast<int>(std::ceil((b.x + b.width) * s * dpi));
    const int bottom = static_cast<int>(std::ceil((b.y + kHeaderShift + b.height) * s * dpi));
    return {left, top, right - left, bottom - top};
}

// The canvas's translation as whole native px, or false when it is not whole: the layer is
// copied pixel for pixel.
bool wholeOffset(const visage::Canvas& canvas, int& x, int& y) {
    const float ox = canvas.nativeOffsetX();
    const float oy = canvas.nativeOffsetY();
    // Offsets beyond a million px are refused as well, which keeps the int casts below in range.
    if (ox != std::floor(ox) || oy != std::floor(oy) || std::fabs(ox) > 1e6f ||
        std::fabs(oy) > 1e6f)
        return false;
    x = static_cast<int>(ox);
    y = static_cast<int>(oy);
    return true;
}

bool contains(const visage::IRect& outer, const visage::IRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

} // namespace

bool BayLayer::fits(const visage::Canvas& canvas, const PanelPicture& p) const {
    return valid && theme == p.theme && width == p.width && height == p.height &&
           dpi == canvas.dpiScale();
}

bool BayLayer::restore(visage::Canvas& canvas, const PanelPicture& p) const {
    int ox = 0, oy = 0;
    if (!fits(canvas, p) || !wholeOffset(canvas, ox, oy)) return false;
    const visage::IRect& clip = canvas.clipRect();
    // An empty clip has nothing to paint, so it counts as restored.
    if (clip.isEmpty()) return true;
    const visage::IRect placed{area.x + ox, area.y + oy, area.width, area.height};
    // The clip must fall wholly inside the copied bay; otherwise the caller gets false and paints
    // the layers itself.
    if (!contains(placed, clip)) return false;
    visage::copyPixels(canvas.target(), placed.x, placed.y, pixels.view(), clip);
    return true;
}

void BayLayer::capture(const visage::Canvas& canvas, const PanelPicture& p) {
    int ox = 0, oy = 0;
    // A layer that still fits is not taken again; a new theme, size or dpi makes fits false and
    // lets this capture replace it.
    if (fits(canvas, p) || !wholeOffset(canvas, ox, oy)) return;
    const visage::IRect local = bayArea(p.width, canvas.dpiScale());
    const visage::IRect placed{local.x + ox, local.y + oy, local.width, local.height};
    // The whole bay must lie within the clip, so the buffer never holds pixels that this paint
    // left undrawn.
    if (local.isEmpty() || !contains(canvas.clipRect(), placed)) return;
    pixels.resize(local.width, local.height);
    visage::copyPixels(pixels.view(), -placed.x, -placed.y, canvas.target(), pixels.bounds());
    // The key fields are recorded only after the copy, and valid is set last.
    area = local;
    theme = p.theme;
    width = p.width;
    height = p.height;
    dpi = canvas.dpiScale();
    valid = true;
}

} // namespace trovane
