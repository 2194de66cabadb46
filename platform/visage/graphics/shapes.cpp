#include "visage/graphics/shapes.h"

#include <algorithm>
#include <cmath>

#include "visage/graphics/blend.h"
#include "visage/graphics/stroke_edge.h"

namespace visage::shapes {
namespace {

constexpr float kNone = -1.0f;

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Coverage of pixel column [i, i + 1) by the interval [a, b).
float overlap(int i, float a, float b) {
    return clamp01(std::min(static_cast<float>(i + 1), b) - std::max(static_cast<float>(i), a));
}

// floor and ceil into [lo, hi]; NaN gives lo. Keeps far-off coordinates from overflowing int.
int floorIn(float v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(std::floor(v));
}
int ceilIn(float v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(std::ceil(v));
}

// Row range [first, last) of pixels whose rows can meet [top, bottom], limited to the clip.
void rowRange(const Target& t, float top, float bottom, int& first, int& last) {
    first = floorIn(top, t.clip.y, t.clip.bottom());
    last = ceilIn(bottom, t.clip.y, t.clip.bottom());
}

// Columns whose centres lie within [lo, hi], clamped to the clip: [first, last).
void centreColumns(const Target& t, float lo, float hi, int& first, int& last) {
    first = ceilIn(lo - 0.5f, t.clip.x, t.clip.right());
    last = std::max(first, floorIn(hi - 0.5f, t.clip.x - 1, t.clip.right() - 1) + 1);
}

// Half width at vertical distance dy from the centre of a rounded rectangle, or kNone.
float halfWidthAt(float dy, float hx, float hy, float r) {
    if (hx < 0.0f || hy < 0.0f || dy > hy) return kNone;
    r = std::min(r, std::min(hx, hy));
    float straight = hy - r;
    if (dy <= straight) return hx;
    float e = dy - straight;
    return hx - r + std::sqrt(std::max(r * r - e * e, 0.0f));
}

// Signed distance to a rounded rectangle centred at the origin (negative inside).
float roundedRectDistance(float px, float py, float hx, float hy, float r) {
    float qx = std::fabs(px) - (hx - r);
    float qy = std::fabs(py) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float clampRadius(float r, float hx, float hy) {
    return std::clamp(r, 0.0f, std::max(0.0f, std::min(hx, hy)));
}

// The columns [i0, i1) of a centred inner span of half width w, kept within the outer columns
// [o0, o1); empty, at o1, where the row misses the inner shape (w < 0).
void innerColumns(const Target& t, float cx, float w, int o0, int o1, int& i0, int& i1) {
    i0 = o1;
    i1 = o1;
    if (w < 0.0f) return;
    centreColumns(t, cx - w, cx + w, i0, i1);
    i0 = std::max(i0, o0);
    i1 = std::max(std::min(i1, o1), i0);
}

// Paints a rounded-rectangle-like shape row by row: columns inside the inner span get full
// colour, the rest of the outer span get coverage(distance) from the shape's distance function.
template <typename Distance, typename Coverage>
void paintRows(const Target& t, float cx, float cy, float top, float bottom, float hxo, float hyo,
               float ro, float hxi, float hyi, float ri, Distance distance, Coverage coverage) {
    int y0, y1;
    rowRange(t, top, bottom, y0, y1);
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f - cy;
        float dy = std::fabs(py);
        float wo = halfWidthAt(dy, hxo, hyo, ro);
        if (wo < 0.0f) continue;
        int o0, o1;
        centreColumns(t, cx - wo, cx + wo, o0, o1);
        if (o1 <= o0) continue;
        int i0, i1;
        innerColumns(t, cx, halfWidthAt(dy, hxi, hyi, ri), o0, o1, i0, i1);
        uint32_t* row = t.view.row(y);
        for (int x = o0; x < i0; ++x) {
            uint32_t c = coverageOf(coverage(distance(x + 0.5f - cx, py)));
            if (c) blendPixel(row[x], t.color, c);
        }
        if (i1 > i0) blendSpan(row + i0, i1 - i0, t.color);
        for (int x = i1; x < o1; ++x) {
            uint32_t c = coverageOf(coverage(distance(x + 0.5f - cx, py)));
            if (c) blendPixel(row[x], t.color, c);
        }
    }
}

// Extends [lo, hi] by where the row y crosses the convex polygon (xs, ys).
void polygonSpan(const float* xs, const float* ys, int n, float y, float& lo, float& hi) {
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        float ya = ys[i], yb = ys[j];
        if ((y < ya && y < yb) || (y > ya && y > yb)) continue;
        if (ya == yb) {
            lo = std::min({lo, xs[i], xs[j]});
            hi = std::max({hi, xs[i], xs[j]});
            continue;
        }
        float x = xs[i] + (y - ya) * (xs[j] - xs[i]) / (yb - ya);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
}

void discSpan(float cx, float cy, float r, float y, float& lo, float& hi) {
    float dy = y - cy;
    if (r <= 0.0f || std::fabs(dy) > r) return;
    float w = std::sqrt(r * r - dy * dy);
    lo = std::min(lo, cx - w);
    hi = std::max(hi, cx + w);
}

// The region of a stroke within distance w of the segment from along = s0 to s1: a box along
// the segment, plus discs of radius w at the end points when rounded. Its corners are worked out
// once; span() gives each row's extent.
struct StrokeRegion {
    float xs[4], ys[4];
    bool box = false;
    bool rounded = false;
    bool any = false;
    float radius = 0.0f, startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;

