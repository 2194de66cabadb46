/*
 * Implements the canvas's state and its shape and text drawing. Each call turns logical
 * coordinates into native target pixels through the current translation and dpi scale (nx/ny),
 * trims them to the current clip, and hands the pixel work to the shapes rasterizers or the blend
 * helpers. beginDraw resets the state before each frame. saveState/restoreState copy the whole
 * state, clip and colour included. Text lays glyphs from a font face's atlas pages along one line
 * and blends their coverage row by row.
 */
#include "visage/graphics/canvas.h"

#include <algorithm>
#include <cmath>

#include "visage/graphics/blend.h"
#include "visage/graphics/font_face.h"
#include "visage/graphics/shapes.h"

namespace visage {

void Canvas::setTarget(const PixelView& target, float dpiScale) {
    target_ = target;
    dpi_ = dpiScale > 0.0f ? dpiScale : 1.0f;
    // Once setNativeSize has been called, later targets (for example a frame's own smaller buffer)
    // no longer change what width()/height() report.
    if (!nativeSizeSet_) {
        nativeWidth_ = target.width;
        nativeHeight_ = target.height;
    }
    beginDraw();
}

void Canvas::setDpiScale(float dpiScale) {
    dpi_ = dpiScale > 0.0f ? dpiScale : 1.0f;
}

void Canvas::setNativeSize(int width, int height) {
    nativeWidth_ = width;
    nativeHeight_ = height;
    nativeSizeSet_ = true;
}

void Canvas::beginDraw(float nativeOriginX, float nativeOriginY, const IRect& nativeClip) {
    stack_.clear();
    // The colour resets to fully transparent, so paints() stays false and nothing is drawn until
    // setColor.
    state_ = State{};
    state_.offsetX = nativeOriginX;
    state_.offsetY = nativeOriginY;
    // Clipping to the target's bounds here, and only narrowing afterwards, keeps every row(y) + x
    // used below inside the target.
    state_.clip = nativeClip.intersection(target_.bounds());
}

void Canvas::beginDraw() {
    beginDraw(0.0f, 0.0f, target_.bounds());
}

void Canvas::setColor(const Color& color) {
    state_.color = color;
    state_.premultiplied = color.toPremultipliedARGB();
}

void Canvas::saveState() {
    stack_.push_back(state_);
}

void Canvas::restoreState() {
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

void Canvas::setPosition(float x, float y) {
    // The dpi scale at call time applies: setPosition(10, 4) at scale 2 moves the origin by 20, 8
    // native px.
    state_.offsetX += x * dpi_;
    state_.offsetY += y * dpi_;
}

} // namespace visage

namespace visage {
namespace {

bool finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The native pixels spanned by [l, r) x [t, b), with coordinates kept well inside int.
IRect pixelsSpanned(float l, float t, float r, float b) {
    // Clamping to ±1e8 before the cast keeps the float-to-int conversion defined and x1 - x0
    // within int. For example, l = 2.3 and r = 5.1 give floor 2 and ceil 6: pixels 2..5, width 4.
    constexpr float kFar = 1e8f;
    int x0 = static_cast<int>(std::floor(std::clamp(l, -kFar, kFar)));
    int y0 = static_cast<int>(std::floor(std::clamp(t, -kFar, kFar)));
    int x1 = static_cast<int>(std::ceil(std::clamp(r, -kFar, kFar)));
    int y1 = static_cast<int>(std::ceil(std::clamp(b, -kFar, kFar)));
    return {x0, y0, x1 - x0, y1 - y0};
}

shapes::Target targetOf(const PixelView& view, const IRect& clip, uint32_t color) {
    return {view, clip, color};
}

} // namespace

float Canvas::value(const Dimension& d) const {
    // The Dimension is computed in native px against the clip's native size, then divided by the
    // scale to answer logical px.
    return d.compute(dpi_, static_cast<float>(state_.clip.width),
                     static_cast<float>(state_.clip.height)) /
           dpi_;
}

void Canvas::setClipRect(float x, float y, float width, float height) {
    // A non-finite rectangle empties the clip but keeps its corner, so drawing stops until
    // restoreState or beginDraw rather than running on NaN bounds.
    if (!finite(nx(x), ny(y), width, height)) {
        state_.clip = {state_.clip.x, state_.clip.y, 0, 0};
        return;
    }
    // Intersection only narrows, so no later call can widen the clip again; saveState/restoreState
    // bring a wider one back.
    state_.clip =
        state_.clip.intersection(pixelsSpanned(nx(x), ny(y), nx(x + width), ny(y + height)));
}

bool Canvas::paints() const {
    // Calls that paint in the current colour return at once when it is fully transparent or
    // nothing is left of the clip.
    return state_.premultiplied != 0 && !state_.clip.isEmpty();
}

void Canvas::fill() {
    if (!paints()) return;
    const IRect& c = state_.clip;
    // Covers the whole clip at full coverage, whatever the translation.
    for (int y = c.y; y < c.bottom(); ++y)
        blendSpan(target_.row(y) + c.x, c.width, state_.premultiplied);
}

void Canvas::fill(float x, float y, float width, float height) {
    rectangle(x, y, width, height);
}

void Canvas::rectangle(float x, float y, float width, float height) {
    // Writing !(width > 0) also rejects NaN sizes, which width <= 0 would let through.
    if (!paints() || !(width > 0.0f) || !(height > 0.0f)) return;
    shapes::rectangle(targetOf(target_, state_.clip, state_.premultiplied), nx(x), ny(y),
                      nx(x + width), ny(y + height));
}

void Canvas::roundedRectangle(float x, float y, float width, float height, float radius) {
    if (!paints() || !(width > 0.0f) || !(height > 0.0f)) return;
    // The shapes take a centre and half-extents in native px. For example, width 20 at x 0 with
    // scale 2 gives hx 20 and centre nx(0) + 20.
    float hx = 0.5f * width * dpi_, hy = 0.5f * height * dpi_;
    shapes::roundedRectangle(targetOf(target_, state_.clip, state_.premultiplied), nx(x) + hx,
                             ny(y) + hy, hx, hy, std::max(radius * dpi_, 1.0f));
}

void Canvas::circle(float x, float y, float diameter) {
    if (!paints() || !(diameter > 0.0f)) return;
    float r = 0.5f * diameter * dpi_;
    // A circle is a rounded rectangle whose corner radius equals its half-size.
    shapes::roundedRectangle(targetOf(target_, state_.clip, state_.premultiplied), nx(x) + r,
                             ny(y) + r, r, r, r);
}

void Canvas::ring(float x, float y, float diameter, float thickness) {
    if (!paints() || !(diameter > 0.0f) || !(thickness > 0.0f)) return;
    float r = 0.5f * diameter * dpi_;
    shapes::roundedRectangleBand(targetOf(target_, state_.clip, state_.premultiplied), nx(x) + r,
                                 ny(y) + r, r, r, r, thickness * dpi_);
}

void Canvas::segment(float ax, float ay, float bx, float by, float thickness, bool rounded) {
    if (!paints() || !(thickness > 0.0f)) return;
    // The shapes rasterizer takes the half-width, so thickness 4 at scale 1.5 becomes 3 native px
    // on each side of the line.
    shapes::segment(targetOf(target_, state_.clip, state_.premultiplied), nx(ax), ny(ay), nx(bx),
                    ny(by), 0.5f * thickness * dpi_, rounded);
}

void Canvas::rectangleBorder(float x, float y, float width, float height, float thickness) {
    if (!paints() || !(width > 0.0f) || !(height > 0.0f) || !(thickness > 0.0f)) return;
    float x0 = nx(x), y0 = ny(y), x1 = nx(x + width), y1 = ny(y + height);
    float t = thickness * dpi_;
    // The outline is the band between the outer rectangle and an inner one inset by t on every
    // side.
    shapes::rectangleFrame(targetOf(target_, state_.clip, state_.premultiplied), x0, y0, x1, y1,
                           x0 + t, y0 + t, x1 - t, y1 - t);
}

void Canvas::roundedRectangleBorder(float x, float y, float width, float height, float radius,
                                    float thickness) {
    if (!paints() || !(width > 0.0f) || !(height > 0.0f) || !(thickness > 0.0f)) return;
    float hx = 0.5f * width * dpi_, hy = 0.5f * height * dpi_;
    shapes::roundedRectangleBand(targetOf(target_, state_.clip, state_.premultiplied), nx(x) + hx,
                                 ny(y) + hy, hx, hy, std::max(radius * dpi_, 1.0f),
                                 thickness * dpi_);
}

void Canvas::roundedRectangleShadow(float x, float y, float width, float height, float radius,
                                    float spread) {
    // Width and height may be zero, which still leaves a soft spot of the spread's size.
    if (!paints() || !(width >= 0.0f) || !(height >= 0.0f)) return;
    float s = std::max(spread * dpi_, 1.0f);
    // For example, width 100, spread 10 and scale 1 give s 10, hx 55 and corner radius + 5; the
    // centre stays at the middle of the given rectangle.
    float hx = 0.5f * width * dpi_ + 0.5f * s, hy = 0.5f * height * dpi_ + 0.5f * s;
    float r = std::max(radius * dpi_, 0.0f) + 0.5f * s;
    shapes::featheredRoundedRectangle(targetOf(target_, state_.clip, state_.premultiplied),
                                      nx(x) + 0.5f * width * dpi_, ny(y) + 0.5f * height * dpi_, hx,
                                      hy, r, s);
}

void Canvas::text(const String& text, const Font& font, int justification, float x, float y,
                  float width, float height) {
    if (text.isEmpty() || !paints() || !font.isValid()) return;
    // A font at another scale is swapped for one at the canvas's scale, so every glyph metric
    // below is native px.
    Font f = font.dpiScale() == dpi_ ? font : font.withDpiScale(dpi_);
    FontFace* face = f.face().get();
    if (face == nullptr) return;

    float bx = nx(x), by = ny(y), bw = width * dpi_, bh = height * dpi_;
    // Origins beyond 1e7 px are refused, which keeps the later lround of pen and baseline well
    // within int.
    if (!finite(bx, by, bw, bh) || std::fabs(bx) > 1e7f || std::fabs(by) > 1e7f) return;
    IRect clip = state_.clip.intersection(pixelsSpanned(bx, by, bx + bw, by + bh));
    if (clip.isEmpty()) return;

    // Held across all face access below: measuring, glyph lookup and reading atlas pages.
    std::lock_guard<std::mutex> lock(fontMutex());
    const char32_t* chars = text.c_str();
    const int length = static_cast<int>(text.length());
    int stringWidth = 0;
    // The summed advances give the string width that right and centred placement need.
    for (int i = 0; i < length; ++i) stringWidth += face->advance(chars[i]);

    float penX;
    // Left takes precedence if both horizontal flags are set, and neither centres. For example, a
    // box 100 wide and a string 40 wide put a centred pen at bx + 30.
    if (justification & Font::kLeft)
        penX = bx;
    else if (justification & Font::kRight)
        penX = bx + bw - stringWidth;
    else
        penX = bx + 0.5f * (bw - stringWidth);
    float baseline;
    const int cap = face->capitalHeight();
    // Bottom puts the baseline on the box's bottom edge. Otherwise the capital height is centred:
    // bh 20 and cap 10 give baseline by + 15.
    if (justification & Font::kTop)
        baseline = by + std::floor(0.5f * (cap + face->lineHeight()));
    else if (justification & Font::kBottom)
        baseline = by + bh;
    else
        baseline = by + std::floor(0.5f * (bh + cap));

    int pen = static_cast<int>(std::lround(penX));
    const int base = static_cast<int>(std::lround(baseline));
    const uint32_t color = state_.premultiplied;
    const int side = face->pageSide();
    for (int i = 0; i < length; ++i) {
        char32_t c = chars[i];
        // Line breaks and variation selectors are skipped without advancing the pen, so the text
        // stays on one line.
        if (c == U'\n' || c == U'\r' || FontFace::isVariationSelector(c)) continue;
        const FontFace::Glyph& g = face->glyph(c);
        // Blank glyphs (width 0) and glyphs starting at or past the clip's right edge draw nothing
        // but still advance.
        if (g.width > 0 && pen < clip.right()) {
            IRect box{pen + g.left, base + g.top, g.width, g.height};
            IRect area = box.intersection(clip);
            if (!area.isEmpty()) {
                const uint8_t* atlas = face->pagePixels(g.page);
                for (int yy = area.y; yy < area.bottom(); ++yy) {
                    // The atlas row is the glyph's atlasY plus this row's offset within the glyph
                    // box, times the page side. The column skips whatever the clip cut off on the
                    // left.
                    const uint8_t* src = atlas + static_cast<size_t>(g.atlasY + yy - box.y) * side +
                                         g.atlasX + (area.x - box.x);
                    blendCoverageRow(target_.row(yy) + area.x, src, area.width, color);
                }
            }
        }
        // The pen advances even for glyphs that were clipped, so later glyphs keep their places.
        pen += g.advance;
    }
}

} // namespace visage
