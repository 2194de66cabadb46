#pragma once

#include <algorithm>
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
            const int first = rowFirst_[y];
            if (first > w) continue; // untouched row
            // Past the last touched cell the running sum stays what it is (0 for closed shapes).
            const int last = std::min(rowLast_[y], w + 1);
            rowFirst_[y] = w + 1;
            rowLast_[y] = -1;
            float* cells = cells_.data() + static_cast<size_t>(y) * stride;
            float sum = 0.0f;
            bool any = false;
            const int end = std::min(last + 1, w);
            for (int x = first; x < end; ++x) {
                sum += cells[x];
                cells[x] = 0.0f;
                float c = coverageFor(sum, evenOdd);
                coverage_[x] = c;
                any = any || c > 0.002f;
            }
            for (int x = end; x <= last && x < stride; ++x) cells[x] = 0.0f;
            int stop = end;
            if (end < w && coverageFor(sum, evenOdd) > 0.002f) {
                float c = coverageFor(sum, evenOdd);
                for (int x = end; x < w; ++x) coverage_[x] = c;
                stop = w;
                any = true;
            }
            if (any && stop > first)
                row(area_.y + y, area_.x + first, coverage_.data() + first, stop - first);
        }
    }

private:
    void accumulate(float x0, float y0, float x1, float y1);

    static float coverageFor(float sum, bool evenOdd) {
        float c = std::fabs(sum);
        if (evenOdd) {
            c = std::fmod(c, 2.0f);
            return c > 1.0f ? 2.0f - c : c;
        }
        return c > 1.0f ? 1.0f : c;
    }

    IRect area_;
    std::vector<int> rowFirst_; // touched cells of each row: [first, last]
    std::vector<int> rowLast_;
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
