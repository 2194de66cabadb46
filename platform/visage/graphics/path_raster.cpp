/*
 * Turns paths into per-pixel coverage. PathFlattener stores contours as flat x, y pairs,
 * flattening cubics into line pieces. strokeContours turns each contour into quads, joins and caps
 * and passes them as polygons to CoverageRasterizer. The rasterizer clips each edge to the area
 * set by begin() and adds its signed area to cells row by row, as deltas whose running sum along a
 * row gives coverage, and it records the span of cells each row touched.
 */
#include "visage/graphics/path_raster.h"

#include <algorithm>

namespace visage {
namespace {

constexpr float kPi = 3.14159265358979f;

bool finite(float a, float b, float c, float d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

void CoverageRasterizer::begin(const IRect& area) {
    area_ = area;
    // Each row has width + 2 cells because an edge on the right border writes into columns width
    // and width + 1. The buffers grow but never shrink, so repeated begin() calls reuse them.
    size_t cells = static_cast<size_t>(std::max(area.width, 0) + 2) * std::max(area.height, 0);
    if (cells_.size() < cells) cells_.resize(cells, 0.0f);
    if (coverage_.size() < static_cast<size_t>(std::max(area.width, 0)))
        coverage_.resize(area.width, 0.0f);
    // A first index above the last index marks a row as untouched.
    rowFirst_.assign(std::max(area.height, 0), area.width + 1);
    rowLast_.assign(std::max(area.height, 0), -1);
}

void CoverageRasterizer::addLine(float x0, float y0, float x1, float y1) {
    if (area_.isEmpty() || !finite(x0, y0, x1, y1)) return;
    x0 -= area_.x;
    x1 -= area_.x;
    y0 -= area_.y;
    y1 -= area_.y;
    if (y0 == y1) return;
    if ((y0 <= 0.0f && y1 <= 0.0f) || (y0 >= area_.height && y1 >= area_.height)) return;
    const float w = static_cast<float>(area_.width);
    // Parts left of the area still count for every pixel to their right, so they are folded
    // onto its left edge; parts right of it affect nothing visible and are folded onto the right.
    float cuts[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    int n = 1;
    // cuts holds the parameters where the edge crosses x = 0 and x = w, strictly between 0 and 1.
    // From x 30 to -10 with w 20 they come out as 0.75 then 0.25, so the swap sorts them to 0,
    // 0.25, 0.75, 1.
    if (x0 != x1) {
        for (float edge : {0.0f, w}) {
            float t = (edge - x0) / (x1 - x0);
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
    cuts[n] = 1.0f;
    for (int i = 0; i < n; ++i) {
        float ta = cuts[i], tb = cuts[i + 1];
        if (tb <= ta) continue;
        float ax = x0 + (x1 - x0) * ta, ay = y0 + (y1 - y0) * ta;
        float bx = x0 + (x1 - x0) * tb, by = y0 + (y1 - y0) * tb;
        // Because the cuts keep pieces from straddling a border, the midpoint alone tells whether
        // a piece lies left of, inside or right of the area.
        float mid = 0.5f * (ax + bx);
        if (mid <= 0.0f)
            ax = bx = 0.0f;
        else if (mid >= w)
            ax = bx = w;
        accumulate(std::clamp(ax, 0.0f, w), ay, std::clamp(bx, 0.0f, w), by);
    }
}

void CoverageRasterizer::addPolygon(const float* xy, int count) {
    if (count < 3) return;
    // All polygons go in with the same direction so that overlapping ones add up.
    float area = 0.0f;
    // Shoelace sum: twice the signed area, whose sign gives the winding.
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    for (int i = 0; i < count; ++i) {
        int j = (i + 1) % count;
        if (area >= 0.0f)
            addLine(xy[2 * i], xy[2 * i + 1], xy[2 * j], xy[2 * j + 1]);
        else
            addLine(xy[2 * j], xy[2 * j + 1], xy[2 * i], xy[2 * i + 1]);
    }
}

void CoverageRasterizer::accumulate(float x0, float y0, float x1, float y1) {
    float dir = 1.0f;
    // Edges are walked downward, and dir keeps the sign of the original direction so that up and
    // down edges cancel.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1.0f;
    }
    const int stride = area_.width + 2;
    const float dxdy = (x1 - x0) / (y1 - y0);
    if (!std::isfinite(dxdy)) return; // so flat that it covers no area
    float x = x0;
    // An edge that starts above the area is advanced along its slope to y = 0.
    if (y0 < 0.0f) x -= y0 * dxdy;
    x = std::clamp(x, 0.0f, static_cast<float>(area_.width));
    const int first = std::max(0, static_cast<int>(std::floor(y0)));
    const int last = std::min(area_.height, static_cast<int>(std::ceil(y1)));
    const float w = static_cast<float>(area_.width);
    for (int y = first; y < last; ++y) {
        float* row = cells_.data() + static_cast<size_t>(y) * stride;
        int& touchedFirst = rowFirst_[y];
        int& lastTouched = rowLast_[y];
        // dy is the edge's height within this row, less than 1 for partial rows at either end.
        float dy = std::min(static_cast<float>(y + 1), y1) - std::max(static_cast<float>(y), y0);
        float next = std::clamp(x + dxdy * dy, 0.0f, w);
        float d = dy * dir;
        float xa = std::min(x, next), xb = std::max(x, next);
        float xaFloor = std::floor(xa);
        int xai = static_cast<int>(xaFloor);
        float xbCeil = std::ceil(xb);
        int xbi = static_cast<int>(xbCeil);
        // In every branch the deltas written to a row sum to d, so pixels further right see the
        // same total whatever columns the edge crosses.
        if (xbi <= xai + 1) {
            // Within one pixel column: split by the mean x.
            float m = 0.5f * (x + next) - xaFloor;
            row[xai] += d - d * m;
            row[xai + 1] += d * m;
            touchedFirst = std::min(touchedFirst, xai);
            lastTouched = std::max(lastTouched, xai + 1);
        } else {
            // Across several columns the area is split by column. From x 0.5 to 2.5, s is 0.5, and
            // cells 0 to 3 get 0.0625, 0.4375, 0.4375 and 0.0625 of d.
            float s = 1.0f / (xb - xa);
            float fa = xa - xaFloor;
            float a0 = 0.5f * s * (1.0f - fa) * (1.0f - fa);
            float fb = xb - xbCeil + 1.0f;
            float am = 0.5f * s * fb * fb;
            row[xai] += d * a0;
            if (xbi == xai + 2) {
                row[xai + 1] += d * (1.0f - a0 - am);
            } else {
                float a1 = s * (1.5f - fa);
                row[xai + 1] += d * (a1 - a0);
                for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
                float a2 = a1 + (xbi - xai - 3) * s;
                row[xbi - 1] += d * (1.0f - a2 - am);
            }
            row[xbi] += d * am;
            touchedFirst = std::min(touchedFirst, xai);
            lastTouched = std::max(lastTouched, xbi);
        }
        x = next;
    }
}

void PathFlattener::moveTo(float x, float y) {
    // starts_ holds the offset of each contour's first x in points_, and closed_ holds one flag
    // per contour.
    starts_.push_back(static_cast<int>(points_.size()));
    closed_.push_back(0);
    points_.push_back(x);
    points_.push_back(y);
}

void PathFlattener::lineTo(float x, float y) {
    // A lineTo with no contour open starts one at its own point, so that point appears twice;
    // stroking drops the repeat.
    if (starts_.empty()) moveTo(x, y);
    points_.push_back(x);
    points_.push_back(y);
}

void PathFlattener::cubicTo(float x1, float y1, float x2, float y2, float x, float y,
                            float tolerance) {
    // With no contour open, the first control point serves as the start.
    if (starts_.empty()) moveTo(x1, y1);
    float x0 = points_[points_.size() - 2], y0 = points_.back();
    // The second differences bound how far the curve strays from its chords.
    float ddx = std::max(std::fabs(x0 - 2 * x1 + x2), std::fabs(x1 - 2 * x2 + x));
    float ddy = std::max(std::fabs(y0 - 2 * y1 + y2), std::fabs(y1 - 2 * y2 + y));
    float dd = std::sqrt(ddx * ddx + ddy * ddy);
    // Example: a second-difference size of 40 at tolerance 0.25 gives ceil(sqrt(120)) = 11 pieces.
    // The count is kept between 1 and 256.
    int n = static_cast<int>(std::ceil(std::sqrt(0.75f * dd / tolerance)));
    n = std::clamp(n, 1, 256);
    // The start point is already in points_, so only t = 1/n through 1 are added.
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n, u = 1.0f - t;
        float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        points_.push_back(a * x0 + b * x1 + c * x2 + e * x);
        points_.push_back(a * y0 + b * y1 + c * y2 + e * y);
    }
}

void PathFlattener::close() {
    // No closing point is added; stroking wraps from the last point back to the first.
    if (!closed_.empty()) closed_.back() = 1;
}

const float* PathFlattener::contour(int i, int& count) const {
    int start = starts_[i];
    int end = i + 1 < contourCount() ? starts_[i + 1] : static_cast<int>(points_.size());
    count = (end - start) / 2;
    return points_.data() + start;
}

bool PathFlattener::bounds(float& x0, float& y0, float& x1, float& y1) const {
    if (points_.empty()) return false;
    x0 = x1 = points_[0];
    y0 = y1 = points_[1];
    for (size_t i = 0; i < points_.size(); i += 2) {
        x0 = std::min(x0, points_[i]);
        x1 = std::max(x1, points_[i]);
        y0 = std::min(y0, points_[i + 1]);
        y1 = std::max(y1, points_[i + 1]);
    }
    return true;
}

namespace {

void addDisc(CoverageRasterizer& raster, float cx, float cy, float r) {
    // Enough sides that the polygon stays within a tenth of a pixel of the circle.
    float step = r > 0.1f ? 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.1f / r)) : kPi;
    int n = std::clamp(static_cast<int>(std::ceil(2.0f * kPi / step)), 8, 256);
    float xy[512];
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * i / n;
        xy[2 * i] = cx + r * std::cos(a);
        xy[2 * i + 1] = cy + r * std::sin(a);
    }
    raster.addPolygon(xy, n);
}

void addQuad(CoverageRasterizer& raster, float ax, float ay, float bx, float by, float nx,
             float ny) {
    // A rectangle from a to b, offset by (nx, ny) to both sides, so its width is twice the
    // normal's length.
    float xy[8] = {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny};
    raster.addPolygon(xy, 4);
}

void addJoin(CoverageRasterizer& raster, float px, float py, float ux1, float uy1, float ux2,
             float uy2, float hw, LineJoin join, float miterLimit) {
    float cross = ux1 * uy2 - uy1 * ux2;
    float dot = ux1 * ux2 + uy1 * uy2;
    if (std::fabs(cross) < 1e-6f && dot > 0.0f) return;
    if (join == LineJoin::Round) {
        // A gentle bend, as between the pieces of a flattened curve, differs from its round
        // join by less than the flattening error; the miter below is far cheaper.
        float cosHalf = std::sqrt(std::max(0.0f, 0.5f * (1.0f + dot)));
        // Turns past 90 degrees get a disc, as does any join where a miter would overshoot the arc
        // by more than 0.1 px. With hw 5 and a 10-degree turn the overshoot is about 0.02 px, so
        // an unlimited miter is used.
        if (dot < 0.0f || hw * (1.0f / std::max(cosHalf, 1e-3f) - 1.0f) > 0.1f) {
            addDisc(raster, px, py, hw);
            return;
        }
        join = LineJoin::Miter;
        miterLimit = 1e9f;
    }
    // side puts both normals on the outer side of the turn, where the gap between the two quads
    // opens.
    float side = cross > 0.0f ? -1.0f : 1.0f;
    float n1x = -uy1 * hw * side, n1y = ux1 * hw * side;
    float n2x = -uy2 * hw * side, n2y = ux2 * hw * side;
    // The miter tip is where the two offset edges meet.
    float ndot = (n1x * n2x + n1y * n2y) / (hw * hw);
    // ratio is 1/cos of half the angle between the normals, the miter length over hw, which is
    // sqrt(2) for a right angle. Near-reversals get a huge ratio and so a bevel.
    float ratio = ndot > -0.9999f ? std::sqrt(2.0f / (1.0f + ndot)) : 1e9f;
    if (join == LineJoin::Miter && ratio <= miterLimit) {
        // For a right angle ndot is 0, so the tip is p + n1 + n2.
        float k = 1.0f / (1.0f + ndot);
        float xy[8] = {
            px,       py,      px + n1x, py + n1y, px + (n1x + n2x) * k, py + (n1y + n2y) * k,
            px + n2x, py + n2y};
        raster.addPolygon(xy, 4);
        return;
    }
    // Bevel: the triangle between the two outer corners.
    float xy[6] = {px, py, px + n1x, py + n1y, px + n2x, py + n2y};
    raster.addPolygon(xy, 3);
}

} // namespace

// Reused between strokes. On Windows a thread_local object with a destructor pins the plug-in
// library in memory until the host's thread ends, so it could never be unloaded: there one
// buffer serves, as drawing runs on the UI thread only.
static std::vector<float>& strokeScratch() {
#if defined(_WIN32)
    static std::vector<float> scratch;
#else
    static thread_local std::vector<float> scratch;
#endif
    return scratch;
}

void strokeContours(const PathFlattener& paths, float hw, LineCap cap, LineJoin join,
                    float miterLimit, CoverageRasterizer& raster) {
    // Rejects zero, negative and NaN half-widths.
    if (!(hw > 0.0f)) return;
    std::vector<float>& pts = strokeScratch();
    for (int c = 0; c < paths.contourCount(); ++c) {
        int count;
        const float* src = paths.contour(c, count);
        pts.clear();
        for (int i = 0; i < count; ++i) {
            float x = src[2 * i], y = src[2 * i + 1];
            // Dropping points within 1e-4 of the previous one keeps every segment long enough to
            // divide by its length.
            if (!pts.empty() && std::fabs(x - pts[pts.size() - 2]) < 1e-4f &&
                std::fabs(y - pts.back()) < 1e-4f)
                continue;
            pts.push_back(x);
            pts.push_back(y);
        }
        bool closed = paths.isClosed(c);
        int n = static_cast<int>(pts.size() / 2);
        // A closed contour whose last point repeats its first loses that point, so the wrap-around
        // segment is not zero length.
        if (closed && n > 1 && std::fabs(pts[0] - pts[2 * n - 2]) < 1e-4f &&
            std::fabs(pts[1] - pts[2 * n - 1]) < 1e-4f)
            --n;
        // A lone point draws a disc for round caps or a square of side 2 hw for square caps; butt
        // caps draw nothing.
        if (n == 1) {
            if (cap == LineCap::Round) addDisc(raster, pts[0], pts[1], hw);
            if (cap == LineCap::Square)
                addQuad(raster, pts[0] - hw, pts[1], pts[0] + hw, pts[1], 0, hw);
            continue;
        }
        if (n < 2) continue;
        int segments = closed ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            int j = (i + 1) % n;
            float ax = pts[2 * i], ay = pts[2 * i + 1], bx = pts[2 * j], by = pts[2 * j + 1];
            float dx = bx - ax, dy = by - ay, len = std::sqrt(dx * dx + dy * dy);
            float ux = dx / len, uy = dy / len;
            if (!closed && cap == LineCap::Square) {
                // Square caps lengthen the first and last segments by hw.
                if (i == 0) ax -= ux * hw, ay -= uy * hw;
                if (i == segments - 1) bx += ux * hw, by += uy * hw;
            }
            addQuad(raster, ax, ay, bx, by, -uy * hw, ux * hw);
            // The join at the segment's end, with the next segment.
            if (closed || i + 1 < segments) {
                int k = (j + 1) % n;
                float ex = pts[2 * k] - pts[2 * j], ey = pts[2 * k + 1] - pts[2 * j + 1];
                float el = std::sqrt(ex * ex + ey * ey);
                addJoin(raster, pts[2 * j], pts[2 * j + 1], ux, uy, ex / el, ey / el, hw, join,
                        miterLimit);
            }
        }
        if (!closed && cap == LineCap::Round) {
            addDisc(raster, pts[0], pts[1], hw);
            addDisc(raster, pts[2 * n - 2], pts[2 * n - 1], hw);
        }
    }
}

} // namespace visage
