#pragma once

// The coverage of a stroke's edge pixels, one at a time and four at a time. Internal to the
// graphics: segment() paints with it, and the tests hold the two ways against each other. Local
// to each file that includes it, so that segment() is compiled as if it were written there.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "visage/graphics/blend.h"

namespace visage::shapes {
namespace {

// Coverage 0..1 of a pixel whose centre lies d px outside a shape's edge (negative inside).
inline float edgeCoverage(float d) {
    const float v = 0.5f - d;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The coverage of a stroke's pixels near its edge, from their distance to the stroke: along
// the segment from a and across it, in the frame of one row.
struct StrokeEdge {
    float ax, ux, uy, py, length, half, hw;
    bool rounded;

    uint32_t coverage(int x) const {
        float px = x + 0.5f - ax;
        float along = px * ux + py * uy;
        float across = -px * uy + py * ux;
        float d;
        if (rounded) {
            float h = std::clamp(along, 0.0f, length);
            float ex = along - h;
            d = std::sqrt(ex * ex + across * across) - hw;
        } else {
            float qx = std::fabs(along - half) - half;
            float qy = std::fabs(across) - hw;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // Beside the box or past one end only, the distance is the larger of the two
            // (the square root of a square gives the number back): no root to take.
            d = ox == 0.0f || oy == 0.0f ? std::max(qx, qy) : std::sqrt(ox * ox + oy * oy);
        }
        return coverageOf(edgeCoverage(d));
    }

#ifdef VISAGE_BLEND_SSE2
    // coverage() of the four pixels from x, lane by lane with the same operations in the same
    // order, so the same numbers; lanes from count on get 0. Where two answers differ only in
    // the sign of a zero, the coverage is the same.
    __m128i coverage4(int x, int count) const {
        const __m128 zero = _mm_setzero_ps();
        const __m128 sign = _mm_set1_ps(-0.0f);
        const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
        const __m128 xs = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), lane));
        const __m128 px = _mm_sub_ps(_mm_add_ps(xs, _mm_set1_ps(0.5f)), _mm_set1_ps(ax));
        const __m128 vux = _mm_set1_ps(ux), vuy = _mm_set1_ps(uy), vpy = _mm_set1_ps(py);
        const __m128 along = _mm_add_ps(_mm_mul_ps(px, vux), _mm_mul_ps(vpy, vuy));
        const __m128 across =
            _mm_add_ps(_mm_mul_ps(_mm_xor_ps(px, sign), vuy), _mm_mul_ps(vpy, vux));
        __m128 d;
        if (rounded) {
            const __m128 h = _mm_min_ps(_mm_max_ps(along, zero), _mm_set1_ps(length));
            const __m128 ex = _mm_sub_ps(along, h);
            d = _mm_sub_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(across, across))),
                           _mm_set1_ps(hw));
        } else {
            const __m128 vhalf = _mm_set1_ps(half);
            const __m128 qx = _mm_sub_ps(_mm_andnot_ps(sign, _mm_sub_ps(along, vhalf)), vhalf);
            const __m128 qy = _mm_sub_ps(_mm_andnot_ps(sign, across), _mm_set1_ps(hw));
            const __m128 ox = _mm_max_ps(qx, zero), oy = _mm_max_ps(qy, zero);
            const __m128 side = _mm_or_ps(_mm_cmpeq_ps(ox, zero), _mm_cmpeq_ps(oy, zero));
            const __m128 corner = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)));
            d = _mm_or_ps(_mm_and_ps(side, _mm_max_ps(qx, qy)), _mm_andnot_ps(side, corner));
        }
        const __m128 c =
            _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_set1_ps(0.5f), d), zero), _mm_set1_ps(1.0f));
        const __m128i k =
            _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
        return _mm_and_si128(k, _mm_cmplt_epi32(lane, _mm_set1_epi32(count)));
    }
#endif

    // Blends the pixels [x0, x1) of row, four at a time while the row has room for four; the
    // row holds width pixels.
    void paint(uint32_t* row, int x0, int x1, int width, uint32_t color) const {
        int x = x0;
#ifdef VISAGE_BLEND_SSE2
        // A last group past x1 leaves its extra pixels as they are (coverage 0), within the row.
        for (; x < x1 && x + 4 <= width; x += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(
                at, blendCoverage4(_mm_loadu_si128(at), color, coverage4(x, std::min(4, x1 - x))));
        }
#else
        (void)width;
#endif
        paintEach(row, x, x1, color);
    }

    // The same pixels one at a time.
    void paintEach(uint32_t* row, int x0, int x1, uint32_t color) const {
        for (int x = x0; x < x1; ++x) {
            uint32_t c = coverage(x);
            if (c) blendPixel(row[x], color, c);
        }
    }
};

} // namespace
} // namespace visage::shapes
