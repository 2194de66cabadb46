/*
 * Checks the shared drawing helpers and the font shelf: face colours for each theme, corner radii,
 * label centring, empty and bold text, rack boxes and label length, icons, and font reuse. Sketch
 * is a frame whose draw calls a lambda that each test sets, so any helper can be painted into the
 * harness window. Results are read back with pixelAt and compared by colour distance against the
 * theme background or an expected colour. Helpers that return numbers or colours are compared
 * directly, without painting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/drawing.h"
#include "editor/font_shelf.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// A frame whose drawing is given by the test.
class Sketch : public visage::Frame {
public:
    // Set by each test before paintAll. While it is empty, draw paints nothing and the frame shows
    // the background.
    std::function<void(visage::Canvas&)> paint;
    void draw(visage::Canvas& canvas) override {
        if (paint) paint(canvas);
    }
};

// For every theme, the normal face moves away from the raw face colour, darker on light themes and
// lighter on dark ones, and hover goes further the same way. Pressed is the inset colour, and Lit
// returns the colour it is given unchanged.
TEST(Drawing, ControlFaceLooks) {
    for (const Theme& theme : kThemes) {
        const float face = luminance(theme.face);
        const float normal = luminance(faceColour(theme, Face::Normal, 0).toArgb());
        const float hover = luminance(faceColour(theme, Face::Hover, 0).toArgb());
        if (isLight(theme)) {
            EXPECT_LT(normal, face);
            EXPECT_LT(hover, normal);
        } else {
            EXPECT_GT(normal, face);
            EXPECT_GT(hover, normal);
        }
        EXPECT_EQ(faceColour(theme, Face::Pressed, 0), insetColour(theme));
        EXPECT_EQ(faceColour(theme, Face::Lit, 0xFF123456).toArgb(), 0xFF123456u);
        // Disabled lies halfway between the face and the normal look.
        Rgba disabled = faceColour(theme, Face::Disabled, 0);
        Rgba halfway =
            Rgba::fromArgb(theme.face).mixedToward(faceColour(theme, Face::Normal, 0), 0.5f);
        EXPECT_NEAR(disabled.r, halfway.r, 1e-6f);
        EXPECT_NEAR(disabled.g, halfway.g, 1e-6f);
        EXPECT_NEAR(disabled.b, halfway.b, 1e-6f);
    }
    // Pressed on "paper" is lighter than its face; on "dark" darker than its background.
    EXPECT_GT(luminance(faceColour(kThemes[2], Face::Pressed, 0).toArgb()),
              luminance(kThemes[2].face));
    EXPECT_LT(luminance(faceColour(kThemes[0], Face::Pressed, 0).toArgb()),
              luminance(kThemes[0].background));
}

// A radius of 0 is raised to one device pixel, which is 1 logical pixel at scale 1 and 0.5 at
// scale 2. A radius of 4 is already larger and passes through unchanged.
TEST(Drawing, CornersAreAtLeastOneDevicePixel) {
    for (float dpi : {1.0f, 2.0f}) {
        SCOPED_TRACE(dpi);
        visage::PixelBuffer pixels(10, 10);
        visage::Canvas canvas(pixels.view(), dpi);
        EXPECT_FLOAT_EQ(cornerRadius(canvas, 0.0f), 1.0f / dpi);
        EXPECT_FLOAT_EQ(cornerRadius(canvas, 4.0f), 4.0f);
    }
}

// The four results fit x + round((width - textWidth) / 2). For example, 10 + (100 - 50) / 2 = 35,
// and (100 - 103) / 2 = -1.5 rounds to -2.
TEST(Drawing, CentredLabelPlacement) {
    EXPECT_EQ(centredLabelX(0, 100, 99), 1.0f); // round(0.5)
    EXPECT_EQ(centredLabelX(0, 100, 100), 0.0f);
    EXPECT_EQ(centredLabelX(0, 100, 103), -2.0f); // round(-1.5): overflows to the left
    EXPECT_EQ(centredLabelX(10, 100, 50), 35.0f);
}

struct DrawingFixture : ::testing::Test {
    Harness h{300, 200};
    Sketch sketch;
    void SetUp() override { h.place(sketch, 200, 100); }
    unsigned int background() const { return kThemes[0].background; }
};

// An empty string and a null pointer must both leave every pixel on the 7-pixel sample grid at the
// background colour.
TEST_F(DrawingFixture, EmptyTextsDrawNothing) {
    sketch.paint = [](visage::Canvas& canvas) {
        canvas.setColor(0xFFFFFFFF);
        boldText(canvas, "", interFont(20), visage::Font::kCenter, 0, 0, 200, 100, 1);
        centredLabel(canvas, "", interFont(20), 0, 0, 200, 100);
        boldText(canvas, nullptr, interFont(20), visage::Font::kCenter, 0, 0, 200, 100, 1);
    };
    h.paintAll();
    for (float x = 0; x < 200; x += 7)
        for (float y = 0; y < 100; y += 7) ASSERT_EQ(h.pixelAt(x, y), background());
}

// Only rows 30 to 69 are scanned, and a column counts as lit when it differs from the background
// by more than 64. The midpoint of the first and last lit columns must fall within 3 pixels of the
// centre, 100.
TEST_F(DrawingFixture, CentredLabelSitsInTheMiddle) {
    sketch.paint = [](visage::Canvas& canvas) {
        canvas.setColor(0xFFFFFFFF);
        centredLabel(canvas, "MMMM", interFont(20), 0, 0, 200, 100);
    };
    h.paintAll();
    // Find the lit columns: they are centred within a pixel or two.
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x)
        for (int y = 30; y < 70; ++y)
            if (colourDistance(h.pixelAt(static_cast<float>(x), static_cast<float>(y)),
                               background()) > 64) {
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((first + last) / 2.0, 100.0, 3.0);
}

// litColumns repaints the same sketch with or without boldText and counts the columns on row 50
// that differ from the background by more than 128.
TEST_F(DrawingFixture, BoldTextIsWiderThanOnePass) {
    auto litColumns = [&](bool bold) {
        sketch.paint = [bold](visage::Canvas& canvas) {
            canvas.setColor(0xFFFFFFFF);
            if (bold)
                boldText(canvas, "I", interFont(30), visage::Font::kCenter, 0, 0, 200, 100, 4);
            else
                canvas.text("I", interFont(30), visage::Font::kCenter, 0, 0, 200, 100);
        };
        h.paintAll();
        int count = 0;
        for (int x = 0; x < 200; ++x)
            if (colourDistance(h.pixelAt(static_cast<float>(x), 50), background()) > 128) ++count;
        return count;
    };
    int plain = litColumns(false);
    int bold = litColumns(true);
    EXPECT_GT(plain, 0);
    // With 4 as the last argument, the bold "I" must come out 1 to 3 columns wider than a single
    // plain pass.
    EXPECT_NEAR(bold - plain, 2, 1); // 0.55 x 4 pixels wider
}

// One top region spans the whole width, and three lower regions share borders at 60 and 120. The
// face colour must reach both edges of the single box. Next to each shared border, background
// shows on both sides, because neighbouring boxes are inset away from each other.
TEST_F(DrawingFixture, RackBoxesAreInsetBetweenNeighbours) {
    static const RackRegion one[] = {{"wheel", 0, 200}};
    static const RackRegion three[] = {{"a", 0, 60}, {"b", 60, 60}, {"c", 120, 80}};
    const Theme& theme = kThemes[0];
    const unsigned int body = theme.face;
    sketch.paint = [&](visage::Canvas& canvas) {
        drawRack(
            canvas, theme, [](float v) { return v; }, interFont(10), 0, 50, 45, one, 1, three, 3);
    };
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(0.5f, 30), body, 2); // one region: the full width
    EXPECT_COLOUR_NEAR(h.pixelAt(199.5f, 30), body, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(56, 80), body, 2); // first box ends at 57
    EXPECT_COLOUR_NEAR(h.pixelAt(58.5f, 80), background(), 8);
    EXPECT_COLOUR_NEAR(h.pixelAt(61.5f, 80), background(), 8);
    EXPECT_COLOUR_NEAR(h.pixelAt(64, 80), body, 2); // middle box from 63 to 117
    EXPECT_COLOUR_NEAR(h.pixelAt(116, 80), body, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(118.5f, 80), background(), 8);
    // A sample in the top band of the rack must show the face tinted by 0.04.
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 52), tint(theme, theme.face, 0.04f).toArgb(), 2); // header
    h.snapshot("rack");
}

// The rack is drawn twice, once with a 40-character label and once with a 31-character label. The
// rightmost lit column in the top two sample rows must match in both passes. The statics inside
// the loop are built only once, on the first pass.
TEST_F(DrawingFixture, RackLabelIsCutAfterThirtyOneCharacters) {
    // Forty characters at a size where the cut shows: the thirty-second one never lights.
    static const std::string long_label(40, 'w');
    static const RackRegion region[] = {{long_label.c_str(), 0, 2000}};
    int widthFull = 0, widthCut = 0;
    for (int pass = 0; pass < 2; ++pass) {
        static std::string cut(31, 'W');
        static const RackRegion expected[] = {{cut.c_str(), 0, 2000}};
        sketch.paint = [&, pass](visage::Canvas& canvas) {
            drawRack(
                canvas, kThemes[0], [](float v) { return v * 0.1f; }, interFont(5), 0, 0, 900,
                pass == 0 ? region : expected, 1, nullptr, 0);
        };
        h.paintAll();
        int lastLit = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 2; ++y)
                if (colourDistance(h.pixelAt(static_cast<float>(x), 0.3f + 0.5f * y),
                                   tint(kThemes[0], kThemes[0].face, 0.04f).toArgb()) > 40)
                    lastLit = x;
        (pass == 0 ? widthFull : widthCut) = lastLit;
    }
    // Equal widths mean nothing from the longer label was drawn past its thirty-first character.
    EXPECT_EQ(widthFull, widthCut);
}

// Each icon is drawn in white at size 100. One point on the side the icon points to must be lit,
// and its mirror point must stay background.
TEST_F(DrawingFixture, IconsStrokeWhereTheyPoint) {
    const unsigned int white = 0xFFFFFFFF;
    struct Case {
        Icon icon;
        visage::Point lit;
        visage::Point dark;
    };
    // Size 100 at (50, 0): centre (100, 50).
    const Case cases[] = {
        {Icon::Previous, {89, 50}, {111, 50}},
        {Icon::Next, {111, 50}, {89, 50}},
        // The head's long stroke runs inward from the arc's end: right for Undo, left for Redo.
        {Icon::Undo, {115, 50.8f}, {85, 50.8f}},
        {Icon::Redo, {85, 50.8f}, {115, 50.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        sketch.paint = [&](visage::Canvas& canvas) { drawIcon(canvas, c.icon, 50, 0, 100, white); };
        h.paintAll();
        EXPECT_COLOUR_NEAR(h.pixelAt(c.lit.x, c.lit.y), white, 8);
        EXPECT_COLOUR_NEAR(h.pixelAt(c.dark.x, c.dark.y), background(), 8);
    }
}

// An Icon value with no shape still leaves the canvas colour set to the one passed in, yet every
// sampled pixel stays background.
TEST_F(DrawingFixture, UnknownIconSetsTheColourAndDrawsNothing) {
    visage::Color seen;
    sketch.paint = [&](visage::Canvas& canvas) {
        drawIcon(canvas, static_cast<Icon>(4), 0, 0, 100, visage::Color(0xFF00FF00));
        seen = canvas.color();
    };
    h.paintAll();
    EXPECT_EQ(seen.toARGB(), 0xFF00FF00u);
    for (float x = 0; x < 100; x += 5)
        for (float y = 0; y < 100; y += 5) ASSERT_EQ(h.pixelAt(x, y), background());
}

TEST_F(DrawingFixture, SmallIconsKeepAOnePixelStroke) {
    // Size 10: 0.075 x 10 = 0.75 is raised to 1, so the chevron still covers its pixels.
    sketch.paint = [](visage::Canvas& canvas) {
        drawIcon(canvas, Icon::Next, 0, 0, 10, visage::Color(0xFFFFFFFF));
    };
    h.paintAll();
    EXPECT_GT(colourDistance(h.pixelAt(6.1f, 5.0f), background()), 100);
}

// The shelf hands out the font of the family and size asked for, also once it has handed out
// more sizes than it keeps and asks for the first ones again.
TEST(FontShelf, GivesTheFontAskedForPastItsRoom) {
    // Forty sizes from 4 to 23.5 in half steps are requested for both families, over two rounds.
    // Each font's size and data must match a directly built monoFont or interFont. The two
    // families must never share data. ASSERT stops at the first mismatch, and the << size shows
    // which size failed.
    FontShelf shelf;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            const float size = 4.0f + 0.5f * static_cast<float>(i);
            const visage::Font mono = shelf.mono(size), inter = shelf.inter(size);
            ASSERT_EQ(mono.size(), size);
            ASSERT_EQ(inter.size(), size);
            ASSERT_EQ(mono.nativeSize(), monoFont(size).nativeSize());
            ASSERT_EQ(mono.data(), monoFont(size).data()) << size;
            ASSERT_EQ(inter.data(), interFont(size).data()) << size;
            ASSERT_NE(mono.data(), inter.data());
        }
    }
}

} // namespace
} // namespace trovane
