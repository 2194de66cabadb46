/*
 * Tests Canvas::svg against expected pixels: colour handling, fill none, viewBox fitting,
 * transforms, path commands, shape areas, caps and joins, fill rules, skipped elements, robustness
 * against malformed and mutated input, and a snapshot. Every case renders through draw() into a
 * fresh transparent PixelBuffer and is judged by paintedBounds, paintedArea or single pixels, with
 * alpha thresholds that ignore anti-aliased fringes.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "snapshot.h"

namespace visage::test {
namespace {

// Used only to work out expected areas, where 2% tolerance dwarfs the rounding.
constexpr float kPi = 3.14159265f;

// Wraps the buffer so that draw() can hand back the whole render by value.
struct Drawn {
    PixelBuffer buffer;
};

// The box (x, y, w, h) is in logical units, and dpi scales it to device pixels. The buffer
// defaults to 64x64 and the colour to a blue that the checks compare against.
Drawn draw(const char* svg, float x, float y, float w, float h, int width = 64, int height = 64,
           float dpi = 1.0f, uint32_t color = 0xff2050c0u) {
    Drawn d{PixelBuffer(width, height)};
    Canvas canvas(d.buffer.view(), dpi);
    canvas.setColor(color);
    // The length is passed explicitly, taken from strlen, so the text ends at its terminator.
    canvas.svg(svg, static_cast<int>(std::strlen(svg)), x, y, w, h);
    return d;
}

// With the string form, both rectangles come out in the canvas colour, even the one with fill
// #ff0000. With the Svg object form, only the currentColor rectangle takes the canvas green.
TEST(Svg, EveryPaintTakesTheCurrentColour) {
    const char* doc = R"(<svg viewBox="0 0 10 10"><rect x="0" y="0" width="5" height="10"
        fill="currentColor"/><rect x="5" y="0" width="5" height="10" fill="#ff0000"/></svg>)";
    Drawn d = draw(doc, 0, 0, 20, 20, 20, 20);
    // The 10-unit viewBox maps onto 20 pixels, so the left rectangle covers x 0..9 and the right
    // one x 10..19.
    EXPECT_EQ(d.buffer.at(3, 10), 0xff2050c0u);
    EXPECT_EQ(d.buffer.at(15, 10), 0xff2050c0u);

    // The object form keeps the document's own colours.
    PixelBuffer own(20, 20);
    Canvas canvas(own.view(), 1.0f);
    canvas.setColor(0xff00ff00u);
    canvas.svg(Svg(doc, static_cast<int>(std::strlen(doc))), 0, 0, 20, 20);
    EXPECT_EQ(own.at(3, 10), 0xff00ff00u);
    EXPECT_EQ(own.at(15, 10), 0xffff0000u);
}

// The 4-wide stroke on r = 16 spans radii 14 to 18, so the ring's area is pi * (324 - 196), about
// 402 pixels.
TEST(Svg, FillNoneLeavesTheInsideEmpty) {
    const char* doc = R"(<svg viewBox="0 0 40 40"><g fill="none" stroke="currentColor"
        stroke-width="4"><circle cx="20" cy="20" r="16"/></g></svg>)";
    Drawn d = draw(doc, 0, 0, 40, 40, 40, 40);
    EXPECT_EQ(alphaAt(d.buffer, 20, 20), 0);
    EXPECT_EQ(alphaAt(d.buffer, 20, 4), 255); // on the outline (y = 4 is r = 16)
    // Row 1's centre lies 18.5 from the centre, just past the outer radius of 18.
    EXPECT_EQ(alphaAt(d.buffer, 20, 1), 0);
    double ring = kPi * (18.0 * 18 - 14.0 * 14);
    EXPECT_NEAR(paintedArea(d.buffer), ring, ring * 0.02);
}

// A 10x10 viewBox in a 40x20 box scales by the smaller factor, 2, into a 20x20 square centred
// across: x = (40 - 20) / 2 = 10. The 20x40 box at x 4 centres it down instead: y = 10. At dpi 2
// the 10x10 box becomes 20 device pixels.
TEST(Svg, ViewBoxIsFittedCentredWithAspectKept) {
    const char* doc =
        R"(<svg viewBox="-5 -5 10 10"><rect x="-5" y="-5" width="10" height="10"/></svg>)";
    Drawn wide = draw(doc, 0, 0, 40, 20, 48, 24);
    EXPECT_EQ(paintedBounds(wide.buffer), (IRect{10, 0, 20, 20}));
    Drawn tall = draw(doc, 4, 0, 20, 40, 48, 48);
    EXPECT_EQ(paintedBounds(tall.buffer), (IRect{4, 10, 20, 20}));
    Drawn scaled = draw(doc, 0, 0, 10, 10, 48, 48, 2.0f);
    EXPECT_EQ(paintedBounds(scaled.buffer), (IRect{0, 0, 20, 20}));
}

// Each case wraps a 10x10 rectangle in a group transform. For example, rotate(90 20 20) maps (x,
// y) to (40 - y, x), which sends the rectangle to x 30..40 and y 0..10.
TEST(Svg, TransformsAreApplied) {
    struct Case {
        const char* transform;
        IRect expected;
    };
    const Case cases[] = {
        {"translate(10,5)", {10, 5, 10, 10}},
        {"scale(2)", {0, 0, 20, 20}},
        {"translate(40 0) scale(-1 1)", {30, 0, 10, 10}},
        {"matrix(1 0 0 1 3 4)", {3, 4, 10, 10}},
        {"rotate(90 20 20)", {30, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        std::string doc = std::string(R"(<svg viewBox="0 0 40 40"><g transform=")") + c.transform +
                          R"("><rect width="10" height="10"/></g></svg>)";
        Drawn d = draw(doc.c_str(), 0, 0, 40, 40, 40, 40);
        // Threshold 8 ignores the faint edge pixels that rotation and scaling leave.
        EXPECT_EQ(paintedBounds(d.buffer, 8), c.expected) << c.transform;
    }
}

// Both paths trace the same outline, one in absolute and one in relative commands, including the
// smooth S and T forms that reflect the previous control point.
TEST(Svg, PathCommandsRelativeEqualAbsolute) {
    const char* absolute = R"(<svg viewBox="0 0 40 40"><path d="M5 5 L35 5 L35 15 H25 V35
        C20 38 15 38 10 35 S 5 30 5 25 Q5 15 10 15 T 5 5 Z"/></svg>)";
    const char* relative = R"(<svg viewBox="0 0 40 40"><path d="m5 5 l30 0 l0 10 h-10 v20
        c-5 3-10 3-15 0 s-5-5-5-10 q0-10 5-10 t-5-10 z"/></svg>)";
    Drawn a = draw(absolute, 0, 0, 40, 40, 40, 40);
    Drawn r = draw(relative, 0, 0, 40, 40, 40, 40);
    // This guards against both renders being empty, which would match trivially.
    ASSERT_GT(paintedArea(a.buffer), 300.0);
    int differing = 0;
    for (size_t i = 0; i < a.buffer.pixels.size(); ++i) {
        int da =
            static_cast<int>(a.buffer.pixels[i] >> 24) - static_cast<int>(r.buffer.pixels[i] >> 24);
        // Up to 2 levels of alpha difference per pixel are allowed for float rounding between the
        // two ways of adding up coordinates.
        differing += std::abs(da) > 2;
    }
    EXPECT_EQ(differing, 0);
}

// The expected areas are: 256 pi for the r = 16 disc, half that for the half disc, 15 * 8 * pi for
// the ellipse, 32 * 24 minus four corners of 36 - 9 pi each for the rounded rectangle, 32 * 32 / 2
// for the triangle, 32 * 4 for the butt-capped line, and 36 * 4 for the square-capped polyline,
// whose caps add 2 at each end.
TEST(Svg, ArcsEllipsesAndRoundedRectangles) {
    struct Case {
        const char* body;
        double area;
    };
    const Case cases[] = {
        {R"(<path d="M4 20 A16 16 0 1 0 36 20 A16 16 0 1 0 4 20 Z"/>)", kPi * 256},
        {R"(<path d="M4 20a16 16 0 0 1 32 0z"/>)", kPi * 128}, // half disc
        {R"(<ellipse cx="20" cy="20" rx="15" ry="8"/>)", kPi * 120},
        {R"(<rect x="4" y="8" width="32" height="24" rx="6"/>)", 32.0 * 24 - (4 - kPi) * 36},
        {R"(<polygon points="4,4 36,4 4,36"/>)", 512.0},
        {R"(<line x1="4" y1="20" x2="36" y2="20" stroke="#000" stroke-width="4"/>)", 128.0},
        {R"(<polyline points="4,10 36,10" fill="none" stroke="red" stroke-width="4"
             stroke-linecap="square"/>)",
         36.0 * 4},
    };
    for (const Case& c : cases) {
        std::string doc = std::string(R"(<svg viewBox="0 0 40 40">)") + c.body + "</svg>";
        Drawn d = draw(doc.c_str(), 0, 0, 40, 40, 40, 40);
        // The 1-pixel slack keeps small shapes from failing on anti-aliased rounding alone.
        EXPECT_NEAR(paintedArea(d.buffer), c.area, c.area * 0.02 + 1.0) << c.body;
    }
}

TEST(Svg, StrokeCapsAndJoins) {
    // A 20-long, 6-wide horizontal stroke from x 10 to 30 on y 20 inks rows 17..22 whatever the
    // cap.
    auto inked = [](const char* cap) {
        std::string doc =
            std::string(R"(<svg viewBox="0 0 40 40"><path d="M10 20 L30 20" stroke="currentColor"
            stroke-width="6" stroke-linecap=")") +
            cap + R"("/></svg>)";
        return paintedBounds(draw(doc.c_str(), 0, 0, 40, 40, 40, 40).buffer, 8);
    };
    EXPECT_EQ(inked("butt"), (IRect{10, 17, 20, 6}));
    // Round and square caps reach half the width, 3 pixels, past each end: 7..33, which is 26
    // wide.
    EXPECT_EQ(inked("round"), (IRect{7, 17, 26, 6}));
    EXPECT_EQ(inked("square"), (IRect{7, 17, 26, 6}));

    const char* miter = R"(<svg viewBox="0 0 40 40"><path d="M5 30 L20 10 L35 30" fill="none"
        stroke="#000" stroke-width="4" stroke-linejoin="miter"/></svg>)";
    const char* bevel = R"(<svg viewBox="0 0 40 40"><path d="M5 30 L20 10 L35 30" fill="none"
        stroke="#000" stroke-width="4" stroke-linejoin="bevel"/></svg>)";
    IRect m = paintedBounds(draw(miter, 0, 0, 40, 40, 40, 40).buffer, 8);
    IRect b = paintedBounds(draw(bevel, 0, 0, 40, 40, 40, 40).buffer, 8);
    // At the apex (20, 10), the miter extends the stroke's outer edges to a point above the
    // bevel's flat cut, so its top row is smaller.
    EXPECT_LT(m.y, b.y); // the miter's tip reaches higher
}

// Both squares run the same way round (right, down, left), so inside the inner square the winding
// is 2. Nonzero fills it, and even-odd makes a hole there.
TEST(Svg, EvenOddMakesHoles) {
    const char* nonzero =
        R"(<svg viewBox="0 0 40 40"><path d="M0 0H40V40H0Z M10 10H30V30H10Z"/></svg>)";
    const char* evenodd =
        R"(<svg viewBox="0 0 40 40"><path fill-rule="evenodd" d="M0 0H40V40H0Z M10 10H30V30H10Z"/></svg>)";
    EXPECT_EQ(alphaAt(draw(nonzero, 0, 0, 40, 40, 40, 40).buffer, 20, 20), 255);
    EXPECT_EQ(alphaAt(draw(evenodd, 0, 0, 40, 40, 40, 40).buffer, 20, 20), 0);
}

// The prolog, the comment containing a rect, the defs, the title, display none and style fill:none
// must all paint nothing. Only the 5x5 rectangle paints, in black at opacity 0.5.
TEST(Svg, HiddenAndUnpaintedElementsAreSkipped) {
    const char* doc = R"(<?xml version="1.0"?><!-- a comment <rect/> -->
        <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">
        <defs><rect id="r" width="40" height="40"/></defs>
        <title>title</title>
        <rect width="40" height="40" display="none"/>
        <rect width="40" height="40" style="fill:none"/>
        <rect x="10" y="10" width="5" height="5" style="fill: currentColor; opacity: 0.5"/>
        </svg>)";
    Drawn d = draw(doc, 0, 0, 40, 40, 40, 40, 1.0f, 0xff000000u);
    EXPECT_EQ(paintedBounds(d.buffer), (IRect{10, 10, 5, 5}));
    // Half opacity gives alpha about 0.5 * 255 = 128.
    EXPECT_NEAR(alphaAt(d.buffer, 12, 12), 128, 2);
}

// These cover empty text, a tag cut off early, a zero viewBox, bad numbers in paths, numbers after
// z, huge and NaN values, zero-radius arcs and unclosed groups. Each case only has to return.
TEST(Svg, MalformedInputDrawsWhatItCanAndNeverCrashes) {
    const char* cases[] = {
        "",
        "not svg at all",
        "<svg",
        "<svg viewBox=\"0 0 0 0\"><rect width=\"5\" height=\"5\"/></svg>",
        "<svg viewBox=\"0 0 10 10\"><path d=\"M 1 1 L 5 x 7 Z\"/></svg>",
        "<svg viewBox=\"0 0 10 10\"><path d=\"L 5 5 5\"/></svg>",
        "<svg viewBox=\"0 0 10 10\"><path d=\"M0 0 L5 5 Z 3 4\"/></svg>", // numbers after z
        "<svg viewBox=\"0 0 10 10\"><path d=\"M1e30 1e30 L-1e30 5 L 3 1e38 Z\"/></svg>",
        "<svg viewBox=\"0 0 10 10\"><circle r=\"1e30\"/><rect width=\"nan\" height=\"5\"/>",
        "<svg viewBox=\"0 0 10 10\"><g><g><path d=\"M0 0 A 0 0 0 1 1 5 5 a5 5 0 1 1 0 0\" "
        "stroke=\"red\"/></svg>",
    };
    for (const char* c : cases) {
        Drawn d = draw(c, 0, 0, 40, 40, 40, 40);
        SUCCEED() << c;
    }
    // A path that stops at a bad number keeps what came before it.
    Drawn partial = draw("<svg viewBox=\"0 0 10 10\"><path d=\"M0 0 H10 V10 H0 Z L 5 x\"/></svg>",
                         0, 0, 10, 10, 10, 10);
    EXPECT_EQ(paintedArea(partial.buffer), 100.0);
}

// The replacement is five characters for five, so the string is edited in place. The second call
// normally gets the same pointer and length with different contents, and must still show the
// rectangle moved to x 9.
TEST(Svg, AReusedBufferShowsItsNewDrawing) {
    std::string buffer =
        R"(<svg viewBox="0 0 40 40"><rect x="0" y="0" width="10" height="10"/></svg>)";
    EXPECT_EQ(paintedBounds(draw(buffer.c_str(), 0, 0, 40, 40, 40, 40).buffer),
              (IRect{0, 0, 10, 10}));
    buffer.replace(buffer.find("x=\"0\""), 5, "x=\"9\"");
    EXPECT_EQ(paintedBounds(draw(buffer.c_str(), 0, 0, 40, 40, 40, 40).buffer),
              (IRect{9, 0, 10, 10}));
}

// Each of 400 rounds starts again from the base document and makes 1 to 6 random edits: a swap, a
// deletion of up to 8 characters, or an insertion, drawn from SVG syntax characters. The base is
// far longer than the 48 characters that can be deleted, so doc.size() stays above zero for the
// modulo.
TEST(Svg, MutatedDocumentsNeverCrash) {
    const std::string base = R"svg(<svg viewBox="0 0 40 40"><g transform="rotate(10 20 20)"
        stroke="currentColor" stroke-width="3" stroke-linejoin="miter" fill="none">
        <path d="M4 20a16 16 0 0 1 32 0q-4 9-8 2t-5 3s4 5 1 6c-3 3-9 1-10-4z"/>
        <rect x="3" y="4" width="20" height="9" rx="3"/><polyline points="1,1 9,30 30,2"/>
        </g><ellipse cx="20" cy="20" rx="5" ry="9" style="fill:#123"/></svg>)svg";
    uint32_t state = 0x5eed5eedu;
    // A xorshift32 generator with a fixed seed repeats the same mutations on every run.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // The sizeof minus one keeps the terminating NUL out of the characters that get picked.
    const char alphabet[] = "<>/=\"' -.,0123456789eEaAcCmMzZ#()";
    for (int round = 0; round < 400; ++round) {
        std::string doc = base;
        int edits = 1 + next() % 6;
        for (int e = 0; e < edits; ++e) {
            size_t at = next() % doc.size();
            switch (next() % 3) {
            case 0:
                doc[at] = alphabet[next() % (sizeof(alphabet) - 1)];
                break;
            case 1:
                doc.erase(at, 1 + next() % 8);
                break;
            default:
                doc.insert(at, 1, alphabet[next() % (sizeof(alphabet) - 1)]);
                break;
            }
        }
        draw(doc.c_str(), 0, 0, 40, 40, 40, 40);
    }
    SUCCEED();
}

// Draws the same drawing large and small over a filled background at 1x and 2x, and writes the
// results as PNGs for viewing. Nothing is asserted.
TEST(Svg, Snapshot) {
    const char* cat = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-500 -420 3140 2620">
  <g fill="none" stroke="currentColor" stroke-width="70" stroke-linecap="round" stroke-linejoin="round">
    <circle cx="1070" cy="1080" r="860"/>
    <path d="M420 520 L330 -300 L880 250"/>
    <path d="M1720 520 L1810 -300 L1260 250"/>
    <path d="M560 1240 L-400 1080 M560 1330 L-420 1340 M560 1420 L-380 1600"/>
    <path d="M1580 1240 L2540 1080 M1580 1330 L2560 1340 M1580 1420 L2520 1600"/>
    <path d="M640 1380 Q1070 1780 1500 1380"/>
    <path d="M1000 1180 L1140 1180 L1070 1260 Z"/>
  </g>
  <g fill="currentColor">
    <ellipse cx="760" cy="900" rx="95" ry="160"/>
    <ellipse cx="1380" cy="900" rx="95" ry="160"/>
  </g>
</svg>)";
    for (float dpi : {1.0f, 2.0f}) {
        PixelBuffer buffer(static_cast<int>(200 * dpi), static_cast<int>(90 * dpi));
        Canvas canvas(buffer.view(), dpi);
        canvas.setColor(0xfff1efe9u);
        canvas.fill();
        canvas.setColor(0xff1a1814u);
        canvas.svg(cat, static_cast<int>(std::strlen(cat)), 5, 5, 100, 80);
        canvas.setColor(0xffd84a00u);
        canvas.svg(cat, static_cast<int>(std::strlen(cat)), 120, 40, 40, 30);
        writeSnapshot(buffer, dpi == 1.0f ? "svg_1x" : "svg_2x");
    }
}

} // namespace
} // namespace visage::test
