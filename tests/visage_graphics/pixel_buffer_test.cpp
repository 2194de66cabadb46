/*
 * Tests the pixel routines: source-over compositing inside a clip, coverage runs that must match
 * blending pixel by pixel, placements cut at the buffer's edges, copy and fill, sub-views that
 * write into their parent, and premultiply round trips. Each test builds small PixelBuffers, works
 * on their views, and reads the result back through at() or the snapshot helpers alphaAt,
 * paintedBounds and paintedArea.
 */
#include <gtest/gtest.h>

#include "snapshot.h"

#include <cstdint>
#include <vector>

#include "visage/graphics/blend.h"

namespace visage::test {
namespace {

TEST(PixelBuffer, CompositeBlendsSourceOverWithinTheClip) {
    PixelBuffer dst(8, 8);
    dst.clear(0xff0000ffu);
    PixelBuffer src(4, 4);
    // Half-alpha red over opaque blue should give red about 255*128/255 = 128, blue about 255*(1 -
    // 128/255) = 127 and alpha 255, which the checks at (4, 4) expect.
    src.clear(premultiply(0x80ff0000u));
    src.pixels[0] = 0xff00ff00u; // opaque: replaces
    src.pixels[1] = 0;           // transparent: leaves

    // Placed at (2, 3), the 4x4 source covers columns 2..5 and rows 3..6, so (1, 3) and (6, 3)
    // must stay blue.
    composite(dst.view(), 2, 3, src.view(), dst.bounds());
    EXPECT_EQ(dst.at(2, 3), 0xff00ff00u);
    EXPECT_EQ(dst.at(3, 3), 0xff0000ffu);
    EXPECT_EQ(alphaAt(dst, 4, 4), 255);
    EXPECT_NEAR(redAt(dst, 4, 4), 128, 2);
    EXPECT_NEAR(blueAt(dst, 4, 4), 127, 2);
    EXPECT_EQ(dst.at(1, 3), 0xff0000ffu); // outside the source
    EXPECT_EQ(dst.at(6, 3), 0xff0000ffu);

    PixelBuffer clipped(8, 8);
    // The clip {0, 0, 4, 5} meets the placement {2, 3, 4, 4} in {2, 3, 2, 2}. The transparent
    // source pixel lands at (3, 3), but (3, 4) is still painted, so the bounds stay 2x2.
    composite(clipped.view(), 2, 3, src.view(), IRect{0, 0, 4, 5});
    EXPECT_EQ(paintedBounds(clipped), (IRect{2, 3, 2, 2}));
}

// The run blends four pixels at a time where it can: each pixel must come out as blendPixel
// makes it on its own, for every coverage, over any destination, to the last odd pixel.
TEST(PixelBuffer, ACoverageRunBlendsEachPixelAsAlone) {
    // 259 = 64 * 4 + 3, so the run ends with three pixels that don't fill a group of four. Every
    // seventh entry, counting from 3, is zero, and i = 0 also gives zero.
    std::vector<std::uint8_t> coverage(259);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = static_cast<std::uint8_t>(i % 7 == 3 ? 0 : (i * 37) % 256);
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed keeps the random destinations the same on
    // every run.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // The colours are opaque, half alpha, fully transparent, nearly transparent and nearly opaque,
    // each premultiplied where needed.
    for (const std::uint32_t colour : {0xff102030u, premultiply(0x80ff8000u), 0x00000000u,
                                       premultiply(0x01ffffffu), premultiply(0xfe7f7f7fu)}) {
        std::vector<std::uint32_t> run(coverage.size());
        for (std::uint32_t& p : run) p = premultiply(next());
        std::vector<std::uint32_t> alone = run;
        blendCoverageRow(run.data(), coverage.data(), static_cast<int>(run.size()), colour);
        for (std::size_t i = 0; i < alone.size(); ++i)
            if (coverage[i]) blendPixel(alone[i], colour, coverage[i]);
        EXPECT_EQ(run, alone) << std::hex << colour;
    }
}

TEST(PixelBuffer, PlacementsPartlyOutsideAreCut) {
    PixelBuffer dst(6, 6);
    PixelBuffer src(4, 4);
    src.clear(0xffffffffu);
    // At (-2, -1) the source spans x -2..1 and y -1..2, so only {0, 0, 2, 3} is visible: six
    // opaque pixels.
    composite(dst.view(), -2, -1, src.view(), dst.bounds());
    EXPECT_EQ(paintedBounds(dst), (IRect{0, 0, 2, 3}));
    // At (4, 5) only (4, 5) and (5, 5) fit, so two more opaque pixels are added.
    copyPixels(dst.view(), 4, 5, src.view(), dst.bounds());
    EXPECT_EQ(dst.at(5, 5), 0xffffffffu);
    composite(dst.view(), 100, 100, src.view(), dst.bounds()); // entirely outside: nothing
    // The placement at (100, 100) adds nothing, so the area is 6 from the composite plus 2 from
    // the copy.
    EXPECT_EQ(paintedArea(dst), 6.0 + 2.0);
}

TEST(PixelBuffer, CopyReplacesAndFillSets) {
    PixelBuffer dst(4, 4);
    dst.clear(0xffffffffu);
    PixelBuffer src(2, 2);
    // The new 2x2 source is expected to read as zero, and the copy writes those zeros over white,
    // unlike composite, which leaves white under transparent pixels.
    copyPixels(dst.view(), 1, 1, src.view(), dst.bounds());
    EXPECT_EQ(dst.at(1, 1), 0u);
    EXPECT_EQ(dst.at(0, 0), 0xffffffffu);
    // The fill rectangle runs past the 4x4 buffer, and only (2..3, 2..3) change.
    fillPixels(dst.view(), IRect{2, 2, 10, 10}, 0x80000000u);
    EXPECT_EQ(dst.at(3, 3), 0x80000000u);
    EXPECT_EQ(dst.at(1, 3), 0xffffffffu);
}

TEST(PixelBuffer, SubViewsShareThePixels) {
    PixelBuffer buffer(10, 10);
    // The requested rectangle is wider than the buffer, so the view is cut to 10 - 4 = 6 columns.
    PixelView sub = buffer.view().subView(IRect{4, 5, 20, 2});
    EXPECT_EQ(sub.width, 6);
    EXPECT_EQ(sub.height, 2);
    Canvas canvas(sub, 1.0f);
    canvas.setColor(0xffffffffu);
    // The canvas sees only the sub-view, yet the paint shows up in the parent at offset (4, 5).
    canvas.fill();
    EXPECT_EQ(paintedBounds(buffer), (IRect{4, 5, 6, 2}));
}

TEST(PixelBuffer, PremultiplyRoundTrips) {
    const uint32_t colours[] = {0xff123456u, 0x80ff8000u, 0x00ffffffu, 0x40408040u};
    for (uint32_t c : colours) {
        uint32_t back = unpremultiply(premultiply(c));
        if ((c >> 24) == 0) {
            EXPECT_EQ(back, 0u);
            continue;
        }
        // Below half alpha, premultiplying drops more precision, so the allowed error grows from 2
        // to 4.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(static_cast<int>((back >> shift) & 0xff),
                        static_cast<int>((c >> shift) & 0xff), (c >> 24) < 0x80 ? 4 : 2);
    }
    // A negative width is expected to give an empty buffer.
    PixelBuffer b(-3, 4);
    EXPECT_EQ(b.width, 0);
    EXPECT_TRUE(b.pixels.empty());
}

} // namespace
} // namespace visage::test
