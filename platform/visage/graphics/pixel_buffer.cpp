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
    for (int y = a.y; y < a.bottom(); ++y)
        std::memcpy(dst.row(y) + a.x, src.row(y - dstY) + (a.x - dstX),
                    sizeof(uint32_t) * static_cast<size_t>(a.width));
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
