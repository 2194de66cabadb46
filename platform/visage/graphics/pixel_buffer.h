#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace visage {

// Integer rectangle in native pixels; right and bottom are exclusive.
struct IRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool contains(int px, int py) const {
        return px >= x && py >= y && px < right() && py < bottom();
    }
    constexpr IRect intersection(const IRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr IRect united(const IRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        int r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    constexpr bool operator==(const IRect&) const = default;
};

// A window onto 32-bit premultiplied 0xAARRGGBB pixels owned elsewhere (a PixelBuffer, a shared
// memory image, a DIB section). stride counts pixels.
struct PixelView {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    IRect bounds() const { return {0, 0, width, height}; }
    // The part of this view inside area (clamped to the view); its (0, 0) is area's top-left.
    PixelView subView(const IRect& area) const;
};

struct ConstPixelView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;

    ConstPixelView() = default;
    ConstPixelView(const uint32_t* p, int w, int h, int s)
        : pixels(p), width(w), height(h), stride(s) {}
    ConstPixelView(const PixelView& v)
        : pixels(v.pixels), width(v.width), height(v.height), stride(v.stride) {}
    const uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    IRect bounds() const { return {0, 0, width, height}; }
};

// An image of premultiplied 0xAARRGGBB pixels, row after row with no padding.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) { resize(w, h); }

    // Negative sizes count as 0. A new size makes the content transparent; the same size keeps
    // it (callers that repaint clear() anyway, and need not pay twice).
    void resize(int w, int h);
    void clear(uint32_t premultipliedArgb = 0);
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    IRect bounds() const { return {0, 0, width, height}; }

    PixelView view() { return {pixels.data(), width, height, width}; }
    ConstPixelView view() const { return {pixels.data(), width, height, width}; }
    operator PixelView() { return view(); }
    operator ConstPixelView() const { return view(); }
};

// Source-over blend of src, its top-left placed at (dstX, dstY) of dst, touching only the pixels
// of dst inside clip (dst coordinates) and inside dst.
void composite(const PixelView& dst, int dstX, int dstY, const ConstPixelView& src,
               const IRect& clip);
// As composite, but the source pixels replace what is there.
void copyPixels(const PixelView& dst, int dstX, int dstY, const ConstPixelView& src,
                const IRect& clip);
// Sets every pixel of area (clamped to dst) to one premultiplied value.
void fillPixels(const PixelView& dst, const IRect& area, uint32_t premultipliedArgb);

uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premultipliedArgb);

} // namespace visage
