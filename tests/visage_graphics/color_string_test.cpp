/*
 * Checks visage's Color conversions (ARGB words, premultiplying, hex strings, interpolation and
 * HSV), String's conversion between UTF-8 and UTF-32 including malformed input, String's helpers,
 * and Dimension's scaling. Each table of cases names its input in the failure message.
 */
#include <gtest/gtest.h>

#include <visage/graphics.h>

namespace visage {
namespace {

TEST(Color, ReadsAarrggbbAndConvertsBack) {
    Color c = 0x80ff4020u;
    EXPECT_NEAR(c.alpha(), 128 / 255.0f, 1e-6f);
    EXPECT_EQ(c.red(), 1.0f);
    EXPECT_NEAR(c.green(), 64 / 255.0f, 1e-6f);
    EXPECT_EQ(c.toARGB(), 0x80ff4020u);
    EXPECT_EQ(Color::fromARGB(0x00ffffffu).alpha(), 0.0f); // no alpha byte: transparent
    EXPECT_EQ(Color(0xffffffffu).toPremultipliedARGB(), 0xffffffffu);
    // Premultiplying with alpha 0x80 scales each channel to 255 × 128/255 = 0x80.
    EXPECT_EQ(Color(0x80ffffffu).toPremultipliedARGB(), 0x80808080u);
    // Float channels round to bytes: 0.5 × 255 = 127.5 becomes 0x80 and 0.25 × 255 = 63.75 becomes
    // 0x40. Alpha 0 comes out as the last pair, 00, in this string.
    EXPECT_EQ(Color(1.0f, 0.5f, 0.25f, 0.0f).toARGBHexString(), "FF804000");
}

TEST(Color, HexStrings) {
    struct Case {
        const char* text;
        uint32_t argb;
    };
    // Three or four digits repeat each digit, six digits get an opaque alpha, and the # is
    // optional. Any other length, or a digit that is not hex, yields 0.
    const Case cases[] = {
        {"#fff", 0xffffffffu},      {"#8f00", 0x88ff0000u},  {"#102030", 0xff102030u},
        {"#80102030", 0x80102030u}, {"102030", 0xff102030u}, {"#12345", 0x00000000u},
        {"#zzz", 0x00000000u},      {"", 0x00000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(Color::fromHexString(c.text).toARGB(), c.argb) << c.text;
}

TEST(Color, InterpolatesEveryChannelAndKeepsHsv) {
    Color a = 0xff000000u, b = 0x00ffffffu;
    // At 0.25 each channel moves a quarter of the way: alpha goes 1 → 0 to give 0.75, and red goes
    // 0 → 1 to give 0.25.
    Color m = a.interpolateWith(b, 0.25f);
    EXPECT_NEAR(m.alpha(), 0.75f, 1e-6f);
    EXPECT_NEAR(m.red(), 0.25f, 1e-6f);
    EXPECT_EQ(a.withAlpha(0.5f).toARGB(), 0x80000000u);
    Color orange = 0xffff8000u;
    // Green 128/255 with red full and blue zero puts the hue at 60 × 128/255 ≈ 30.1 degrees, and
    // fromAHSV must map that hue back to the same word.
    EXPECT_NEAR(orange.hue(), 30.1f, 0.5f);
    EXPECT_NEAR(orange.saturation(), 1.0f, 1e-6f);
    EXPECT_NEAR(orange.value(), 1.0f, 1e-6f);
    EXPECT_EQ(Color::fromAHSV(1.0f, orange.hue(), 1.0f, 1.0f).toARGB(), 0xffff8000u);
}

TEST(String, Utf8ToUtf32) {
    struct Case {
        const char* utf8;
        std::u32string expected;
    };
    const Case cases[] = {
        {"abc", U"abc"},
        {"n\xC3\xA4he", U"n\u00e4he"},
        {"\xE2\x82\xAC 5", U"\u20ac 5"},
        {"\xF0\x9F\x9A\xB2!", U"\U0001F6B2!"},
        {"a\x80z", U"a*z"},        // stray continuation byte
        {"ab\xE2\x82", U"ab"},     // cut off at the end: stops
        {"ab\xF8zz", U"ab"},       // lead byte 0xF8: stops
        {"\xC3\x28x", U"\u00e8x"}, // continuation not validated, only masked
    };
    for (const Case& c : cases) EXPECT_EQ(String(c.utf8).toUtf32(), c.expected) << c.utf8;
    EXPECT_EQ(String::convertUtf8ToUtf32<std::u32string>("\xC2\xB7"), U"\u00b7");
}

TEST(String, Utf32ToUtf8) {
    EXPECT_EQ(String(U"n\u00e4he \u20ac \U0001F6B2").toUtf8(),
              "n\xC3\xA4he \xE2\x82\xAC \xF0\x9F\x9A\xB2");
    std::u32string tooBig = U"ab";
    tooBig += static_cast<char32_t>(0x110000);
    tooBig += U"c";
    // A code point past 0x10FFFF ends the conversion and drops everything after it, while a lone
    // surrogate is still written as three bytes.
    EXPECT_EQ(String::convertUtf32ToUtf8(tooBig), "ab");
    std::u32string surrogate(1, static_cast<char32_t>(0xd800));
    EXPECT_EQ(String::convertToUtf8(surrogate), "\xED\xA0\x80");
    const char* text = "Gr\xC3\xBC\xC3\x9F"
                       "e \xC2\xB7 Wheel";
    EXPECT_EQ(String(text).toUtf8(), text);
}

TEST(String, LengthSubstringAndHelpers) {
    String s("Spokes \xC2\xB7 48");
    // length counts code points, not bytes: the two-byte sequence in the middle counts once, so 7
    // + 1 + 3 = 11.
    EXPECT_EQ(s.length(), 11u);
    EXPECT_FALSE(s.isEmpty());
    EXPECT_TRUE(String().isEmpty());
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).isEmpty());
    // substring takes a code-point start and a count, and a start past the end gives an empty
    // string.
    EXPECT_EQ(s.substring(7, 1).toUtf32(), U"\u00b7");
    EXPECT_EQ(s.substring(9).toUtf8(), "48");
    EXPECT_TRUE(s.substring(50, 2).isEmpty());
    EXPECT_EQ(String("  x y \n").trim().toUtf8(), "x y");
    EXPECT_EQ(String("drag Me").toUpper().toUtf8(), "DRAG ME");
    EXPECT_EQ((String("a") + String("b")).toUtf8(), "ab");
    EXPECT_TRUE(s.contains(String("48")));
    // c_str yields UTF-32 characters, so its first element compares with U'S'.
    EXPECT_EQ(s.c_str()[0], U'S');
}

TEST(Dimension, LogicalPixelsScaleWithDpi) {
    // Logical pixels scale by dpi and native pixels do not. Percentages take the given width or
    // height (300 and 100). A plain float counts as logical pixels: 12 × 1.5 = 18.
    EXPECT_EQ(Dimension::logicalPixels(980).compute(2.0f), 1960.0f);
    EXPECT_EQ(Dimension::nativePixels(50).compute(2.0f), 50.0f);
    EXPECT_EQ(Dimension::widthPercent(50).compute(1.0f, 300, 100), 150.0f);
    EXPECT_EQ(Dimension::heightPercent(10).compute(1.0f, 300, 100), 10.0f);
    Dimension implicit = 12.0f;
    EXPECT_EQ(implicit.compute(1.5f), 18.0f);
}

} // namespace
} // namespace visage
