#pragma once

#include <cstdint>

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

// Source-over of a premultiplied colour over a run of pixels, full coverage.
inline void blendSpan(uint32_t* dst, int count, uint32_t color) {
    uint32_t a = color >> 24;
    if (a == 255) {
        for (int i = 0; i < count; ++i) dst[i] = color;
        return;
    }
    if (color == 0) return;
    uint32_t inv = 255 - a;
    for (int i = 0; i < count; ++i) dst[i] = color + scalePixel(dst[i], inv);
}

// Coverage in 0..1 to 0..255.
inline uint32_t coverageOf(float c) {
    if (c <= 0.0f) return 0;
    if (c >= 1.0f) return 255;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

} // namespace visage
