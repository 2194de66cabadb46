/*
 * Tests the panel's read-outs, its coast-down predictor, its change signature and its repainting.
 * The read-out helpers (tempoStatus, rhythmLine, cardKind, scaleX) are pure functions checked
 * against tables of cases. predictCoastDown's result feeds both letGoText and placeMarks.
 * changeSignature folds Params and GuiState into one number. PanelHarness paints whole frames, and
 * DrawCounter hooks the onDraw callbacks so a test can count which parts were redrawn.
 */
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "editor/panel_readouts.h"
#include "panel_harness.h"
#include "support/two_pi.h"

namespace trovane {
namespace {

using testing::PanelHarness;

TEST(PanelReadouts, TempoStatusWords) {
    struct Case {
        double rpm, beatsPerBar, tempoBpm, lockError;
        const char* word;
        StatusColour colour;
        double wheelBpm;
    };
    // The wheel's rate is rpm times beats per bar, for example 29.875 × 4 = 119.5. A beats value
    // of 0.5 counts as one beat, so 30 rpm gives 30. IN STEP and PULLING are split by the size of
    // lockError, with 0.0199 inside and 0.02 outside. A NaN lockError falls back to TEMPO.
    const Case cases[] = {
        {30, 4, 0, 2, "TEMPO", StatusColour::DimText, 120},
        {29.875, 4, 120, 2, "AT CAP", StatusColour::Hot2, 119.5}, // 0.995 x 120 = 119.4
        {29.8, 4, 120, 2, "TEMPO", StatusColour::DimText, 119.2},
        {30, 0.5, 0, 0.01, "IN STEP", StatusColour::Hot2, 30}, // at least one beat per bar
        {30, 4, 0, -0.0199, "IN STEP", StatusColour::Hot2, 120},
        {30, 4, 0, 0.02, "PULLING", StatusColour::Hot, 120},
        {30, 4, 0, -1.0, "PULLING", StatusColour::Hot, 120},
        {30, 4, 0, NAN, "TEMPO", StatusColour::DimText, 120},
    };
    for (const Case& c : cases) {
        const TempoStatus s = tempoStatus(c.rpm, c.beatsPerBar, c.tempoBpm, c.lockError);
        EXPECT_STREQ(s.word, c.word) << c.rpm << " " << c.lockError;
        EXPECT_EQ(s.colour, c.colour) << c.word;
        EXPECT_NEAR(s.wheelBpm, c.wheelBpm, 1e-9);
    }
}

TEST(PanelReadouts, RhythmLine) {
    struct Case {
        double spokes, spokeHz, angleRev, cards, spread;
        const char* text;
    };
    // GAP is 1/spokeHz: 0.8 Hz gives 1.25 s and 100 Hz gives 10.0 ms. Rates of 0 and 0.005 both
    // print 0.0 ms. With a card, CARD is spread times the gap: 0.5 × 100 ms = 50.0 ms.
    const Case cases[] = {
        {1, 0, 0, 0, 0.5, "1/BAR   GAP 0.0 ms   REVS 0.0"},
        {48, 0.8, 12.34, 0, 0.5, "48/BAR   GAP 1.25 s   REVS 12.3"},
        {10, 100, -3.0, 0, 0.5, "10/BAR   GAP 10.0 ms   REVS -3.0"},
        {10, 100, 0, 1, 0, "10/BAR   GAP 10.0 ms   REVS 0.0   CARD 0.0 ms comb"},
        {10, 10, 0, 1, 0.5, "10/BAR   GAP 100.0 ms   REVS 0.0   CARD 50.0 ms flam"},
        {10, 0.005, 0, 1, 1, "10/BAR   GAP 0.0 ms   REVS 0.0   CARD 0.0 ms comb"},
    };
    for (const Case& c : cases) {
        Params params;
        params.store(kSpokes, c.spokes);
        params.store(kCards, c.cards);
        params.store(kSpread, c.spread);
        char text[128];
        rhythmLine(params, c.spokeHz, c.angleRev, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    // The kinds are split at 1.2 and 35: below 1.2 is comb, from 1.2 up to but not including 35 is
    // haas, and 35 or more is flam.
    EXPECT_STREQ(cardKind(1.19), "comb");
    EXPECT_STREQ(cardKind(1.2), "haas");
    EXPECT_STREQ(cardKind(34.99), "haas");
    EXPECT_STREQ(cardKind(35.0), "flam");
}

// The axis maps 0.5 to 500 logarithmically onto x 302 to 942, and values outside that range are
// clamped. For 20: log10(20/0.5) / 3 = 1.60206 / 3 = 0.53402 of the 640 pixels.
TEST(PanelReadouts, TheScaleSpansThreeDecades) {
    EXPECT_DOUBLE_EQ(scaleX(0.5), 302.0);
    EXPECT_NEAR(scaleX(500), 942.0, 1e-9);
    EXPECT_DOUBLE_EQ(scaleX(0.01), 302.0);
    EXPECT_NEAR(scaleX(5000), 942.0, 1e-9);
    EXPECT_NEAR((scaleX(20) - 302.0) / 640.0, 0.53402, 1e-5);
}

// omega for a click rate with the default 10 spokes.
double omegaFor(double clicksPerSecond, double spokes = 10) {
    // With 10 spokes, 25 clicks a second is 2.5 turns a second, or about 15.708 rad/s.
    return clicksPerSecond * kTwoPi / spokes;
}

// With friction, drag and clutch all at zero, nothing slows the wheel. Both t20 and stopTime come
// back as -1, and every mark stays at the starting rate.
TEST(PanelPredictor, AFreeWheelNeverSlowsDown) {
    Params params;
    params.store(kFriction, 0);
    params.store(kDrag, 0);
    params.store(kClutch, 0);
    struct Case {
        double rate;
        const char* text;
    };
    const Case cases[] = {
        {25, "LET GO  over 20 Hz for 5 min  \xC2\xB7  turns past 5 min"},
        {12, "LET GO  under 20 Hz  \xC2\xB7  turns past 5 min"},
    };
    for (const Case& c : cases) {
        const CoastDown p = predictCoastDown(params, omegaFor(c.rate));
        EXPECT_EQ(p.stopTime, -1.0);
        EXPECT_EQ(p.t20, -1.0);
        for (double m : p.marks) EXPECT_NEAR(m, c.rate, 1e-9);
        char text[96];
        letGoText(p, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        // Six marks at one place: only the first is labelled.
        const MarkPlaces places = placeMarks(p);
        // All six marks fall at one x, so each one after the first is too close to the label
        // before it.
        ASSERT_EQ(places.count, 6);
        EXPECT_TRUE(places.labelled[0]);
        for (int i = 1; i < 6; ++i) EXPECT_FALSE(places.labelled[i]);
    }
}

TEST(PanelPredictor, AWheelWithFrictionFallsThroughTwentyAndStops) {
    Params params;
    params.store(kFriction, 0.05);
    const CoastDown p = predictCoastDown(params, omegaFor(25));
    EXPECT_NEAR(p.rate0, 25.0, 1e-9);
    ASSERT_GT(p.t20, 0.0);
    ASSERT_GT(p.stopTime, p.t20);
    // The marks fall with time and stop at zero once the wheel has stopped.
    double previous = 25.0;
    // A mark whose time lies after stopTime reads -1 instead of a rate. The marks that come before
    // it must not rise.
    for (int j = 0; j < CoastDown::kMarkCount; ++j) {
        if (CoastDown::kMarks[j] > p.stopTime) {
            EXPECT_EQ(p.marks[j], -1.0) << j;
            continue;
        }
        EXPECT_LE(p.marks[j], previous);
        previous = p.marks[j];
    }
    char text[96];
    letGoText(p, text, sizeof text);
    char expected[96];
    std::snprintf(expected, sizeof expected,
                  "LET GO  under 20 Hz in %.1f s  \xC2\xB7  stops in %.0f s", p.t20, p.stopTime);
    EXPECT_STREQ(text, expected);

    // Greasing the bearing makes it coast longer; the clutch brakes it.
    Params greased = params;
    greased.store(kGrease, 1);
    EXPECT_GT(predictCoastDown(greased, omegaFor(25)).t20, p.t20);
    Params clutched = params;
    clutched.store(kClutch, 1);
    EXPECT_LT(predictCoastDown(clutched, omegaFor(25)).stopTime, p.stopTime);
}

TEST(PanelPredictor, MarksNearTheEndsLoseTheirLabels) {
    CoastDown p;
    p.marks = {0.6, 400, 30, 31, -1, 0.4};
    const MarkPlaces places = placeMarks(p);
    // The places list holds only the drawn marks. index keeps each place's position in p.marks;
    // here it is still 3, because both dropped marks come after it.
    ASSERT_EQ(places.count, 4);       // -1 and 0.4 are not drawn
    EXPECT_FALSE(places.labelled[0]); // near the left end
    EXPECT_FALSE(places.labelled[1]); // near the right end
    EXPECT_TRUE(places.labelled[2]);
    EXPECT_FALSE(places.labelled[3]); // within 28 of the last label
    EXPECT_EQ(places.index[3], 3);
}

TEST(PanelSignature, MovesWithWhatTheControlsShow) {
    Params params;
    GuiState state;
    const uint64_t base = changeSignature(params, state);
    // The same inputs must give the same value, or the panel would repaint every frame.
    EXPECT_EQ(changeSignature(params, state), base);

    Params finer = params;
    finer.store(kLevel, 0.5 + 1.0 / 8192); // below the 1/4096 resolution
    EXPECT_EQ(changeSignature(finer, state), base);
    finer.store(kLevel, 0.5 + 1.0 / 2048);
    EXPECT_NE(changeSignature(finer, state), base);

    // Sequencer position, step contents and chord mask all change what the controls show, so each
    // one must move the signature.
    GuiState moved;
    moved.seqPos = 3;
    EXPECT_NE(changeSignature(params, moved), base);
    GuiState stepped;
    stepped.seqSteps[5] = 0x777;
    EXPECT_NE(changeSignature(params, stepped), base);
    GuiState chord;
    chord.arpChordMask = 5;
    EXPECT_NE(changeSignature(params, chord), base);
    GuiState spinning;
    spinning.angleRev = 12.5; // telemetry is the Panel's own business
    spinning.omega = 40;
    EXPECT_EQ(changeSignature(params, spinning), base);
}

// Counts the paints of the Panel and of one knob.
struct DrawCounter {
    // The counter captures this in its callbacks, so it must outlive every paint made after it is
    // built. Only knobs[0] is counted as a stand-for knob.
    explicit DrawCounter(PanelHarness& h) {
        h.panel().onDraw() += [this](visage::Canvas&) { ++panel; };
        h.panel().knobs[0]->onDraw() += [this](visage::Canvas&) { ++knob; };
        h.panel().stepGrid.onDraw() += [this](visage::Canvas&) { ++grid; };
    }
    int panel = 0;
    int knob = 0;
    int grid = 0;
};

TEST(PanelRepaint, ControlsRepaintOnlyWhenTheyHaveSomethingNew) {
    PanelHarness h;
    // The frames before the counter is attached settle the first layout, so their paints are not
    // counted.
    h.paint(4);
    DrawCounter count(h);

    // The wheel turns: the Panel repaints in every frame, the controls do not.
    for (int frame = 1; frame <= 3; ++frame) {
        const int before = count.panel;
        h.guiState.angleRev = 3.3 + 0.01 * frame;
        h.guiState.omega = 20.0;
        h.paint();
        EXPECT_GT(count.panel, before) << frame;
    }
    EXPECT_EQ(count.knob, 0);

    // Writing values directly, not through store, acts like a host changing a parameter behind the
    // panel's back.
    h.params.values[kTheme] = 2.0; // a theme change repaints everything
    h.paint();
    EXPECT_EQ(count.knob, 1);
    h.paint(3);
    // The theme change is noticed once right away, and again once the signature catches up. So the
    // test only requires at least a second paint within three frames, and then none while idle.
    EXPECT_GE(count.knob, 2); // and again once the signature sees it
    const int settled = count.knob;
    h.paint(2);
    EXPECT_EQ(count.knob, settled);

    h.params.values[kKick] = 8.0; // a value change, e.g. from the host
    h.paint(2);
    EXPECT_GT(count.knob, settled);

    const int beforeStep = count.knob;
    h.guiState.seqSteps[0] = 0x0;
    h.paint(2);
    EXPECT_GT(count.knob, beforeStep);
}

// A frame in which nothing the window shows has changed costs no drawing and no blit; a turning
// wheel repaints and shows its own box, not the window.
TEST(PanelRepaint, OnlyWhatChangedIsPaintedAndShown) {
    PanelHarness h;
    h.paint(4);
    DrawCounter count(h);
    // The count is taken after settling, so any present during the idle frames would show up as a
    // difference.
    const int presented = h.screen().presentCount();
    h.paint(5);
    EXPECT_EQ(count.panel, 0);
    EXPECT_EQ(h.screen().presentCount(), presented);

    h.guiState.angleRev = 0.03; // the rhythm line still reads REVS 0.0
    h.paint();
    EXPECT_GT(count.panel, 0);
    EXPECT_EQ(count.knob, 0);
    const visage::IRect area = h.screen().lastPresentedArea();
    EXPECT_TRUE(area.contains(150, 198)) << "the wheel's centre";
    // The presented area must stay near the wheel's own box, not cover the whole window.
    EXPECT_LT(area.width, 250);
    EXPECT_LT(area.height, 250);

    // A read-out's text changes: what changed within its box (26 below the header).
    h.guiState.tachVolts = 2.5;
    h.paint();
    const visage::IRect tach = h.screen().lastPresentedArea();
    EXPECT_FALSE(tach.isEmpty());
    // The tach box sits 152 below the 26-unit header and is 17 high. A 2-pixel margin is allowed
    // on each side.
    EXPECT_GE(tach.y, 26 + 152 - 2);
    EXPECT_LE(tach.bottom(), 26 + 152 + 17 + 2);
    EXPECT_GE(tach.x, 302 - 2);
}

TEST(PanelRepaint, GovernorKnobsFollowTheGovernorSource) {
    PanelHarness h;
    Panel& panel = h.panel();
    struct Case {
        double source;
        bool governorOff;
        bool multOff;
    };
    // Source 2 is the only one that enables knob 34. Sources 1 and 3 enable knob 37, and source 0
    // disables both.
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, true, false}};
    for (const Case& c : cases) {
        h.params.values[kGovernorSrc] = c.source;
        h.paint();
        EXPECT_EQ(panel.knobs[34]->disabled, c.governorOff) << c.source;
        EXPECT_EQ(panel.knobs[37]->disabled, c.multOff) << c.source;
    }
}

} // namespace
} // namespace trovane
