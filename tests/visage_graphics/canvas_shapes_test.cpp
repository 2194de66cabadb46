/*
 * Tests visage's Canvas on CPU pixel buffers. The cases cover anti-aliased coverage at edges,
 * painted area against each shape's geometric area at 1x and 2x, bounds and holes of single
 * shapes, strokes that do not depend on the clip, and saving and restoring state. Colour blending,
 * rejection of bad arguments and a snapshot sheet of shapes are covered too. Surface aims a Canvas
 * at a fresh PixelBuffer in opaque white, so a pixel's alpha reads as its coverage.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "snapshot.h"

namespace visage::test {
namespace {

constexpr float kPi = 3.14159265f;

struct Surface {
    PixelBuffer buffer;
    Canvas canvas;

    Surface(int w, int h, float dpi = 1.0f) : buffer(w, h) {
        canvas.setTarget(buffer.view(), dpi);
        canvas.setColor(0xffffffffu);
    }
};

TEST(CanvasCoverage, HalfCoveredPixelsAreHalfBlended) {
    struct Case {
        float dpi;
        float x, y, w, h; // logical
        int px, py;       // native pixel to look at
        int alpha;
    };
    // Coverage becomes alpha as coverage × 255, so half is about 128 and a quarter about 64. At
    // dpi 2, logical values double before coverage is computed: width 5.25 reaches native 10.5, so
    // pixel 10 is half covered. In the corner case, width 10.5 and height 3.5 leave pixel (10, 3)
    // half by half covered, which is 64.
    const Case cases[] = {
        {1.0f, 0, 0, 10.5f, 4, 10, 1, 128},   // right edge through the pixel's middle
        {1.0f, 0, 0, 10.5f, 4, 9, 1, 255},    // inside
        {1.0f, 0, 0, 10.5f, 4, 11, 1, 0},     // outside
        {1.0f, 2.5f, 0, 5, 4, 2, 1, 128},     // left edge
        {1.0f, 0, 0, 4, 3.25f, 1, 3, 64},     // bottom edge a quarter in
        {1.0f, 0, 0, 10.5f, 3.5f, 10, 3, 64}, // corner: half by half
        {2.0f, 0, 0, 5.25f, 2, 10, 1, 128},   // logical 5.25 is native 10.5
        {2.0f, 0.25f, 0, 2, 2, 0, 1, 128},    // logical 0.25 is native 0.5
    };
    for (const Case& c : cases) {
        Surface s(24, 12, c.dpi);
        s.canvas.rectangle(c.x, c.y, c.w, c.h);
        EXPECT_NEAR(alphaAt(s.buffer, c.px, c.py), c.alpha, 2)
            << "dpi " << c.dpi << " rect " << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(CanvasCoverage, PaintedAreaMatchesGeometry) {
    struct Case {
        const char* name;
        void (*draw)(Canvas&);
        double area;
    };
    // Expected areas are in logical pixels. The circle's diameter 41 gives radius 20.5, and the
    // ring has radii 20 and 14. A rounded rectangle loses (4 − π)·r² at its corners, so r = 8
    // takes off (4 − π)·64. A round-capped segment adds two half discs of radius 3 (π·9) to length
    // × thickness. The rounded border's inner edge has radius 7, which gives 49. The shadow is
    // expected to hold exactly the rectangle's area, spread out.
    const Case cases[] = {
        {"circle", [](Canvas& c) { c.circle(10.3f, 12.7f, 41.0f); }, kPi * 20.5 * 20.5},
        {"ring", [](Canvas& c) { c.ring(10, 10, 40, 6); }, kPi * (20.0 * 20 - 14.0 * 14)},
        {"rounded rectangle", [](Canvas& c) { c.roundedRectangle(5.5f, 6, 40, 30, 8); },
         40.0 * 30 - (4 - kPi) * 64},
        {"rounded segment", [](Canvas& c) { c.segment(10, 10, 40, 30, 6, true); },
         std::hypot(30.0, 20.0) * 6 + kPi * 9},
        {"flat segment", [](Canvas& c) { c.segment(10, 10, 40, 30, 6, false); },
         std::hypot(30.0, 20.0) * 6},
        {"rectangle border", [](Canvas& c) { c.rectangleBorder(4.5f, 4, 40, 30, 3); },
         40.0 * 30 - 34.0 * 24},
        {"rounded border", [](Canvas& c) { c.roundedRectangleBorder(4, 4, 40, 30, 10, 3); },
         (40.0 * 30 - (4 - kPi) * 100) - (34.0 * 24 - (4 - kPi) * 49)},
        {"shadow", [](Canvas& c) { c.rectangleShadow(10, 10, 30, 20, 6); }, 30.0 * 20},
    };
    for (const Case& c : cases) {
        for (float dpi : {1.0f, 2.0f}) {
            Surface s(140, 140, dpi);
            c.draw(s.canvas);
            // Native area grows with dpi squared. The tolerance is 1.5% plus one pixel: the
            // circle's π·20.5² ≈ 1320.3 allows about 20.8 at 1x.
            double expected = c.area * dpi * dpi;
            EXPECT_NEAR(paintedArea(s.buffer), expected, expected * 0.015 + 1.0)
                << c.name << " at dpi " << dpi;
        }
    }
}

// circle takes the top-left corner of its bounding square and its diameter: (10, 20) with 30 spans
// 10..40 by 20..50, and the centre (25, 35) is fully covered.
TEST(CanvasShapes, CircleTakesTopLeftAndDiameter) {
    Surface s(64, 64);
    s.canvas.circle(10, 20, 30);
    EXPECT_EQ(paintedBounds(s.buffer, 8), (IRect{10, 20, 30, 30}));
    EXPECT_EQ(alphaAt(s.buffer, 25, 35), 255);
}

TEST(CanvasShapes, RoundedEndsReachBeyondFlatEnds) {
    // Horizontal stroke from x = 10 to 30, 6 px wide, along y = 10.
    for (bool rounded : {false, true}) {
        Surface s(48, 24);
        s.canvas.segment(10, 10, 30, 10, 6, rounded);
        IRect b = paintedBounds(s.buffer, 8);
        // Half the thickness, 3, puts the stroke's rows at 7..13. Round caps extend each end by
        // that radius, to 7..33, and flat ends stop at 10..30.
        EXPECT_EQ(b.y, 7);
        EXPECT_EQ(b.bottom(), 13);
        if (rounded) {
            EXPECT_EQ(b.x, 7);
            EXPECT_EQ(b.right(), 33);
            EXPECT_GT(alphaAt(s.buffer, 8, 10), 200);
        } else {
            EXPECT_EQ(b.x, 10);
            EXPECT_EQ(b.right(), 30);
            EXPECT_EQ(alphaAt(s.buffer, 9, 10), 0);
            EXPECT_EQ(alphaAt(s.buffer, 10, 10), 255);
        }
    }
}

TEST(CanvasShapes, SegmentWithoutThicknessDrawsNothing) {
    Surface s(20, 20);
    // Zero and negative thickness both draw nothing, with or without round caps.
    s.canvas.segment(2, 2, 15, 15, 0, true);
    s.canvas.segment(2, 2, 15, 15, -3, false);
    s.canvas.segment(5, 5, 5, 5, 4, false); // zero length, square ends: no area
    EXPECT_EQ(paintedArea(s.buffer), 0.0);
}

// A stroke's pixels do not depend on the clip: painted through narrow strips of columns at
// every offset, each pixel gets what the whole stroke gives it. The edge pixels are worked out
// several at a time, and a strip ends such a group anywhere.
TEST(CanvasShapes, AStrokePaintedInStripsEqualsTheWholeStroke) {
    struct Stroke {
        float ax, ay, bx, by, thickness;
        bool rounded;
    };
    const Stroke strokes[] = {
        {3.3f, 4.1f, 40.7f, 17.9f, 1.0f, false},  // thin and shallow, as a spoke
        {21.5f, 1.5f, 24.5f, 22.5f, 1.0f, false}, // thin and steep
        {2.0f, 10.5f, 44.0f, 10.5f, 1.8f, false}, // level
        {30.2f, 2.2f, 6.8f, 20.6f, 5.0f, true},   // thick, round ends
        {12.0f, 3.0f, 12.0f, 21.0f, 2.5f, true},  // upright
    };
    for (const Stroke& k : strokes) {
        const auto paint = [&k](PixelBuffer& buffer, const IRect& clip) {
            Canvas canvas;
            canvas.setTarget(buffer.view(), 1.0f);
            canvas.beginDraw(0.0f, 0.0f, clip);
            // A translucent colour over an opaque background makes a pixel painted twice differ
            // from one painted once, so a strip whose paint went beyond its clip would show.
            canvas.setColor(0xc0e08040u);
            canvas.segment(k.ax, k.ay, k.bx, k.by, k.thickness, k.rounded);
        };
        PixelBuffer whole(48, 24);
        whole.clear(0xff102030u);
        paint(whole, whole.bounds());
        // Strip widths 1 to 5 move the clip boundary across every column offset, so each way of
        // splitting a group of edge pixels is tried.
        for (int strip = 1; strip <= 5; ++strip) {
            PixelBuffer parts(48, 24);
            parts.clear(0xff102030u);
            // Each strip gets a fresh Canvas clipped by beginDraw. When 48 is not a multiple of
            // the width, the last clip runs past the buffer: a width of 5 ends with columns
            // 45..49.
            for (int x = 0; x < 48; x += strip) paint(parts, {x, 0, strip, 24});
            EXPECT_EQ(parts.pixels, whole.pixels) << k.ax << " strips of " << strip;
        }
    }
}

TEST(CanvasShapes, RingBandLiesInsideTheOuterDiameter) {
    Surface s(64, 64);
    s.canvas.ring(10, 10, 40, 4); // centre (30, 30), outer radius 20, inner 16
    EXPECT_EQ(paintedBounds(s.buffer, 8), (IRect{10, 10, 40, 40}));
    EXPECT_EQ(alphaAt(s.buffer, 30, 30), 0);   // hole
    EXPECT_EQ(alphaAt(s.buffer, 30, 25), 0);   // still hole at radius ~4.5
    EXPECT_EQ(alphaAt(s.buffer, 30, 12), 255); // band, radius 17.5
    EXPECT_EQ(alphaAt(s.buffer, 12, 30), 255);

    Surface thick(64, 64);
    thick.canvas.ring(10, 10, 40, 25); // thicker than the radius: a full disc
    EXPECT_EQ(alphaAt(thick.buffer, 30, 30), 255);
}

TEST(CanvasShapes, BordersLieInside) {
    Surface s(64, 64);
    // A border of thickness 2 fills columns 10 and 11 inside the left edge, paints nothing outside
    // the rectangle, and leaves the middle empty.
    s.canvas.rectangleBorder(10, 10, 30, 20, 2);
    EXPECT_EQ(paintedBounds(s.buffer), (IRect{10, 10, 30, 20}));
    EXPECT_EQ(alphaAt(s.buffer, 11, 20), 255);
    EXPECT_EQ(alphaAt(s.buffer, 12, 20), 0);
    EXPECT_EQ(alphaAt(s.buffer, 25, 20), 0);

    Surface r(64, 64);
    r.canvas.roundedRectangleBorder(10, 10, 30, 20, 6, 2);
    EXPECT_EQ(paintedBounds(r.buffer, 8), (IRect{10, 10, 30, 20}));
    EXPECT_EQ(alphaAt(r.buffer, 25, 11), 255);
    EXPECT_EQ(alphaAt(r.buffer, 25, 20), 0);
    EXPECT_EQ(alphaAt(r.buffer, 10, 10), 0); // the rounded corner leaves the corner pixel
}

TEST(CanvasShapes, ShadowIsHalfAtTheEdgeAndFadesOverTheSpread) {
    Surface s(80, 60);
    s.canvas.rectangleShadow(20, 20, 40, 20, 8);
    // Left edge at x = 20: the pixel straddling it is about half.
    int atEdge = (alphaAt(s.buffer, 19, 30) + alphaAt(s.buffer, 20, 30)) / 2;
    // Averaging the two pixels on either side of x = 20 evens out where the half-way point falls
    // between them.
    EXPECT_NEAR(atEdge, 128, 20);
    EXPECT_EQ(alphaAt(s.buffer, 15, 30), 0);   // beyond the grown edge (x = 16)
    EXPECT_EQ(alphaAt(s.buffer, 25, 30), 255); // spread/2 inside
    // Coverage must rise toward the edge: a pixel further out is fainter.
    EXPECT_LT(alphaAt(s.buffer, 17, 30), alphaAt(s.buffer, 19, 30));
}

TEST(CanvasShapes, CornerRadiusIsAtLeastOneNativePixel) {
    Surface s(20, 20);
    // A radius of 0 is raised to one native pixel, so the corner pixel is partly cut but still
    // mostly covered, and its neighbour is full.
    s.canvas.roundedRectangle(0, 0, 10, 10, 0);
    EXPECT_LT(alphaAt(s.buffer, 0, 0), 255);
    EXPECT_GT(alphaAt(s.buffer, 0, 0), 150);
    EXPECT_EQ(alphaAt(s.buffer, 1, 0), 255);
}

TEST(CanvasState, TranslationIsRelativeAndRestored) {
    Surface s(40, 40, 2.0f);
    s.canvas.saveState();
    s.canvas.setPosition(5, 2);
    s.canvas.setPosition(1, 1); // adds up: (6, 3)
    s.canvas.rectangle(0, 0, 2, 2);
    s.canvas.restoreState();
    s.canvas.restoreState(); // an empty stack does nothing
    // The position (6, 3) and the 2 × 2 rectangle are logical, so at dpi 2 they land at native
    // (12, 6) with size 4 × 4.
    EXPECT_EQ(paintedBounds(s.buffer), (IRect{12, 6, 4, 4}));
    s.canvas.setColor(0xff0000ffu);
    s.canvas.rectangle(0, 0, 1, 1);
    // Restoring put the origin back at (0, 0). The new 1 × 1 rectangle covers native 0..1 and does
    // not touch (12, 6).
    EXPECT_EQ(s.buffer.at(0, 0), 0xff0000ffu);
    EXPECT_EQ(s.buffer.at(12, 6), 0xffffffffu);
}

TEST(CanvasState, SaveAndRestoreCoverColour) {
    Surface s(10, 10);
    s.canvas.setColor(0xff00ff00u);
    s.canvas.saveState();
    s.canvas.setColor(0xffff0000u);
    s.canvas.restoreState();
    // fill covers the whole target with the restored colour, not the one set inside the saved
    // state.
    s.canvas.fill();
    EXPECT_EQ(s.buffer.at(5, 5), 0xff00ff00u);
}

TEST(CanvasState, BeginDrawSetsOriginClipAndNoColour) {
    PixelBuffer buffer(40, 40);
    Canvas canvas(buffer.view(), 1.0f);
    canvas.setColor(0xffffffffu);
    canvas.beginDraw(10, 10, IRect{10, 10, 8, 8});
    canvas.rectangle(0, 0, 100, 100); // no colour yet: nothing
    EXPECT_EQ(paintedArea(buffer), 0.0);
    canvas.setColor(0xffffffffu);
    // Coordinates are now relative to (10, 10), so this rectangle starts at 5 in the buffer; the
    // clip trims it to exactly the clip rectangle.
    canvas.rectangle(-5, -5, 100, 100);
    EXPECT_EQ(paintedBounds(buffer), (IRect{10, 10, 8, 8}));
    canvas.setColor(0xff000000u);
    canvas.circle(4, 4, 8); // centre on the clip's corner (18, 18): only a quarter lands
    EXPECT_EQ(buffer.at(17, 17), 0xff000000u);
    EXPECT_EQ(buffer.at(19, 19), 0u);
}

TEST(CanvasState, ClipRectNarrowsAndIsRestored) {
    Surface s(30, 30);
    s.canvas.saveState();
    s.canvas.setPosition(5, 5);
    s.canvas.setClipRect(0, 0, 10, 4);
    s.canvas.fill();
    // The clip was set relative to the position (5, 5) and is dropped on restore, so the second
    // fill covers all 30 × 30 = 900 pixels.
    s.canvas.restoreState();
    EXPECT_EQ(paintedBounds(s.buffer), (IRect{5, 5, 10, 4}));
    s.canvas.fill();
    EXPECT_EQ(paintedArea(s.buffer), 900.0);
}

TEST(CanvasState, SizeIsTheWholeTargetInNativePixels) {
    PixelBuffer buffer(50, 30);
    Canvas canvas(buffer.view(), 2.0f);
    EXPECT_EQ(canvas.width(), 50);
    EXPECT_EQ(canvas.height(), 30);
    EXPECT_EQ(canvas.dpiScale(), 2.0f);
    // width and height report the target's native size, not its logical size (50 × 30 at dpi 2,
    // not 25 × 15). setNativeSize overrides that size, and beginDraw's clip leaves it unchanged.
    canvas.setNativeSize(980, 714);
    canvas.beginDraw(3, 4, IRect{3, 4, 10, 10});
    EXPECT_EQ(canvas.width(), 980);
    EXPECT_EQ(canvas.height(), 714);
}

TEST(CanvasColour, TranslucentColoursBlendOverWhatIsThere) {
    Surface s(4, 4);
    s.canvas.setColor(0xff0000ffu);
    s.canvas.fill();
    s.canvas.setColor(0x80ff0000u);
    s.canvas.fill();
    EXPECT_EQ(alphaAt(s.buffer, 1, 1), 255);
    // Source-over with alpha 128 gives red 255 × 128/255 = 128, and the old channel keeps 255 ×
    // 127/255 = 127. The alpha stays 255 because the destination was opaque.
    EXPECT_NEAR(redAt(s.buffer, 1, 1), 128, 2);
    EXPECT_NEAR(blueAt(s.buffer, 1, 1), 127, 2);
    s.canvas.setColor(0x00ffffffu); // alpha byte 0: transparent
    s.canvas.fill();
    EXPECT_NEAR(redAt(s.buffer, 1, 1), 128, 2);
}

TEST(CanvasShapes, BadArgumentsDrawNothing) {
    Surface s(20, 20);
    const float nan = std::nanf("");
    s.canvas.rectangle(0, 0, -5, 5);
    s.canvas.rectangle(nan, 0, 5, 5);
    s.canvas.roundedRectangle(0, 0, 0, 5, 2);
    s.canvas.circle(5, 5, nan);
    s.canvas.circle(5, 5, -2);
    s.canvas.ring(0, 0, 10, 0);
    s.canvas.rectangleBorder(0, 0, 10, 10, -1);
    s.canvas.segment(nan, 0, 5, 5, 2, true);
    // A rectangle far outside the target is finite but paints nothing.
    s.canvas.rectangle(1e9f, 1e9f, 5, 5);
    EXPECT_EQ(paintedArea(s.buffer), 0.0);
    // The circle's centre lands at (10, 10) and its radius is about 1e6, so all 20 × 20 = 400
    // pixels are fully covered.
    s.canvas.circle(-1e6f, -1e6f, 2e6f + 20); // huge but finite: covers the target
    EXPECT_EQ(paintedArea(s.buffer), 400.0);
}

TEST(CanvasSnapshot, ShapeSampler) {
    for (float dpi : {1.0f, 2.0f}) {
        // The buffer is sized by dpi so both snapshots hold the same logical layout, and only the
        // rendering density differs.
        PixelBuffer buffer(static_cast<int>(260 * dpi), static_cast<int>(120 * dpi));
        Canvas canvas(buffer.view(), dpi);
        canvas.setColor(0xff141518u);
        canvas.fill();
        canvas.setColor(0x80000000u);
        canvas.roundedRectangleShadow(12, 14, 60, 40, 6, 8);
        canvas.setColor(0xff1f2125u);
        canvas.roundedRectangle(10, 10, 60, 40, 6);
        canvas.setColor(0xff33363cu);
        canvas.roundedRectangleBorder(10, 10, 60, 40, 6, 1.5f);
        canvas.setColor(0xffff6326u);
        // Forty-eight short round-capped segments of radius 25 around (130, 35) approximate a
        // 270-degree (1.5π) arc that starts at 1.25π; neighbouring caps overlap where the segments
        // meet.
        for (int k = 0; k < 48; ++k) {
            float a0 = 1.25f * kPi + 1.5f * kPi * k / 48,
                  a1 = 1.25f * kPi + 1.5f * kPi * (k + 1) / 48;
            canvas.segment(130 + 25 * std::cos(a0), 35 + 25 * std::sin(a0), 130 + 25 * std::cos(a1),
                           35 + 25 * std::sin(a1), 3, true);
        }
        canvas.setColor(0xff1fd1c1u);
        canvas.ring(180, 10, 50, 3);
        canvas.circle(200, 30, 10);
        canvas.setColor(0xffe4e6e9u);
        canvas.segment(20, 70, 80, 110, 4, false);
        canvas.segment(40, 70, 100, 110, 4, true);
        canvas.rectangleBorder(120, 70, 50, 40, 2);
        // A thin rectangle with fractional edges gives partial coverage on all four sides.
        canvas.rectangle(180.5f, 75.5f, 30.25f, 0.5f);
        writeSnapshot(buffer, dpi == 1.0f ? "shapes_1x" : "shapes_2x");
    }
}

} // namespace
} // namespace visage::test
