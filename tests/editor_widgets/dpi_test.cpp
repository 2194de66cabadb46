#include <gtest/gtest.h>

#include "editor/widgets/cycler.h"
#include "editor/widgets/knob.h"
#include "editor/widgets/shifter.h"
#include "editor/widgets/theme_cat.h"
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

// The box of the cat's ink (pixels near the dim text colour) in logical pixels of the widget.
struct InkBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

InkBox catInk(float dpi) {
    Harness h(300, 220, dpi);
    ThemeCat cat(h.params, h.send);
    h.place(cat, 240, 170);
    h.paintAll();
    InkBox box;
    const unsigned int ink = kThemes[0].dimText;
    for (int y = 0; y < static_cast<int>(170 * dpi); ++y) {
        for (int x = 0; x < static_cast<int>(240 * dpi); ++x) {
            const float lx = static_cast<float>(x) / dpi;
            const float ly = static_cast<float>(y) / dpi;
            if (colourDistance(h.pixelAt(lx, ly), ink) > 8) continue;
            box.left = std::min(box.left, lx);
            box.top = std::min(box.top, ly);
            box.right = std::max(box.right, lx + 1.0f / dpi);
            box.bottom = std::max(box.bottom, ly + 1.0f / dpi);
        }
    }
    return box;
}

// The theme switch's picture covers the same logical area on a display at twice the density.
TEST(DpiScale, TheThemeCatKeepsItsLogicalSizeAtScaleTwo) {
    const InkBox one = catInk(1.0f);
    const InkBox two = catInk(2.0f);
    ASSERT_GT(one.right - one.left, 100.0f) << "the cat is drawn at scale 1";
    ASSERT_GT(one.bottom - one.top, 100.0f);
    EXPECT_NEAR(two.left, one.left, 1.0f);
    EXPECT_NEAR(two.top, one.top, 1.0f);
    EXPECT_NEAR(two.right, one.right, 1.0f);
    EXPECT_NEAR(two.bottom, one.bottom, 1.0f);
}

} // namespace
} // namespace trovane
