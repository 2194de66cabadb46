#include <gtest/gtest.h>

#include "editor/widgets/pedal.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// Width 110 gives the unit a = 1: the travel runs from y 16 over h - 44.
TEST(Pedal, PointerHeightIsTheValue) {
    Harness h(400, 300);
    Pedal pedal(h.params, h.send);
    h.place(pedal, 110, 200); // travel 156
    h.press(55, 16 + 78);     // halfway
    h.moveTo(55, 16 + 39);
    h.moveTo(55, 0);   // above the travel: minimum
    h.moveTo(55, 280); // below it: maximum
    h.release(55, 280);
    EXPECT_EVENTS(h, begin(kPedal), set(kPedal, 0.5), set(kPedal, 0.25), set(kPedal, 0.0),
                  set(kPedal, 1.0), end(kPedal));
    EXPECT_FALSE(pedal.dragging);
}

TEST(Pedal, DoubleClickSendsTheDefaultAndNoPointerValue) {
    Harness h;
    h.params.values[kPedal] = 0.7;
    Pedal pedal(h.params, h.send);
    h.place(pedal, 110, 200);
    h.press(55, 30);
    h.release(55, 30);
    h.events.clear();
    h.pressAgain(55, 30);
    h.release(55, 30);
    EXPECT_EVENTS(h, begin(kPedal), set(kPedal, 0.0), end(kPedal));
}

TEST(Pedal, ShortPedalHasATravelOfOnePixel) {
    Harness h;
    Pedal pedal(h.params, h.send);
    h.place(pedal, 110, 40); // 40 <= 44a: travel 1
    h.press(55, 17);
    h.release(55, 17);
    h.press(55, 16.5f);
    h.release(55, 16.5f);
    EXPECT_EVENTS(h, begin(kPedal), set(kPedal, 1.0), end(kPedal), begin(kPedal), set(kPedal, 0.5),
                  end(kPedal));
}

TEST(Pedal, FillGrowsDownToThePlate) {
    Harness h;
    h.params.values[kPedal] = 1.0;
    Pedal pedal(h.params, h.send);
    h.place(pedal, 110, 200);
    h.paintAll();
    // Plate top at h - 28 = 172: the well is filled in hot above it.
    EXPECT_COLOUR_NEAR(h.pixelAt(55, 100), kThemes[0].hot, 2);
    h.params.values[kPedal] = 0.0;
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(55, 100), insetColour(kThemes[0]).toArgb(), 2);
    pedal.dragging = true;
    h.params.values[kPedal] = 1.0;
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(55, 100), kThemes[0].hot2, 2);
}

} // namespace
} // namespace trovane
