/*
 * Tests font measurement and text drawing with the test font. The fixture skips every test when
 * the font's bytes are missing, and font() builds each Font from the one cached copy. Widths,
 * sizes and caret positions are checked against each other, and the placement of drawn text is
 * checked against the ink that paintedBounds finds in the buffer.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "snapshot.h"

namespace visage::test {
namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping from SetUp stops the test body from running, so no test reaches font() with
        // empty bytes.
        if (testFontData().empty()) GTEST_SKIP() << "test font missing: " << VISAGE_TEST_FONT;
    }
    // The dpi defaults to 0, which SizesScaleWithDpi shows counts as 1.
    Font font(float size, float dpi = 0.0f) const {
        const auto& d = testFontData();
        return Font(size, d.data(), static_cast<int>(d.size()), dpi);
    }
};

// The text is drawn at logical x 10, so its ink should start at 10 * dpi device pixels and end
// near that plus the native width. The dpi-scaled font measures in device pixels, and stringWidth
// gives the same width divided by dpi.
TEST_F(TextTest, NativeWidthMatchesThePaintedExtent) {
    for (float dpi : {1.0f, 2.0f}) {
        PixelBuffer buffer(static_cast<int>(300 * dpi), static_cast<int>(40 * dpi));
        Canvas canvas(buffer.view(), dpi);
        canvas.setColor(0xffffffffu);
        String text("Hamburg 0123 WHEEL");
        Font f = font(16.0f);
        canvas.text(text, f, Font::kLeft, 10, 0, 280, 40);
        float width = f.withDpiScale(dpi).nativeStringWidth(text);
        // Threshold 40 keeps faint anti-aliased pixels from widening the box.
        IRect painted = paintedBounds(buffer, 40);
        EXPECT_NEAR(painted.x, 10 * dpi, 2.0f * dpi);
        // The last glyph's ink ends a little before its advance.
        EXPECT_NEAR(painted.right(), 10 * dpi + width, 3.0f * dpi);
        EXPECT_NEAR(f.withDpiScale(dpi).stringWidth(text), width / dpi, 1e-4f);
    }
}

// Kerning would make "AV" narrower than "A" plus "V", so equal sums show that pairs aren't
// adjusted.
TEST_F(TextTest, WidthsAreWholePixelAdvancesWithoutKerning) {
    Font f = font(13.0f, 1.0f);
    String av("AV"), a("A"), v("V");
    EXPECT_EQ(f.nativeStringWidth(av), f.nativeStringWidth(a) + f.nativeStringWidth(v));
    float w = f.nativeStringWidth(String("x"));
    EXPECT_EQ(w, std::round(w));
    // The line feed and carriage return are expected to add no width.
    EXPECT_EQ(f.nativeStringWidth(String("a\nb\r")), f.nativeStringWidth(String("ab")));
    // With a replacement character given, each of the three characters is measured as that one.
    EXPECT_EQ(f.nativeStringWidth(String("abc"), U'*'), 3 * f.nativeStringWidth(String("*")));
    EXPECT_EQ(f.nativeStringWidth(String("")), 0.0f);
    EXPECT_EQ(f.nativeStringWidth(nullptr, 5), 0.0f);
}

// Logical sizes stay the same across dpi, and native sizes scale with it. 10.4 gives a native size
// of 10.
TEST_F(TextTest, SizesScaleWithDpi) {
    Font f = font(12.0f);
    EXPECT_EQ(f.nativeSize(), 12); // a dpi of 0 counts as 1
    Font big = f.withDpiScale(2.0f);
    EXPECT_EQ(big.nativeSize(), 24);
    EXPECT_EQ(big.size(), 12.0f);
    EXPECT_EQ(f.withSize(10.4f).nativeSize(), 10);
    EXPECT_NEAR(big.lineHeight(), f.lineHeight(), 1.0f);
    // The capital height of this font is about 0.73 em.
    EXPECT_NEAR(big.nativeCapitalHeight(), 0.73f * 24, 1.0f);
    EXPECT_NEAR(big.capitalHeight(), big.nativeCapitalHeight() / 2, 1e-5f);
    String s("Spokes 48");
    // Each glyph's advance is rounded on its own, so doubling may differ by up to a pixel per
    // character.
    EXPECT_NEAR(big.nativeStringWidth(s), 2 * f.nativeStringWidth(s), s.length());
}

// Fonts of the same size and dpi report the same face, and a different size gets another face.
TEST_F(TextTest, FontsShareGlyphCachesAndKeepTheirOwnCopyOfTheBytes) {
    Font a = font(11.0f, 2.0f), b = font(11.0f, 2.0f);
    EXPECT_EQ(a.face(), b.face());
    EXPECT_NE(a.face(), font(12.0f, 2.0f).face());

    Font copied;
    {
        std::vector<unsigned char> temporary = testFontData();
        // The vector is destroyed before the text is drawn, so the painting below works only if
        // the font doesn't depend on the caller's bytes.
        copied = Font(14.0f, temporary.data(), static_cast<int>(temporary.size()));
    }
    PixelBuffer buffer(100, 30);
    Canvas canvas(buffer.view(), 1.0f);
    canvas.setColor(0xffffffffu);
    canvas.text("Still here", copied, Font::kLeft, 0, 0, 100, 30);
    EXPECT_GT(paintedArea(buffer), 20.0);
}

// Forty fonts at sizes 9 to 11 come and go from short-lived buffers. Afterwards the kept font
// still measures the same, and a new font of its size and dpi still shares its face.
TEST_F(TextTest, FontsFromManyPassingBuffersKeepWorking) {
    Font kept = font(10.0f, 1.0f);
    float width = kept.nativeStringWidth(String("kept"));
    for (int i = 0; i < 40; ++i) {
        std::vector<unsigned char> temporary = testFontData();
        Font passing(9.0f + i % 3, temporary.data(), static_cast<int>(temporary.size()), 1.0f);
        EXPECT_GT(passing.nativeStringWidth(String("abc")), 0.0f);
    }
    EXPECT_EQ(kept.nativeStringWidth(String("kept")), width);
    EXPECT_EQ(font(10.0f, 1.0f).face(), kept.face());
}

TEST_F(TextTest, BadFontDataDrawsAndMeasuresNothing) {
    const unsigned char junk[] = "definitely not a font file at all";
    // sizeof includes the trailing NUL, so the whole array is passed as the font's bytes.
    Font bad(12.0f, junk, sizeof(junk));
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(bad.nativeStringWidth(String("abc")), 0.0f);
    Font none(12.0f, static_cast<const unsigned char*>(nullptr), 0);
    EXPECT_FALSE(none.isValid());
    PixelBuffer buffer(50, 20);
    Canvas canvas(buffer.view(), 1.0f);
    canvas.setColor(0xffffffffu);
    canvas.text("abc", bad, Font::kLeft, 0, 0, 50, 20);
    // A valid font with empty text must also paint nothing.
    canvas.text("", font(12.0f), Font::kLeft, 0, 0, 50, 20);
    EXPECT_EQ(paintedArea(buffer), 0.0);
    // At size 0.2 the native size is 0, and such a font counts as invalid.
    EXPECT_FALSE(font(0.2f).isValid()); // rounds to a native size of 0
}

// The flags are tested as bits. A case with neither the left nor the right bit is expected to
// centre horizontally, and one with neither the top nor the bottom bit to centre vertically.
TEST_F(TextTest, JustificationPlacesTheTextInItsBox) {
    struct Case {
        int justification;
        const char* name;
    };
    const Case cases[] = {
        {Font::kCenter, "center"},
        {Font::kLeft, "left"},
        {Font::kRight, "right"},
        {Font::kTopLeft, "top-left"},
        {Font::kBottomRight, "bottom-right"},
        {Font::kTop, "top"},
    };
    const IRect box{20, 10, 160, 40};
    for (const Case& c : cases) {
        PixelBuffer buffer(200, 60);
        Canvas canvas(buffer.view(), 1.0f);
        canvas.setColor(0xffffffffu);
        Font f = font(16.0f, 1.0f);
        // With capitals only, the ink bottom sits on the baseline and the ink height is the
        // capital height.
        String text("HEH"); // capitals only: ink spans exactly the capital height
        canvas.text(text, f, c.justification, box.x, box.y, box.width, box.height);
        IRect ink = paintedBounds(buffer, 100);
        float width = f.nativeStringWidth(text);
        float cap = f.nativeCapitalHeight();
        float inkCentreX = ink.x + 0.5f * ink.width;
        if (c.justification & Font::kLeft)
            EXPECT_NEAR(ink.x, box.x, 2.5f) << c.name;
        else if (c.justification & Font::kRight)
            EXPECT_NEAR(ink.right(), box.right(), 3.0f) << c.name;
        else
            EXPECT_NEAR(inkCentreX, box.x + 0.5f * box.width, 2.0f) << c.name;

        float baseline;
        // With the top flag, the baseline falls half of the capital height plus the line height
        // below the top. Centred, it falls at box.y + floor((40 + cap) / 2). With a cap of 12 that
        // is 10 + 26 = 36, so the ink spans 24..36, centred on the box's middle at 30.
        if (c.justification & Font::kTop)
            baseline = box.y + std::floor(0.5f * (cap + f.nativeLineHeight()));
        else if (c.justification & Font::kBottom)
            baseline = box.bottom();
        else
            baseline = box.y + std::floor(0.5f * (box.height + cap));
        EXPECT_NEAR(ink.bottom(), baseline, 1.0f) << c.name;
        EXPECT_NEAR(ink.height, cap, 1.5f) << c.name;
        EXPECT_LE(ink.width, width + 1) << c.name;
    }
}

TEST_F(TextTest, CapitalsAreCentredVertically) {
    PixelBuffer buffer(120, 60);
    Canvas canvas(buffer.view(), 1.0f);
    canvas.setColor(0xffffffffu);
    canvas.text("TIE", font(20.0f), Font::kCenter, 0, 0, 120, 60);
    IRect ink = paintedBounds(buffer, 100);
    // The capitals' ink should be centred on row 30 of the 60-high box, within a pixel.
    EXPECT_NEAR(ink.y + 0.5f * ink.height, 30.0f, 1.0f);
}

// The line is far wider than 50 pixels and taller than 14, so its ink must stop at the box's x
// 40..90 and y 20..34. The area check shows it still drew.
TEST_F(TextTest, GlyphsAreClippedToTheBox) {
    PixelBuffer buffer(200, 60);
    Canvas canvas(buffer.view(), 1.0f);
    canvas.setColor(0xffffffffu);
    canvas.text("a rather long line of text", font(24.0f), Font::kLeft, 40, 20, 50, 14);
    IRect ink = paintedBounds(buffer);
    EXPECT_GE(ink.x, 40);
    EXPECT_LE(ink.right(), 90);
    EXPECT_GE(ink.y, 20);
    EXPECT_LE(ink.bottom(), 34);
    EXPECT_GT(paintedArea(buffer), 50.0);
}

TEST_F(TextTest, NonAsciiTextAndCaretPositions) {
    Font f = font(14.0f, 1.0f);
    // The UTF-8 text takes 12 bytes and holds 8 characters.
    String text("n\xC3\xA4he \xC2\xB7 \xE2\x82\xAC"); // "nähe · €"
    EXPECT_EQ(text.length(), 8u);
    EXPECT_GT(f.nativeStringWidth(text), 0.0f);
    float first = f.nativeStringWidth(text.c_str(), 1);
    // A caret at x 0 gives index 0. Just past the first character's width it gives 1, and anywhere
    // past the end it gives the character count, 8.
    EXPECT_EQ(f.characterAt(text.c_str(), 8, 0.0f), 0);
    EXPECT_EQ(f.characterAt(text.c_str(), 8, first + 0.1f), 1);
    EXPECT_EQ(f.characterAt(text.c_str(), 8, 1000.0f), 8);
}

// Draws three bordered boxes of text justified left, centre and right, at 1x and 2x, and writes
// them as PNGs for viewing. Nothing is asserted.
TEST_F(TextTest, Snapshot) {
    for (float dpi : {1.0f, 2.0f}) {
        PixelBuffer buffer(static_cast<int>(320 * dpi), static_cast<int>(110 * dpi));
        Canvas canvas(buffer.view(), dpi);
        canvas.setColor(0xff1f2125u);
        canvas.fill();
        canvas.setColor(0xff33363cu);
        canvas.rectangleBorder(10, 10, 300, 28, 1);
        canvas.rectangleBorder(10, 44, 300, 28, 1);
        canvas.rectangleBorder(10, 78, 300, 28, 1);
        canvas.setColor(0xffe4e6e9u);
        canvas.text("LEFT WHEEL 123.4 RPM", font(12.0f), Font::kLeft, 10, 10, 300, 28);
        canvas.setColor(0xffff6326u);
        canvas.text("centred: gyp \xC2\xB7 clicks/sec", font(16.0f), Font::kCenter, 10, 44, 300,
                    28);
        canvas.setColor(0xff1fd1c1u);
        canvas.text("right TACH OUT +1.25 V", font(10.0f), Font::kRight, 10, 78, 300, 28);
        writeSnapshot(buffer, dpi == 1.0f ? "text_1x" : "text_2x");
    }
}

} // namespace
} // namespace visage::test
