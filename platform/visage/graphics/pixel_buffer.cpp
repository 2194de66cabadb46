#include "visage/graphics/pixel_buffer.h"

#include <cstring>

#include "visage/graphics/blend.h"

namespace visage {

PixelView PixelView::subView(const IRect& area) const {
    IRect a = area.intersection(bounds());
    if (a.isEmpty()) return {pixels, 0, 0, stride};
    return {row(a.y) + a.x, a.width, a.height, stride};
}

void PixelBuffer::resize(int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == width && h == height && pixels.size() == static_cast<size_t>(w) * h) return;
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(width) * height, 0u);
}

void PixelBuffer::clear(uint32_t premultipliedArgb) {
    std::fill(pixels.begin(), pixels.end(), premultipliedArgb);
}

namespace {

// The rows of an area are a stride apart, which the processor's prefetchers do not follow from
// one row to the next: a copy of an area that is not in cache (the usual case for a frame drawn
// a sixtieth of a second after the last) would wait for memory at the start of every row. Each
// row asks for the one a few rows ahead.
constexpr int kRowsAhead = 4;
constexpr size_t kCacheLine = 64;

// kForWriting: 1 for a row about to be written, 0 for one about to be read.
template <int kForWriting> void prefetchRow(const uint32_t* row, size_t bytes) {
    const char* p = reinterpret_cast<const char*>(row);
    for (size_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(p + at, kForWriting);
}

// The rectangle of dst touched when src is placed at (dstX, dstY), limited by clip.
IRect placedArea(const PixelView& dst, int dstX, int dstY, const ConstPixelView& src,
                 const IRect& clip) {
    return IRect{dstX, dstY, src.width, src.height}.intersection(clip).intersection(dst.bounds());
}

} // namespace

void composite(const PixelView& dst, int dstX, int dstY, const ConstPixelView& src,
               const IRect& clip) {
    IRect a = placedArea(dst, dstX, dstY, src, clip);
    if (a.isEmpty()) return;
    for (int y = a.y; y < a.bottom(); ++y) {
        blendRow(dst.row(y) + a.x, src.row(y - dstY) + (a.x - dstX), a.width);
    }
}

void copyPixels(const PixelView& dst, int dstX, int dstY, const ConstPixelView& src,
                const IRect& clip) {
    IRect a = placedArea(dst, dstX, dstY, src, clip);
    if (a.isEmpty()) return;
    const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(a.width);
    for (int y = a.y; y < a.bottom(); ++y) {
        if (y + kRowsAhead < a.bottom()) {
            prefetchRow<0>(src.row(y + kRowsAhead - dstY) + (a.x - dstX), bytes);
            prefetchRow<1>(dst.row(y + kRowsAhead) + a.x, bytes);
        }
        std::memcpy(dst.row(y) + a.x, src.row(y - dstY) + (a.x - dstX), bytes);
    }
}

void fillPixels(const PixelView& dst, const IRect& area, uint32_t premultipliedArgb) {
    IRect a = area.intersection(dst.bounds());
    if (a.isEmpty()) return;
    for (int y = a.y; y < a.bottom(); ++y) {
        uint32_t* d = dst.row(y) + a.x;
        std::fill(d, d + a.width, premultipliedArgb);
    }
}

uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    return (argb & 0xff000000u) | (scalePixel(argb, a) & 0x00ffffffu);
}

uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto ch = [&](int shift) {
        uint32_t v = (((p >> shift) & 0xff) * 255 + a / 2) / a;
        return std::min(v, 255u) << shift;
    };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

} // namespace visage
