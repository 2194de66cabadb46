/*
 * Tests the shifter, which pairs a stepped gear parameter (10 gears) in the upper part of the
 * widget with a relative trim parameter in a strip below 62% of the height. Each press starts a
 * gesture on one of the two parameters, chosen by height. Gear presses and drags snap to the
 * nearest gear and send each new gear once, while trim drags move relative to the value at the
 * press, clamp at ±0.3 and reset on double click. Release always ends the gesture of the parameter
 * that was pressed.
 */
#include <gtest/gtest.h>

#include "editor/widgets/shifter.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// Width 110: unit t = 1, gears 1..10 at x = 12 + i * 86 / 9; trim strip below 0.62 h.
constexpr float kW = 110.0f;
constexpr float kH = 100.0f;

// The x of gear index i: ten gears span x 12 to 98, about 9.56 pixels apart.
float gearX(int i) {
    return 12.0f + static_cast<float>(i) * 86.0f / 9.0f;
}

struct ShifterFixture : ::testing::Test {
    Harness h;
    Shifter shifter{kRatio, kInTrim, "Ratio", h.params, h.send};
    void SetUp() override { h.place(shifter, kW, kH); }
};

TEST_F(ShifterFixture, GearPressJumpsToTheNearestGear) {
    struct Case {
        float x;
        double value;
    };
    // Presses snap to the nearest gear, and x beyond either end gives gear 1 or 10. Half the
    // spacing is about 4.78, so gearX(2) + 4.6 stays on gear 3 while + 4.9 moves to gear 4.
    const Case cases[] = {{gearX(0), 1},       {1.0f, 1},         {109.0f, 10},
                          {gearX(6) + 3, 7},   {gearX(6) - 3, 7}, {gearX(2) + 4.6f, 3},
                          {gearX(2) + 4.9f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        h.params.values[kRatio] = 5.0;
        h.events.clear();
        h.click(c.x, 30);
        EXPECT_EVENTS(h, begin(kRatio), set(kRatio, c.value), end(kRatio));
    }
}

TEST_F(ShifterFixture, HalfwayBetweenTwoTicksGoesUp) {
    h.params.values[kRatio] = 5.0;
    // Exactly halfway between gears 1 and 2 the tie goes to the higher gear.
    h.click(12.0f + 0.5f * 86.0f / 9.0f, 30);
    EXPECT_EVENTS(h, begin(kRatio), set(kRatio, 2.0), end(kRatio));
}

TEST_F(ShifterFixture, PressOnTheCurrentGearSendsOnlyTheGesture) {
    h.params.values[kRatio] = 5.0;
    h.click(gearX(4), 30);
    // The gesture is still begun and ended, but no value is set when the gear does not change.
    EXPECT_EVENTS(h, begin(kRatio), end(kRatio));
}

TEST_F(ShifterFixture, GearDragSendsEachNewGearOnce) {
    h.params.values[kRatio] = 5.0;
    h.press(gearX(4), 30);
    h.moveTo(gearX(4) + 1, 30); // same gear: nothing
    h.moveTo(gearX(5), 30);
    // Once a drag starts in the gear part it stays a gear drag, even when the pointer moves down
    // into the strip.
    h.moveTo(gearX(5) + 2, 80); // a gear drag ignores the height
    h.moveTo(gearX(7), 30);
    h.release(gearX(7), 30);
    // From gear 5, the drag visits gears 6, 6, 6 and 8, and only the changes are sent; gear 7 is
    // skipped because the pointer jumps past it.
    EXPECT_EVENTS(h, begin(kRatio), set(kRatio, 6.0), set(kRatio, 8.0), end(kRatio));
}

TEST_F(ShifterFixture, TheTrimLineIsAtSixtyTwoPercent) {
    h.params.values[kRatio] = 5.0;
    // y 62 is exactly 0.62 × 100 and still counts as gear. Anything below it is the trim strip.
    h.click(gearX(4), 62.0f); // on the line: a gear press
    EXPECT_EVENTS(h, begin(kRatio), end(kRatio));
    h.events.clear();
    h.click(gearX(4), 62.5f);
    // A trim press alone sets nothing.
    EXPECT_EVENTS(h, begin(kInTrim), end(kInTrim));
}

TEST_F(ShifterFixture, TrimDragIsRelativeAndStopsAtTheEnds) {
    h.params.values[kInTrim] = 0.0;
    h.press(20, 80);
    // The amounts are measured from the press point: 65 pixels give 0.15, so 260 pixels span the
    // whole range of 0.6.
    h.moveTo(20 + 65, 80);  // a quarter of 260: 0.15
    h.moveTo(20 + 130, 80); // half: 0.3, the end
    h.moveTo(20 + 400, 80); // further: still 0.3
    h.moveTo(20 - 130, 90); // back past the start: -0.3
    h.release(20 - 130, 90);
    // The clamped end is sent again on each move beyond it, unlike gear moves.
    EXPECT_EVENTS(h, begin(kInTrim), set(kInTrim, 0.15), set(kInTrim, 0.3), set(kInTrim, 0.3),
                  set(kInTrim, -0.3), end(kInTrim));
}

TEST_F(ShifterFixture, DoubleClickInTheStripResetsTheTrim) {
    h.params.values[kInTrim] = 0.2;
    h.params.values[kRatio] = 5.0;
    h.press(50, 80);
    h.release(50, 80);
    h.pressAgain(50, 80);
    h.moveTo(50 + 26, 80);
    h.release(50 + 26, 80);
    // The first click only opens and closes a gesture. The second press resets the trim to 0, and
    // its drag then adds 26 / 260 × 0.6 = 0.06 to that reset value rather than to 0.2.
    EXPECT_EVENTS(h, begin(kInTrim), end(kInTrim), begin(kInTrim), set(kInTrim, 0.0),
                  set(kInTrim, 0.06), end(kInTrim));
}

TEST_F(ShifterFixture, ReleaseEndsTheGestureOfThePressedParameter) {
    h.press(50, 80);
    EXPECT_EQ(shifter.activeParam, static_cast<uint32_t>(kInTrim));
    // The release happens over the gear part, yet it ends the trim gesture that the press began.
    h.release(50, 10);
    EXPECT_EVENTS(h, begin(kInTrim), end(kInTrim));
}

TEST(ShifterSend, SecondShifterUsesItsOwnPair) {
    Harness h;
    Shifter send(kSend, kOutTrim, "Send", h.params, h.send);
    h.place(send, kW, kH);
    h.click(1.0f, 30);
    h.click(50, 80);
    // Each shifter sends only to its own gear and trim parameters.
    EXPECT_EVENTS(h, begin(kSend), set(kSend, 1.0), end(kSend), begin(kOutTrim), end(kOutTrim));
}

TEST_F(ShifterFixture, LeverAndTrimBarColours) {
    const Theme& theme = kThemes[0];
    h.params.values[kRatio] = 1.0;
    h.params.values[kInTrim] = 0.3;
    h.paintAll();
    // Lever ball at gear 0, trim bar between the centre and the right end.
    EXPECT_COLOUR_NEAR(h.pixelAt(gearX(0) - 3.0f, 0.37f * kH - 12.5f), theme.hot, 4);
    EXPECT_COLOUR_NEAR(h.pixelAt(80, 0.73f * kH + 2.5f), theme.accent, 4);
    // A trim of 0.3 draws the accent bar to the right of the centre only, so x 30 on the left
    // stays clear.
    EXPECT_NE(h.pixelAt(30, 0.73f * kH + 2.5f), theme.accent);
    h.params.values[kInTrim] = 0.0; // zero width: no bar either side
    h.paintAll();
    // With zero trim the face shows through at x 80.
    EXPECT_COLOUR_NEAR(h.pixelAt(80, 0.73f * kH + 2.5f), theme.face, 2);
    h.snapshot("shifter_trim0");
}

} // namespace
} // namespace trovane
