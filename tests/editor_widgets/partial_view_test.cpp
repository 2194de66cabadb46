/*
 * Tests the partial view, which turns the material, stretch, strike position and mode count
 * parameters into per-mode axis positions and gains and draws them as bars. PartialView::partials
 * is checked as a pure function on parameter sets from cardAt, and the painted bars are then
 * sampled in the harness.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editor/widgets/partial_view.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// Builds a parameter set for the card material with the given stretch, strike position and number
// of sounding modes.
Params cardAt(double stretch, double strike, double modes) {
    Params p;
    p.values[kMaterial] = 0; // card: ratios 1, 6.267, 17.55; gains 1, 0.45, 0.2
    p.values[kStretch] = stretch;
    p.values[kStrikePos] = strike;
    p.values[kModes] = modes;
    return p;
}

TEST(PartialView, CardWithoutStretch) {
    auto modes = PartialView::partials(cardAt(0, 0, 3));
    EXPECT_FLOAT_EQ(modes[0].axis, 0.0f);
    // The axis is log2 of the mode ratio over 5, so a ratio of 32 reaches 1. For example,
    // log2(6.267) ≈ 2.65 gives an axis of 0.53.
    EXPECT_NEAR(modes[1].axis, 2.65f / 5.0f, 0.002f);
    EXPECT_NEAR(modes[2].axis, 4.13f / 5.0f, 0.002f);
    EXPECT_DOUBLE_EQ(modes[0].gain, 1.0);
    EXPECT_DOUBLE_EQ(modes[1].gain, 0.45);
    EXPECT_DOUBLE_EQ(modes[2].gain, 0.2);
}

TEST(PartialView, ModesCountSilencesTheUpperModes) {
    auto one = PartialView::partials(cardAt(0, 0, 1));
    // Modes beyond the count get a gain of exactly zero, not merely a small one.
    EXPECT_GT(one[0].gain, 0.0);
    EXPECT_EQ(one[1].gain, 0.0);
    EXPECT_EQ(one[2].gain, 0.0);
    auto two = PartialView::partials(cardAt(0, 0, 2));
    EXPECT_GT(two[1].gain, 0.0);
    EXPECT_EQ(two[2].gain, 0.0);
}

TEST(PartialView, StrikeAtTheMiddleMissesTheSecondMode) {
    auto modes = PartialView::partials(cardAt(0, 0.5, 3));
    // A strike at the middle silences mode 1 but leaves the gains of modes 0 and 2 unchanged.
    EXPECT_NEAR(modes[1].gain, 0.0, 1e-12);
    EXPECT_NEAR(modes[0].gain, 1.0, 1e-12);
    EXPECT_NEAR(modes[2].gain, 0.2, 1e-12);
}

TEST(PartialView, StretchPastThirtyTwoSitsAtTheRightEnd) {
    auto modes = PartialView::partials(cardAt(0.6, 0, 3));
    // A stretch of 0.6 raises each ratio to the power 1.6. For 17.55 the log2 passes 5, so the
    // axis is clamped at 1.
    EXPECT_FLOAT_EQ(modes[2].axis, 1.0f);
    EXPECT_FLOAT_EQ(modes[0].axis, 0.0f); // ratio 1 under any exponent
    auto shrunk = PartialView::partials(cardAt(-0.6, 0, 3));
    // A negative stretch shrinks the exponent to 1 − 0.6 = 0.4.
    EXPECT_NEAR(shrunk[1].axis, std::log2(std::pow(6.267, 0.4)) / 5.0, 1e-6);
}

TEST(PartialView, BarsStandOnTheAxisAndSilentModesShowAFlatMark) {
    Harness h(300, 200);
    h.params = cardAt(0, 0, 1);
    PartialView view(h.params);
    h.place(view, 240, 120); // unit 1: axis at y 104, full bar height 78
    h.paintAll();
    const Theme& theme = kThemes[0];
    // The bars span the width less 14 pixels of margin on each side.
    const float span = 240 - 28;
    EXPECT_COLOUR_NEAR(h.pixelAt(14, 60), theme.hot, 2); // mode 0: full height
    float x1 = 14 + 2.6478f / 5.0f * span;
    // With one mode, mode 1 is silent and shows only a line-coloured mark on the axis, with the
    // inset above it.
    EXPECT_COLOUR_NEAR(h.pixelAt(x1, 103), theme.line, 2); // flat mark just above the axis
    EXPECT_COLOUR_NEAR(h.pixelAt(x1, 90), insetColour(theme).toArgb(), 2);
    h.params.values[kModes] = 3;
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(x1, 90), theme.accent, 2); // 0.45 x 78 = 35 high
    EXPECT_COLOUR_NEAR(h.pixelAt(x1, 60), insetColour(theme).toArgb(), 2);
    h.snapshot("partial_view");
    // It keeps asking to be painted while shown.
    EXPECT_TRUE(view.isRedrawPending());
}

} // namespace
} // namespace trovane
