/*
 * Draws parsed SVG documents. Each shape's path is mapped from the view box into the target's
 * native px and flattened into polygon contours. Fills rasterize those contours with the shape's
 * even-odd or nonzero rule. Strokes are widened by strokeContours into the same rasterizer and
 * filled nonzero. Coverage is then blended source-over within the clip. One flattener and one
 * rasterizer are reused across shapes and calls, and each is cleared or restarted per shape.
 */
#include <algorithm>
#include <cmath>

#include "visage/graphics/blend.h"
#include "visage/graphics/canvas.h"
#include "visage/graphics/path_raster.h"
#include "visage/graphics/svg_document.h"

namespace visage {
namespace {

// Flattening error allowed, native px.
constexpr float kTolerance = 0.2f;

struct Scratch {
    PathFlattener paths;
    CoverageRasterizer raster;
};

// Reused between pictures. On Windows a thread_local object with a destructor pins the plug-in
// library in memory until the host's thread ends, so it could never be unloaded: there one
// serves, as drawing runs on the UI thread only.
Scratch& scratch() {
#if defined(_WIN32)
    static Scratch s;
#else
    static thread_local Scratch s;
#endif
    return s;
}

uint32_t paintColor(const SvgPaint& paint, bool ownColors, const Color& current) {
    // Without ownColors every paint takes the canvas colour; with them, only currentColor does.
    // Opacity multiplies the alpha: alpha 0.8 with opacity 0.5 gives 0.4.
    Color c = (!ownColors || paint.kind == SvgPaint::CurrentColor) ? current : Color(paint.argb);
    return c.withAlpha(c.alpha() * paint.opacity).toPremultipliedARGB();
}

// Pixels a shape can touch: its points' bounds grown by margin, within the clip.
IRect areaOf(const PathFlattener& paths, float margin, const IRect& clip) {
    float x0, y0, x1, y1;
    // A path with no points gives an empty area, which skips painting it.
    if (!paths.bounds(x0, y0, x1, y1)) return {};
    x0 = std::max(x0 - margin, static_cast<float>(clip.x));
    y0 = std::max(y0 - margin, static_cast<float>(clip.y));
    x1 = std::min(x1 + margin, static_cast<float>(clip.right()));
    y1 = std::min(y1 + margin, static_cast<float>(clip.bottom()));
    // Also false when a bound is NaN.
    if (!(x1 > x0) || !(y1 > y0)) return {};
    int l = static_cast<int>(std::floor(x0)), t = static_cast<int>(std::floor(y0));
    // Rounding out to whole pixels: bounds 3.4..7.2 with margin 1 grow to 2.4..8.2, giving pixels
    // 2..8 (width 7).
    return IRect{l, t, static_cast<int>(std::ceil(x1)) - l, static_cast<int>(std::ceil(y1)) - t}
        .intersection(clip);
}

void paint(const PixelView& target, CoverageRasterizer& raster, bool evenOdd, uint32_t color) {
    // Coverage that rounds to 0 leaves the pixel untouched, so areas just outside a shape are not
    // rewritten.
    raster.resolve(evenOdd, [&](int y, int x0, const float* coverage, int width) {
        uint32_t* row = target.row(y) + x0;
        for (int i = 0; i < width; ++i) {
            uint32_t c = coverageOf(coverage[i]);
            if (c) blendPixel(row[i], color, c);
        }
    });
}

} // namespace

void Canvas::svg(const unsigned char* data, int size, float x, float y, float width, float height) {
    if (!paints()) return;
    Svg image(data, size);
    if (image.isValid()) drawSvg(*image.document(), false, x, y, width, height);
}

void Canvas::svg(const Svg& image, float x, float y, float width, float height) {
    // The document's own colours don't depend on the canvas colour, so only the clip is checked,
    // not paints().
    if (image.isValid() && !state_.clip.isEmpty())
        drawSvg(*image.document(), true, x, y, width, height);
}

void Canvas::drawSvg(const SvgDocument& doc, bool ownColors, float x, float y, float width,
                     float height) {
    if (!(width > 0.0f) || !(height > 0.0f) || doc.viewWidth <= 0.0f || doc.viewHeight <= 0.0f)
        return;
    // View box into the box: aspect kept, centred.
    float bx = nx(x), by = ny(y), bw = width * dpi_, bh = height * dpi_;
    // The smaller scale wins so the whole view box fits. For example, a 24x24 view box in a 48x32
    // native box gives scale 32/24, a 32 px square and tx = bx + 8 - viewX * scale.
    float scale = std::min(bw / doc.viewWidth, bh / doc.viewHeight);
    float tx = bx + 0.5f * (bw - doc.viewWidth * scale) - doc.viewX * scale;
    float ty = by + 0.5f * (bh - doc.viewHeight * scale) - doc.viewY * scale;
    const float tolerance = kTolerance;

    Scratch& s = scratch();
    for (const SvgShape& shape : doc.shapes) {
        // The path is rebuilt for each shape and used first for the fill and then for the stroke.
        s.paths.clear();
        for (const SvgPathCommand& c : shape.path) {
            switch (c.type) {
            case SvgPathCommand::Move:
                s.paths.moveTo(tx + c.x * scale, ty + c.y * scale);
                break;
            case SvgPathCommand::Line:
                s.paths.lineTo(tx + c.x * scale, ty + c.y * scale);
                break;
            case SvgPathCommand::Cubic:
                s.paths.cubicTo(tx + c.x1 * scale, ty + c.y1 * scale, tx + c.x2 * scale,
                                ty + c.y2 * scale, tx + c.x * scale, ty + c.y * scale, tolerance);
                break;
            case SvgPathCommand::Close:
                s.paths.close();
                break;
            }
        }
        if (shape.fill.kind != SvgPaint::None) {
            uint32_t color = paintColor(shape.fill, ownColors, state_.color);
            IRect area = areaOf(s.paths, 1.0f, state_.clip);
            // A fill that ends fully transparent after opacity is skipped.
            if (color && !area.isEmpty()) {
                s.raster.begin(area);
                for (int i = 0; i < s.paths.contourCount(); ++i) {
                    int count;
                    const float* xy = s.paths.contour(i, count);
                    for (int k = 0; k < count; ++k) {
                        // Joining the last point back to the first closes every contour, as
                        // filling needs, whether or not the path had a Close.
                        int j = (k + 1) % count;
                        s.raster.addLine(xy[2 * k], xy[2 * k + 1], xy[2 * j], xy[2 * j + 1]);
                    }
                }
                paint(target_, s.raster, shape.evenOdd, color);
            }
        }
        if (shape.stroke.kind != SvgPaint::None) {
            uint32_t color = paintColor(shape.stroke, ownColors, state_.color);
            float hw = 0.5f * shape.strokeWidth * scale;
            // Joins can reach as far as hw times the miter limit beyond the points, with at least
            // 1.5 hw allowed, plus one pixel for anti-aliasing. For example, stroke width 2, scale
            // 3 and miter limit 4 give hw 3 and margin 13.
            float margin = hw * std::max(shape.miterLimit, 1.5f) + 1.0f;
            IRect area = areaOf(s.paths, margin, state_.clip);
            if (color && !area.isEmpty()) {
                s.raster.begin(area);
                strokeContours(s.paths, hw, static_cast<LineCap>(shape.cap),
                               static_cast<LineJoin>(shape.join), shape.miterLimit, s.raster);
                // Strokes are always filled nonzero, so places where the widened outline overlaps
                // itself stay covered instead of cancelling out.
                paint(target_, s.raster, false, color);
            }
        }
    }
}

} // namespace visage
