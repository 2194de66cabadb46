#include <gtest/gtest.h>

#include "editor/widgets/cycler.h"
#include "editor/widgets/knob.h"
#include "editor/widgets/shifter.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// Drag distances are divided by the DPI scale times the travel: at scale 2 every control needs
// twice the logical travel.
TEST(DpiScale, DragsNeedTwiceTheTravelAtScaleTwo) {
    Harness h(400, 300, 2.0f);
    h.params.values[kLevel] = 0.5;
    h.params.values[kSeqRoot] = 45;
    h.params.values[kInTrim] = 0;
    Knob knob(kLevel, h.params, h.send);
    Cycler cycler(kSeqRoot, "Root", h.params, h.send);
    Shifter shifter(kRatio, kInTrim, "Ratio", h.params, h.send);
    h.place(knob, 110, 130);
    h.root.addChild(cycler);
    cycler.setBounds(130, 17, 148, 40);
    h.root.addChild(shifter);
    shifter.setBounds(130, 100, 110, 100);

    h.press(55, 100);
    h.moveTo(55, 66); // 34 logical: 0.05 at scale 2
    h.release(55, 66);
    EXPECT_EVENTS(h, begin(kLevel), set(kLevel, 0.55), end(kLevel));

    h.events.clear();
    h.press(117 + 70, 20);
    h.moveTo(117 + 70, 20 - 36); // 36 logical: one step at scale 2
    h.release(117 + 70, -16);
    EXPECT_EVENTS(h, begin(kSeqRoot), set(kSeqRoot, 46), end(kSeqRoot));

    h.events.clear();
    h.press(117 + 20, 83 + 80);
    h.moveTo(117 + 20 + 130, 83 + 80); // 130 logical: a quarter of the range at scale 2
    h.release(117 + 150, 163);
    EXPECT_EVENTS(h, begin(kInTrim), set(kInTrim, 0.15), end(kInTrim));
}

TEST(DpiScale, ControlsDrawAtScaleTwo) {
    Harness h(300, 200, 2.0f);
    h.params.values[kLevel] = 1.0;
    Knob knob(kLevel, h.params, h.send);
    h.place(knob, 110, 130);
    h.paintAll();
    h.snapshot("knob_dpi2");
    // Top of the value arc, at radius 20 over the centre (55, 61.1).
    EXPECT_COLOUR_NEAR(h.pixelAt(55, 41.1f), kThemes[0].hot, 3);
}

} // namespace
} // namespace trovane
