#pragma once

#include <cmath>
#include <vector>

#include "visage/graphics/pixel_buffer.h"

namespace visage {

// Anti-aliased coverage of polygons by signed area accumulation: every edge adds its signed
// area to the cells it crosses, and a running sum along each row gives the winding-weighted
// coverage. Overlapping contours of the same direction add up (clamped to 1), opposite ones
// cancel, which is the non-zero rule up to the antialiased edges.
class CoverageRasterizer {
public:
    // area: the native pixels that may be painted (already clipped).
    void begin(const IRect& area);
    const IRect& area() const { return area_; }
    void addLine(float x0, float y0, float x1, float y1);
    // A closed polygon of count points (x, y pairs).
    void addPolygon(const float* xy, int count);

    // Calls row(y, x, coverage, width) for each row of the area with coverage in 0..1 per
    // pixel, and clears the accumulation for the next shape.
    template <typename Row> void resolve(bool evenOdd, Row&& row) {
        const int w = area_.width;
        const int stride = w + 2;
        for (int y = 0; y < area_.height; ++y) {
            float* cells = cells_.data() + static_cast<size_t>(y) * stride;
            float sum = 0.0f;
            bool any = false;
            for (int x = 0; x < w; ++x) {
                sum += cells[x];
                cells[x] = 0.0f;
                float c = std::fabs(sum);
                if (evenOdd) {
                    c = std::fmod(c, 2.0f);
                    c = c > 1.0f ? 2.0f - c : c;
                } else if (c > 1.0f) {
                    c = 1.0f;
                }
                coverage_[x] = c;
                any = any || c > 0.002f;
            }
            cells[w] = cells[w + 1] = 0.0f;
            if (any) row(area_.y + y, area_.x, coverage_.data(), w);
        }
    }

private:
    void accumulate(float x0, float y0, float x1, float y1);

    IRect area_;
    std::vector<float> cells_;
    std::vector<float> coverage_;
};

// Curves flattened to contours of points, and strokes expanded to polygons.
class PathFlattener {
public:
    void clear() {
        points_.clear();
        starts_.clear();
        closed_.clear();
    }
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void cubicTo(float x1, float y1, float x2, float y2, float x, float y, float tolerance);
    void close();

    int contourCount() const { return static_cast<int>(starts_.size()); }
    // Points of contour i as x, y pairs.
    const float* contour(int i, int& count) const;
    bool isClosed(int i) const { return closed_[i] != 0; }
    bool bounds(float& x0, float& y0, float& x1, float& y1) const;

private:
    std::vector<float> points_;
    std::vector<int> starts_;
    std::vector<char> closed_;
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// Adds the outline of a stroke of half width hw along every contour to the rasterizer.
void strokeContours(const PathFlattener& paths, float hw, LineCap cap, LineJoin join,
                    float miterLimit, CoverageRasterizer& raster);

} // namespace visage