    StrokeRegion(float ax, float ay, float ux, float uy, float length, bool roundEnds, float w,
                 float s0, float s1)
        : rounded(roundEnds), any(w > 0.0f), radius(w), startX(ax), startY(ay),
          endX(ax + ux * length), endY(ay + uy * length) {
        float nx = -uy * w, ny = ux * w;
        float px0 = ax + ux * s0, py0 = ay + uy * s0;
        float px1 = ax + ux * s1, py1 = ay + uy * s1;
        box = s1 > s0;
        xs[0] = px0 + nx, xs[1] = px1 + nx, xs[2] = px1 - nx, xs[3] = px0 - nx;
        ys[0] = py0 + ny, ys[1] = py1 + ny, ys[2] = py1 - ny, ys[3] = py0 - ny;
    }

    bool span(float y, float& lo, float& hi) const {
        lo = 1e30f;
        hi = -1e30f;
        if (!any) return false;
        if (box) polygonSpan(xs, ys, 4, y, lo, hi);
        if (rounded) {
            discSpan(startX, startY, radius, y, lo, hi);
            discSpan(endX, endY, radius, y, lo, hi);
        }
        return hi >= lo;
    }
};

} // namespace

void rectangle(const Target& t, float x0, float y0, float x1, float y1) {
    if (!(x1 > x0) || !(y1 > y0)) return;
    int r0, r1, c0, c1;
    rowRange(t, y0, y1, r0, r1);
    c0 = floorIn(x0, t.clip.x, t.clip.right());
    c1 = ceilIn(x1, t.clip.x, t.clip.right());
    if (c1 <= c0) return;
    // Columns fully covered horizontally.
    int f0 = ceilIn(x0, c0, c1);
    int f1 = std::max(f0, floorIn(x1, c0, c1));
    for (int y = r0; y < r1; ++y) {
        float cy = overlap(y, y0, y1);
        if (cy <= 0.0f) continue;
        uint32_t* row = t.view.row(y);
        for (int x = c0; x < f0; ++x) {
            uint32_t c = coverageOf(overlap(x, x0, x1) * cy);
            if (c) blendPixel(row[x], t.color, c);
        }
        if (cy >= 1.0f) {
            blendSpan(row + f0, f1 - f0, t.color);
        } else {
            uint32_t c = coverageOf(cy);
            if (c)
                for (int x = f0; x < f1; ++x) blendPixel(row[x], t.color, c);
        }
        for (int x = f1; x < c1; ++x) {
            uint32_t c = coverageOf(overlap(x, x0, x1) * cy);
            if (c) blendPixel(row[x], t.color, c);
        }
    }
}

void rectangleFrame(const Target& t, float x0, float y0, float x1, float y1, float ix0, float iy0,
                    float ix1, float iy1) {
    if (!(ix1 > ix0) || !(iy1 > iy0)) {
        rectangle(t, x0, y0, x1, y1);
        return;
    }
    if (!(x1 > x0) || !(y1 > y0)) return;
    int r0, r1, c0, c1;
    rowRange(t, y0, y1, r0, r1);
    c0 = floorIn(x0, t.clip.x, t.clip.right());
    c1 = ceilIn(x1, t.clip.x, t.clip.right());
    // Columns certainly inside the hole horizontally.
    int h0 = ceilIn(ix0, c0, c1);
    int h1 = floorIn(ix1, c0, c1);
    for (int y = r0; y < r1; ++y) {
        float oy = overlap(y, y0, y1);
        float iy = overlap(y, iy0, iy1);
        uint32_t* row = t.view.row(y);
        for (int x = c0; x < c1; ++x) {
            if (iy >= 1.0f && x >= h0 && x < h1) {
                x = h1 - 1;
                continue;
            }
            float c = overlap(x, x0, x1) * oy - overlap(x, ix0, ix1) * iy;
            uint32_t k = coverageOf(c);
            if (k) blendPixel(row[x], t.color, k);
        }
    }
}

void roundedRectangle(const Target& t, float cx, float cy, float hx, float hy, float r) {
    if (!(hx > 0.0f) || !(hy > 0.0f)) return;
    r = clampRadius(r, hx, hy);
    auto distance = [=](float px, float py) { return roundedRectDistance(px, py, hx, hy, r); };
    paintRows(t, cx, cy, cy - hy - 0.5f, cy + hy + 0.5f, hx + 0.5f, hy + 0.5f, r + 0.5f, hx - 0.5f,
              hy - 0.5f, std::max(r - 0.5f, 0.0f), distance, edgeCoverage);
}

void roundedRectangleBand(const Target& t, float cx, float cy, float hx, float hy, float r,
                          float thickness) {
    if (!(hx > 0.0f) || !(hy > 0.0f) || !(thickness > 0.0f)) return;
    r = clampRadius(r, hx, hy);
    float ihx = hx - thickness, ihy = hy - thickness;
    if (ihx <= 0.0f || ihy <= 0.0f) {
        roundedRectangle(t, cx, cy, hx, hy, r);
        return;
    }
    float ir = clampRadius(r - thickness, ihx, ihy);
    auto distance = [=](float px, float py) {
        return std::max(roundedRectDistance(px, py, hx, hy, r),
                        -roundedRectDistance(px, py, ihx, ihy, ir));
    };
    // Rows are painted in two passes around the hole: left of it and right of it. The hole is the
    // inner shape shrunk by half a pixel, where coverage is certainly 0.
    int y0, y1;
    rowRange(t, cy - hy - 0.5f, cy + hy + 0.5f, y0, y1);
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f - cy;
        float dy = std::fabs(py);
        float wo = halfWidthAt(dy, hx + 0.5f, hy + 0.5f, r + 0.5f);
        if (wo < 0.0f) continue;
        int o0, o1;
        centreColumns(t, cx - wo, cx + wo, o0, o1);
        int h0, h1;
        innerColumns(t, cx, halfWidthAt(dy, ihx - 0.5f, ihy - 0.5f, std::max(ir - 0.5f, 0.0f)), o0,
                     o1, h0, h1);
        uint32_t* row = t.view.row(y);
        for (int x = o0; x < o1; ++x) {
            if (x == h0 && h1 > h0) {
                x = h1 - 1;
                continue;
            }
            uint32_t c = coverageOf(edgeCoverage(distance(x + 0.5f - cx, py)));
            if (c) blendPixel(row[x], t.color, c);
        }
    }
}

