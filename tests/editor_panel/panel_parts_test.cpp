#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editor/panel_parts.h"
#include "editor/panel_picture.h"
#include "shared/design_size.h"

namespace trovane {
namespace {

// A picture of the scale with the rate and two coast-down marks shown, at twice the design
// size.
PanelPicture scalePicture(float rateX, double markX) {
    PanelPicture p;
    p.valid = true;
    p.theme = &kThemes[0];
    p.width = 2.0f * kDesignWidth;
    p.height = 2.0f * kDesignHeight;
    p.dpi = 1.0f;
    p.rateShown = true;
    p.rateX = rateX;
    p.marks.count = 2;
    p.marks.index = {1, 3};
    p.marks.x = {markX, 700.0};
    p.marks.labelled = {true, true};
    return p;
}

// Whether one of the stale parts holds the box of the painting frame, in the panel's pixels.
bool staleHolds(const visage::StaleArea& area, float s, const PartBox& b) {
    for (const visage::Bounds& part : area.parts()) {
        if (part.x() <= b.x * s && part.y() <= (b.y + kHeaderShift) * s &&
            part.right() >= (b.x + b.width) * s &&
            part.bottom() >= (b.y + kHeaderShift + b.height) * s)
            return true;
    }
    return false;
}

PartBox markerAt(float x) {
    return {x - kRateMarkerRadius, kRateMarkerY - kRateMarkerRadius, 2 * kRateMarkerRadius,
            2 * kRateMarkerRadius};
}
PartBox tickAt(float x) {
    return {x + kMarkTick.x, kMarkTick.y, kMarkTick.width, kMarkTick.height};
}
PartBox labelAt(float x) {
    return {x + kMarkLabelPlace.x, kMarkLabelPlace.y, kMarkLabelPlace.width,
            kMarkLabelPlace.height};
}

// What the paint draws of a moving scale part, at its old and its new place, is in the stale
// answer.
TEST(PanelParts, TheStaleAnswerHoldsWhatTheScaleDrawsBeforeAndAfter) {
    struct Case {
        const char* name;
        float rateFrom, rateTo;
        double markFrom, markTo;
        std::vector<PartBox> drawn;
    };
    const Case cases[] = {
        {"rate nudged", 500.0f, 500.25f, 450.0, 450.0, {markerAt(500.0f), markerAt(500.25f)}},
        {"rate from end to end",
         kAxisLeft,
         kAxisLeft + kAxisWidth,
         450.0,
         450.0,
         {markerAt(kAxisLeft), markerAt(kAxisLeft + kAxisWidth)}},
        {"mark nudged",
         500.0f,
         500.0f,
         450.0,
         450.5,
         {tickAt(450.0f), tickAt(450.5f), labelAt(450.0f), labelAt(450.5f)}},
        {"mark from end to end",
         500.0f,
         500.0f,
         kAxisLeft,
         kAxisLeft + kAxisWidth,
         {tickAt(kAxisLeft), tickAt(kAxisLeft + kAxisWidth), labelAt(kAxisLeft),
          labelAt(kAxisLeft + kAxisWidth)}},
    };
    FontShelf fonts;
    for (const Case& c : cases) {
        const PanelPicture shown = scalePicture(c.rateFrom, c.markFrom);
        const PanelPicture next = scalePicture(c.rateTo, c.markTo);
        visage::StaleArea area;
        stalePanelParts(shown, next, fonts, area);
        ASSERT_FALSE(area.isAll()) << c.name;
        for (const PartBox& b : c.drawn)
            EXPECT_TRUE(staleHolds(area, 2.0f, b)) << c.name << ": box at x " << b.x;
    }
}

} // namespace
} // namespace trovane
