#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VISAGE_BLEND_SSE2 1
#endif

namespace visage {

// Multiplies all four 8-bit channels of p by k / 255 (k in 0..255), rounded, two channels at a
// time.
inline uint32_t scalePixel(uint32_t p, uint32_t k) {
    uint32_t rb = (p & 0x00ff00ffu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((p >> 8) & 0x00ff00ffu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// Source-over of a premultiplied colour at coverage 0..255.
inline void blendPixel(uint32_t& dst, uint32_t color, uint32_t coverage) {
    uint32_t s = coverage >= 255 ? color : scalePixel(color, coverage);
    dst = s + scalePixel(dst, 255 - (s >> 24));
}

#ifdef VISAGE_BLEND_SSE2
// Four pixels: s + d * (255 - alpha(s)) / 255, per channel, rounded.
inline __m128i blendOver4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    // Broadcast each pixel's alpha (the top channel) over its four 16-bit lanes.
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff);
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff);
    __m128i dlo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(all, alo));
    __m128i dhi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(all, ahi));
    dlo = _mm_add_epi16(dlo, half);
    dhi = _mm_add_epi16(dhi, half);
    dlo = _mm_srli_epi16(_mm_add_epi16(dlo, _mm_srli_epi16(dlo, 8)), 8);
    dhi = _mm_srli_epi16(_mm_add_epi16(dhi, _mm_srli_epi16(dhi, 8)), 8);
    return _mm_adds_epu8(_mm_packus_epi16(dlo, dhi), s);
}
#endif

#ifdef VISAGE_BLEND_SSE2
// blendPixel on four pixels at once, each at its own coverage (0..255 in the 32-bit lanes of
// coverage); the same rounding, so the same pixels. A coverage of 0 leaves a pixel as it is.
inline __m128i blendCoverage4(__m128i d, uint32_t color, __m128i coverage) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(color)), zero);
    const __m128i c2 = _mm_unpacklo_epi64(c, c);
    // Each pixel's coverage over its four 16-bit lanes.
    const __m128i k16 = _mm_packs_epi32(coverage, coverage);
    const __m128i kk = _mm_unpacklo_epi16(k16, k16);
    const __m128i klo = _mm_unpacklo_epi32(kk, kk), khi = _mm_unpackhi_epi32(kk, kk);
    __m128i slo = _mm_add_epi16(_mm_mullo_epi16(c2, klo), half);
    __m128i shi = _mm_add_epi16(_mm_mullo_epi16(c2, khi), half);
    slo = _mm_srli_epi16(_mm_add_epi16(slo, _mm_srli_epi16(slo, 8)), 8);
    shi = _mm_srli_epi16(_mm_add_epi16(shi, _mm_srli_epi16(shi, 8)), 8);
    return blendOver4(_mm_packus_epi16(slo, shi), d);
}
#endif

// blendPixel along a run of pixels, each at the coverage (0..255) of its byte in coverage.
inline void blendCoverageRow(uint32_t* dst, const uint8_t* coverage, int count, uint32_t color) {
    int i = 0;
#ifdef VISAGE_BLEND_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, sizeof four);
        if (four == 0) continue; // between the strokes of a glyph
        const __m128i k = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
        __m128i* at = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(at, blendCoverage4(_mm_loadu_si128(at), color, k));
    }
#endif
    for (; i < count; ++i)
        if (coverage[i]) blendPixel(dst[i], color, coverage[i]);
}

// Source-over of a premultiplied colour over a run of pixels, full coverage.
inline void blendSpan(uint32_t* dst, int count, uint32_t color) {
    uint32_t a = color >> 24;
    if (a == 255) {
        for (int i = 0; i < count; ++i) dst[i] = color;
        return;
    }
    if (color == 0) return;
    int i = 0;
#ifdef VISAGE_BLEND_SSE2
    const __m128i c = _mm_set1_epi32(static_cast<int>(color));
    for (; i + 4 <= count; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blendOver4(c, d));
    }
#endif
    uint32_t inv = 255 - a;
    for (; i < count; ++i) dst[i] = color + scalePixel(dst[i], inv);
}

// Source-over of a run of premultiplied pixels.
inline void blendRow(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
#ifdef VISAGE_BLEND_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i alpha = _mm_and_si128(s, opaque);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blendOver4(s, d));
    }
#endif
    for (; i < count; ++i) {
        uint32_t p = src[i];
        uint32_t alpha = p >> 24;
        if (alpha == 255)
            dst[i] = p;
        else if (p != 0)
            dst[i] = p + scalePixel(dst[i], 255 - alpha);
    }
}

// Coverage in 0..1 to 0..255.
inline uint32_t coverageOf(float c) {
    if (c <= 0.0f) return 0;
    if (c >= 1.0f) return 255;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

} // namespace visage