void featheredRoundedRectangle(const Target& t, float cx, float cy, float hx, float hy, float r,
                               float feather) {
    if (!(hx > 0.0f) || !(hy > 0.0f)) return;
    feather = std::max(feather, 1e-3f);
    r = clampRadius(r, hx, hy);
    auto distance = [=](float px, float py) { return roundedRectDistance(px, py, hx, hy, r); };
    float inv = 1.0f / feather;
    auto coverage = [inv](float d) {
        float v = clamp01(-d * inv);
        return v * v * (3.0f - 2.0f * v);
    };
    paintRows(t, cx, cy, cy - hy, cy + hy, hx, hy, r, hx - feather, hy - feather,
              std::max(r - feather, 0.0f), distance, coverage);
}

void segment(const Target& t, float ax, float ay, float bx, float by, float hw, bool rounded) {
    if (!(hw > 0.0f) || !std::isfinite(hw) || !std::isfinite(ax) || !std::isfinite(ay) ||
        !std::isfinite(bx) || !std::isfinite(by))
        return;
    float dx = bx - ax, dy = by - ay;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length < 1e-6f) {
        if (rounded) roundedRectangle(t, ax, ay, hw, hw, hw);
        return;
    }
    float ux = dx / length, uy = dy / length;
    float reach = hw + 0.5f;
    float top = std::min(ay, by) - reach, bottom = std::max(ay, by) + reach;
    // Square ends are cut at the end points; round ends reach hw beyond them.
    float outerS0 = rounded ? 0.0f : -0.5f, outerS1 = rounded ? length : length + 0.5f;
    float innerS0 = rounded ? 0.0f : 0.5f, innerS1 = rounded ? length : length - 0.5f;
    const StrokeRegion outer(ax, ay, ux, uy, length, rounded, reach, outerS0, outerS1);
    const StrokeRegion inner(ax, ay, ux, uy, length, rounded, hw - 0.5f, innerS0, innerS1);
    StrokeEdge edge{ax, ux, uy, 0.0f, length, 0.5f * length, hw, rounded};
    int y0, y1;
    rowRange(t, top, bottom, y0, y1);
    for (int y = y0; y < y1; ++y) {
        float yc = y + 0.5f;
        float lo, hi;
        if (!outer.span(yc, lo, hi)) continue;
        int o0, o1;
        centreColumns(t, lo, hi, o0, o1);
        if (o1 <= o0) continue;
        int i0 = o1, i1 = o1;
        float ilo, ihi;
        if (inner.span(yc, ilo, ihi)) {
            centreColumns(t, ilo, ihi, i0, i1);
            i0 = std::max(i0, o0);
            i1 = std::max(std::min(i1, o1), i0);
        }
        edge.py = yc - ay;
        uint32_t* row = t.view.row(y);
        edge.paint(row, o0, i0, t.view.width, t.color);
        if (i1 > i0) blendSpan(row + i0, i1 - i0, t.color);
        edge.paint(row, i1, o1, t.view.width, t.color);
    }
}

} // namespace visage::shapes
