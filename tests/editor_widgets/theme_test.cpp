/*
 * Checks the theme helpers against the theme table. It covers the luminance rule that sorts each
 * theme into light or dark and picks its contrast colour, and how a parameter value maps to a row.
 * It also covers colour mixing, which way tint and inset move, the text on the hot pill, and that
 * every theme colour is opaque.
 */
#include <gtest/gtest.h>

#include "editor/theme.h"

namespace trovane {
namespace {

TEST(Theme, LuminanceRuleSplitsTheFourThemes) {
    struct Row {
        int index;
        float luminance;
        bool light;
    };
    const Row rows[] = {
        {0, 0.129f, false}, {1, 0.673f, true}, {2, 0.937f, true}, {3, 0.224f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // A tolerance of 0.001 allows for single-precision rounding in the luminance sum.
        EXPECT_NEAR(luminance(kThemes[row.index].face), row.luminance, 0.001f);
        EXPECT_EQ(isLight(kThemes[row.index]), row.light);
        // Light themes take opaque black for contrast, dark ones opaque white.
        EXPECT_EQ(contrastColour(kThemes[row.index]), row.light ? kOpaqueBlack : kOpaqueWhite);
    }
}

TEST(Theme, LuminanceIsStrictlyAboveHalf) {
    // 0x808080 is 128/255 ~ 0.502: light. 0x7F7F7F is 0.498: dark.
    Theme grey = kThemes[0];
    // Alpha stays FF, so only the grey level moves across the boundary.
    grey.face = 0xFF808080;
    EXPECT_TRUE(isLight(grey));
    grey.face = 0xFF7F7F7F;
    EXPECT_FALSE(isLight(grey));
}

TEST(Theme, ParameterValuePicksTheRowTruncatedAndClamped) {
    const struct {
        double value;
        int row;
    } cases[] = {{0, 0}, {1, 1}, {2.99, 2}, {3.7, 3}, {-1, 0}, {-0.9, 0}, {12, 3}, {1e300, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Truncation, not rounding: 2.99 gives 2 and -0.9 gives 0. Out-of-range values clamp to
        // the last row, even 1e300, which no int could hold.
        EXPECT_EQ(themeIndex(c.value), c.row);
        // Comparing addresses shows that themeFor hands back the table row itself.
        EXPECT_EQ(&themeFor(c.value), &kThemes[c.row]);
    }
    Params params;
    params.values[kTheme] = 2.0;
    EXPECT_EQ(&themeOf(params), &kThemes[2]);
}

TEST(Theme, MixMovesEveryChannelIncludingAlpha) {
    // Starting from alpha 0, a half mix toward opaque white must reach a = 0.5, so alpha is mixed
    // like the colour channels.
    Rgba half = Rgba::fromArgb(0x00000000).mixedToward(kOpaqueWhite, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    // An amount of 0 must leave the packed colour unchanged, and 1 must land exactly on the
    // target.
    EXPECT_EQ(Rgba::fromArgb(0xFF336699).mixedToward(kOpaqueBlack, 0.0f).toArgb(), 0xFF336699u);
    EXPECT_EQ(Rgba::fromArgb(0xFF336699).mixedToward(kOpaqueBlack, 1.0f).toArgb(), 0xFF000000u);
}

TEST(Theme, TintGoesTowardBlackOnLightAndWhiteOnDark) {
    for (const Theme& theme : kThemes) {
        Rgba face = Rgba::fromArgb(theme.face);
        Rgba tinted = tint(theme, theme.face, 0.08f);
        float before = luminance(face.toArgb());
        float after = luminance(tinted.toArgb());
        if (isLight(theme))
            EXPECT_LT(after, before);
        else
            EXPECT_GT(after, before);
        // Face and both targets are opaque, so the tint must stay at alpha 1.
        EXPECT_FLOAT_EQ(tinted.a, 1.0f);
    }
}

TEST(Theme, InsetIsLighterThanFaceOnLightThemesAndDarkerThanBackgroundOnDark) {
    // "paper": face 0.6 toward white.
    Rgba paperInset = insetColour(kThemes[2]);
    EXPECT_GT(luminance(paperInset.toArgb()), luminance(kThemes[2].face));
    Rgba expected = Rgba::fromArgb(kThemes[2].face).mixedToward(kOpaqueWhite, 0.6f);
    // The packed values are compared so that both sides go through the same rounding in toArgb.
    EXPECT_EQ(paperInset.toArgb(), expected.toArgb());
    // "dark": background 0.3 toward black.
    Rgba darkInset = insetColour(kThemes[0]);
    EXPECT_LT(luminance(darkInset.toArgb()), luminance(kThemes[0].background));
    EXPECT_EQ(darkInset.toArgb(), 0xFF0E0F11u); // 0x14 * 0.7 = 14, 0x15 * 0.7 = 14.7, 0x18 * 0.7
    // "control room" is light, "rad" dark.
    EXPECT_GT(luminance(insetColour(kThemes[1]).toArgb()), luminance(kThemes[1].face));
    EXPECT_LT(luminance(insetColour(kThemes[3]).toArgb()), luminance(kThemes[3].background));
}

TEST(Theme, TextOnTheHotPill) {
    EXPECT_EQ(onHotText(kThemes[0]), kOpaqueWhite);
    // On the light "paper" theme the pill text takes the theme's background colour.
    EXPECT_EQ(onHotText(kThemes[2]).toArgb(), kThemes[2].background);
}

TEST(Theme, EveryColourIsOpaque) {
    for (const Theme& theme : kThemes) {
        // Reads eight consecutive 32-bit colours starting at background, so this relies on Theme
        // keeping its colours together in that order.
        const uint32_t* colours = &theme.background;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(colours[i] >> 24, 0xFFu);
    }
}

} // namespace
} // namespace trovane
