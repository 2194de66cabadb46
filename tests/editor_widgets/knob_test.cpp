/*
 * Checks the Knob through the Harness at 110x130 and checks its arc and detent drawing per theme.
 * Drags are relative and vertical: 34 pixels up moves the position by 0.1 from wherever it is.
 * Shift gives finer steps, ends clamp at once, and a double click resets to the default. Each
 * press opens a gesture, each move sends a set, and each release closes it. Drawing checks sample
 * pixels at angles from arcPoint, which follows the same 270-degree sweep around (55, 61.1) that
 * the knob uses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "editor/drawing.h"
#include "editor/widgets/knob.h"
#include "editor/widgets/pedal.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

constexpr float kW = 110.0f; // unit m = 1
constexpr float kH = 130.0f;

// make stores the value before building the knob and replaces any knob made earlier in the same
// test.
struct KnobFixture : ::testing::Test {
    Harness h;
    std::unique_ptr<Knob> knob;
    void make(uint32_t id, double value) {
        h.params.values[id] = value;
        knob = std::make_unique<Knob>(id, h.params, h.send);
        h.place(*knob, kW, kH);
    }
};

TEST_F(KnobFixture, PressAndReleaseOpenAndCloseOneGesture) {
    make(kLevel, 0.5);
    h.press(55, 60);
    EXPECT_EVENTS(h, begin(kLevel));
    EXPECT_TRUE(knob->dragging);
    h.release(55, 60);
    EXPECT_EVENTS(h, begin(kLevel), end(kLevel));
    EXPECT_FALSE(knob->dragging);
}

// A right-button press and release must open and close one gesture, just like the left button.
TEST_F(KnobFixture, EveryButtonActsAlike) {
    make(kLevel, 0.5);
    h.press(55, 60, visage::kMouseButtonRight);
    h.release(55, 60, visage::kMouseButtonRight);
    EXPECT_EVENTS(h, begin(kLevel), end(kLevel));
}

// 17 pixels is 0.05 and 34 pixels is 0.1, in either direction. Every move sends its own set, so
// two moves give two values.
TEST_F(KnobFixture, VerticalDragIsRelativeAndSentOnEveryEvent) {
    struct Case {
        const char* name;
        int modifiers;
        std::vector<float> ys; // pointer y after the press at 60
        std::vector<double> values;
    };
    const Case cases[] = {
        {"up 17 then 17", 0, {43, 26}, {0.55, 0.6}},
        {"down 34", 0, {94}, {0.4}},
        {"fine with shift", visage::kModifierShift, {34}, {0.51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(kLevel, 0.5);
        h.events.clear();
        h.press(55, 60);
        std::vector<GuiEvent> expected{begin(kLevel)};
        for (size_t i = 0; i < c.ys.size(); ++i) {
            h.moveTo(55, c.ys[i], c.modifiers);
            expected.push_back(set(kLevel, c.values[i]));
        }
        h.release(55, c.ys.back());
        expected.push_back(end(kLevel));
        EXPECT_TRUE(h.events == expected) << describe(h.events);
    }
}

// Shift is read on each move. 34 normal pixels add 0.1, 26 shifted pixels add only 0.01, and the
// last 34 normal pixels add 0.1 again: 0.6, 0.61, 0.71.
TEST_F(KnobFixture, ShiftCanChangeInTheMiddleOfADrag) {
    make(kLevel, 0.5);
    h.press(55, 100);
    h.moveTo(55, 66);                         // +0.1
    h.moveTo(55, 40, visage::kModifierShift); // +0.01
    h.moveTo(55, 6);                          // +0.1
    h.release(55, 6);
    EXPECT_EVENTS(h, begin(kLevel), set(kLevel, 0.6), set(kLevel, 0.61), set(kLevel, 0.71),
                  end(kLevel));
}

// pressAgain counts as a double click. It opens a new gesture that immediately sends the default
// 0.5 and sets pos to 0.5. The next 34 pixels then give 0.6, counted from 0.5 rather than from
// 0.9.
TEST_F(KnobFixture, DoubleClickResetsToDefaultAndTheDragContinuesFromThere) {
    make(kLevel, 0.9); // default 0.5
    h.press(55, 60);
    h.release(55, 60);
    h.pressAgain(55, 60);
    EXPECT_EVENTS(h, begin(kLevel), end(kLevel), begin(kLevel), set(kLevel, 0.5));
    EXPECT_NEAR(knob->pos, 0.5, 1e-12);
    h.moveTo(55, 26);
    h.release(55, 26);
    EXPECT_EVENTS(h, begin(kLevel), end(kLevel), begin(kLevel), set(kLevel, 0.5), set(kLevel, 0.6),
                  end(kLevel));
}

// 510 pixels up would add 1.5 but clamps at 1. The first 34 pixels back already give 0.9, so the
// overshoot is not stored.
TEST_F(KnobFixture, DragPastTheEndStopsAndComesBackAtOnce) {
    make(kLevel, 0.5);
    h.press(55, 120);
    h.moveTo(55, -390); // +1.5, clamped at 1
    h.moveTo(55, -356); // back 0.1
    h.release(55, -356);
    EXPECT_EVENTS(h, begin(kLevel), set(kLevel, 1.0), set(kLevel, 0.9), end(kLevel));
}

// The numbers fit value = 120 + 2880 * p * p. Position 0.5 gives 840, and after 34 pixels position
// 0.6 gives 1156.8.
TEST_F(KnobFixture, SkewedPositionMapping) {
    make(kPitch, 840.0); // position 0.5 through skew 0.5
    h.press(55, 60);
    h.moveTo(55, 26); // position 0.6: 120 + 2880 * 0.36
    h.release(55, 26);
    EXPECT_EVENTS(h, begin(kPitch), set(kPitch, 1156.8), end(kPitch));
}

// 340 one-pixel moves cover the whole position range. The distinct values sent must be exactly 1
// to 48, in order, with none skipped.
TEST_F(KnobFixture, SteppedKnobWalksEveryValueInOrder) {
    make(kSpokes, 1.0);
    h.press(55, 120);
    for (int i = 1; i <= 340; ++i) h.moveTo(55, 120.0f - static_cast<float>(i));
    h.release(55, 60);
    std::vector<double> distinct;
    for (const GuiEvent& e : h.events)
        if (e.kind == GuiEvent::SetValue && (distinct.empty() || distinct.back() != e.value))
            distinct.push_back(e.value);
    ASSERT_EQ(distinct.size(), 48u);
    for (size_t i = 0; i < distinct.size(); ++i) EXPECT_EQ(distinct[i], static_cast<double>(i + 1));
}

// While disabled, a press starts nothing and sends nothing. A drag started while enabled still
// sends its set and end after disabled is switched on.
TEST_F(KnobFixture, DisabledKnobIgnoresPressesButFinishesADragInProgress) {
    make(kLevel, 0.5);
    knob->disabled = true;
    h.press(55, 60);
    h.moveTo(55, 26);
    h.release(55, 26);
    EXPECT_EVENTS(h);
    EXPECT_FALSE(knob->dragging);

    knob->disabled = false;
    h.press(55, 60);
    knob->disabled = true;
    h.moveTo(55, 26);
    h.release(55, 26);
    EXPECT_EVENTS(h, begin(kLevel), set(kLevel, 0.6), end(kLevel));
}

// Hover turns on when the pointer enters and off when it moves outside the knob. Hovering alone
// sends no events.
TEST_F(KnobFixture, HoverFollowsEnterAndExit) {
    make(kLevel, 0.5);
    h.moveTo(55, 60);
    h.moveTo(55, 61);
    EXPECT_TRUE(knob->hover);
    h.window.mouseMove(390, 290);
    EXPECT_FALSE(knob->hover);
    EXPECT_TRUE(h.events.empty());
}

// A point of the arc at control position p (radius 20 at unit 1).
visage::Point arcPoint(float p, float radius = 20.0f) {
    float a = 1.25f * std::numbers::pi_v<float> + p * 1.5f * std::numbers::pi_v<float>;
    return {kW / 2 + radius * std::cos(a), 0.47f * kH + radius * std::sin(a)};
}

// For each theme: at 0 the whole arc shows the track colour. At 0.5 it is hot up to 0.45 and track
// at 0.98. At 1 while dragging its end is hot2. When disabled it is the face and dim text mixed
// half and half. The knob is reset at the end of each round before the next make.
TEST_F(KnobFixture, ValueArcColourAndExtent) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const Theme& theme = kThemes[row];
        const unsigned int track = tint(theme, theme.face, 0.14f).toArgb();
        make(kLevel, 0.0);
        h.setTheme(row);
        h.paintAll();
        visage::Point start = arcPoint(0.02f), top = arcPoint(0.5f), finish = arcPoint(0.98f);
        EXPECT_COLOUR_NEAR(h.pixelAt(top.x, top.y), track, 3);
        EXPECT_COLOUR_NEAR(h.pixelAt(start.x, start.y), track, 3);

        h.params.values[kLevel] = 0.5;
        h.paintAll();
        EXPECT_COLOUR_NEAR(h.pixelAt(start.x, start.y), theme.hot, 3);
        EXPECT_COLOUR_NEAR(h.pixelAt(arcPoint(0.45f).x, arcPoint(0.45f).y), theme.hot, 3);
        EXPECT_COLOUR_NEAR(h.pixelAt(finish.x, finish.y), track, 3);

        h.params.values[kLevel] = 1.0;
        knob->dragging = true;
        h.paintAll();
        EXPECT_COLOUR_NEAR(h.pixelAt(finish.x, finish.y), theme.hot2, 3);
        knob->dragging = false;

        knob->disabled = true;
        h.paintAll();
        unsigned int muted =
            Rgba::fromArgb(theme.face).mixedToward(Rgba::fromArgb(theme.dimText), 0.5f).toArgb();
        EXPECT_COLOUR_NEAR(h.pixelAt(top.x, top.y), muted, 3);
        h.snapshot("knob_disabled_theme" + std::to_string(row));
        knob->disabled = false;
        knob.reset();
    }
}

// The arc is drawn only for values above 0.001. At 0.0011 a short segment with a round cap already
// lights the minimum point.
TEST_F(KnobFixture, TheArcStartsJustAboveTheMinimum) {
    make(kLevel, 0.0);
    h.paintAll();
    const visage::Point start = arcPoint(0.0f);
    const unsigned int track = tint(kThemes[0], kThemes[0].face, 0.14f).toArgb();
    EXPECT_COLOUR_NEAR(h.pixelAt(start.x, start.y), track, 3);
    h.params.values[kLevel] = 0.0011; // one short segment with its round cap
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(start.x, start.y), kThemes[0].hot, 3);
    h.params.values[kLevel] = 0.001; // not above 0.001: no arc
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(start.x, start.y), track, 3);
}

// At scale 3, k + 1 evenly spaced angles at radius 24 * m are tested for the dim dot colour. For
// example, kSustain uses k = 2 and must light all 3 points. Cases with no dots still test three
// points and must light none.
TEST(KnobDrawing, DetentDotsForSmallSteppedRanges) {
    struct Case {
        uint32_t id;
        int dots; // 0: none
    };
    const Case cases[] = {{kSustain, 3}, {kGovernorMult, 10}, {kSpokes, 0}, {kLevel, 0}};
    constexpr float m = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(kParamDescs[c.id].name);
        Harness h(400, 450);
        h.params.values[c.id] = kParamDescs[c.id].min;
        Knob knob(c.id, h.params, h.send);
        h.place(knob, 110 * m, 130 * m);
        h.paintAll();
        const unsigned int dim = kThemes[0].dimText;
        int k = c.dots > 0 ? c.dots - 1 : 2;
        int lit = 0;
        for (int i = 0; i <= k; ++i) {
            float a = 1.25f * std::numbers::pi_v<float> + static_cast<float>(i) /
                                                              static_cast<float>(k) * 1.5f *
                                                              std::numbers::pi_v<float>;
            float x = 55 * m + 24 * m * std::cos(a);
            float y = 0.47f * 130 * m + 24 * m * std::sin(a);
            if (colourDistance(h.pixelAt(x, y), dim) <= 8) ++lit;
        }
        EXPECT_EQ(lit, c.dots);
    }
}

// Saves one knob and pedal snapshot per theme for visual inspection only. Nothing is asserted.
TEST(KnobSnapshots, EveryTheme) {
    for (int row = 0; row < 4; ++row) {
        Harness h(300, 170);
        h.setTheme(row);
        h.params.values[kPitch] = 1500.0;
        h.params.values[kSustain] = 1.0;
        Knob pitch(kPitch, h.params, h.send), sustain(kSustain, h.params, h.send);
        Pedal pedal(h.params, h.send);
        h.params.values[kPedal] = 0.4;
        h.place(pitch, 110, 130);
        h.root.addChild(sustain);
        sustain.setBounds(130, 17, 110, 130);
        h.root.addChild(pedal);
        pedal.setBounds(245, 10, 50, 150);
        h.paintAll();
        h.snapshot("knob_pedal_theme" + std::to_string(row));
    }
}

} // namespace
} // namespace trovane
