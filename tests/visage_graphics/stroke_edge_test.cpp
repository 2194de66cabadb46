// A stroke's edge pixels are worked out four at a time where the processor allows; each must get
// exactly what working it out alone gives it, at the stroke's sides, its ends and wherever a
// clip cuts a row.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "visage/graphics/stroke_edge.h"

namespace visage::shapes {
namespace {

struct Stroke {
    float ax, ay, bx, by, hw;
    bool rounded;
};

// The edge of a stroke in the frame of the row whose centre lies at yc, as segment() sets it up.
StrokeEdge edgeOf(const Stroke& k, float yc) {
    const float dx = k.bx - k.ax, dy = k.by - k.ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    return {k.ax, dx / length, dy / length, yc - k.ay, length, 0.5f * length, k.hw, k.rounded};
}

// Hand-picked strokes (level, upright, steep, shallow; ends on pixel centres and edges; hair,
// spoke and thick widths), then random ones at any subpixel position, angle and width.
std::vector<Stroke> strokes() {
    std::vector<Stroke> out = {
        {2.0f, 10.5f, 44.0f, 10.5f, 0.9f, false}, {2.5f, 10.0f, 44.5f, 10.0f, 0.5f, true},
        {12.0f, 3.0f, 12.0f, 21.0f, 1.25f, true}, {12.5f, 3.5f, 12.5f, 21.5f, 0.5f, false},
        {21.5f, 1.5f, 24.5f, 22.5f, 0.5f, false}, {3.3f, 4.1f, 40.7f, 17.9f, 0.5f, false},
        {30.2f, 2.2f, 6.8f, 20.6f, 2.5f, true},   {5.0f, 5.0f, 5.3f, 5.1f, 3.0f, false},
        {40.0f, 20.0f, 8.0f, 4.0f, 0.05f, true},  {8.0f, 4.0f, 40.0f, 20.0f, 7.5f, false},
    };
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> place(-4.0f, 52.0f);
    std::uniform_real_distribution<float> width(0.02f, 6.0f);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int i = 0; i < 3000; ++i) {
        Stroke k{place(random), place(random), place(random),
                 place(random), width(random), coin(random) == 1};
        // Short strokes too, down to a fraction of a pixel.
        if (i % 5 == 0) {
            k.bx = k.ax + (k.bx - k.ax) / 64.0f;
            k.by = k.ay + (k.by - k.ay) / 64.0f;
        }
        const float dx = k.bx - k.ax, dy = k.by - k.ay;
        if (dx * dx + dy * dy < 1e-8f) continue;
        out.push_back(k);
    }
    return out;
}

// The rows and columns around a stroke, with room past its ends.
struct Span {
    int y0, y1, x0, x1;
};
Span around(const Stroke& k) {
    const float reach = k.hw + 3.0f;
    return {static_cast<int>(std::floor(std::min(k.ay, k.by) - reach)),
            static_cast<int>(std::ceil(std::max(k.ay, k.by) + reach)),
            static_cast<int>(std::floor(std::min(k.ax, k.bx) - reach)),
            static_cast<int>(std::ceil(std::max(k.ax, k.bx) + reach))};
}

#ifdef VISAGE_BLEND_SSE2
TEST(StrokeEdge, FourAtATimeGiveEachPixelItsOwnCoverage) {
    int partial = 0;
    for (const Stroke& k : strokes()) {
        const Span span = around(k);
        for (int y = span.y0; y < span.y1; ++y) {
            const StrokeEdge edge = edgeOf(k, y + 0.5f);
            // A group may start at any column and hold one to four pixels.
            for (int x = span.x0; x < span.x1; ++x) {
                for (int count = 1; count <= 4; ++count) {
                    uint32_t lanes[4];
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), edge.coverage4(x, count));
                    for (int i = 0; i < 4; ++i) {
                        const uint32_t alone = i < count ? edge.coverage(x + i) : 0u;
                        if (lanes[i] != alone) {
                            ADD_FAILURE() << "stroke (" << k.ax << ", " << k.ay << ") to (" << k.bx
                                          << ", " << k.by << ") half width " << k.hw
                                          << (k.rounded ? " round" : " square") << ": pixel ("
                                          << x + i << ", " << y << ") of a group of " << count
                                          << " gets " << lanes[i] << " instead of " << alone;
                            return;
                        }
                    }
                }
                const uint32_t c = edge.coverage(x);
                partial += c > 0 && c < 255;
            }
        }
    }
    // The strokes' edges were crossed, not only their insides and the space around them.
    EXPECT_GT(partial, 100000);
}
#endif

// Premultiplied: no channel above the alpha.
uint32_t randomPixel(std::mt19937& random) {
    std::uniform_int_distribution<uint32_t> byte(0, 255);
    const uint32_t a = byte(random) % 3 == 0 ? 255 : byte(random);
    const auto channel = [&] { return a == 0 ? 0u : byte(random) % (a + 1); };
    return a << 24 | channel() << 16 | channel() << 8 | channel();
}

// Each row of each stroke painted between any two columns of a row of any width (as a clip
// cuts it), four at a time and one at a time: the same pixels, and none outside the columns
// changed.
TEST(StrokeEdge, PaintingFourAtATimeEqualsPaintingOneAtATime) {
    std::mt19937 random(714);
    int rows = 0;
    for (const Stroke& k : strokes()) {
        const Span span = around(k);
        const int width = std::max(span.x1, 1) + static_cast<int>(random() % 6);
        const uint32_t colour = randomPixel(random);
        for (int y = span.y0; y < span.y1; ++y) {
            const StrokeEdge edge = edgeOf(k, y + 0.5f);
            std::uniform_int_distribution<int> column(0, width);
            int x0 = column(random), x1 = column(random);
            if (x0 > x1) std::swap(x0, x1);
            std::vector<uint32_t> background(static_cast<size_t>(width));
            for (uint32_t& p : background) p = randomPixel(random);
            std::vector<uint32_t> grouped = background, alone = background;
            edge.paint(grouped.data(), x0, x1, width, colour);
            edge.paintEach(alone.data(), x0, x1, colour);
            if (grouped != alone) {
                size_t i = 0;
                while (grouped[i] == alone[i]) ++i;
                ADD_FAILURE() << "stroke (" << k.ax << ", " << k.ay << ") to (" << k.bx << ", "
                              << k.by << ") half width " << k.hw
                              << (k.rounded ? " round" : " square") << ", row " << y
                              << " painted over [" << x0 << ", " << x1 << ") of " << width
                              << ": pixel " << i << " is " << std::hex << grouped[i]
                              << " instead of " << alone[i];
                return;
            }
            ++rows;
        }
    }
    EXPECT_GT(rows, 10000);
}

} // namespace
} // namespace visage::shapes
