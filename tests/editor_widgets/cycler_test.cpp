/*
 * Checks the Cycler widget through the Harness by clicking, dragging and painting it, then reading
 * back the events it sends and the pixels it draws. A plain click steps the value up by one and
 * wraps past the top. Shift or the right button steps down and wraps past the bottom. A drag
 * counts 18-pixel steps from the value before the press and stops at the range ends. Every
 * interaction must open and close one begin/end gesture around its set events.
 */
#include <gtest/gtest.h>

#include "editor/widgets/cycler.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// One click case: the parameter, its value before the click, the button and modifiers used, and
// the single value the click must send.
struct CyclerCase {
    const char* name;
    uint32_t id;
    double start;
    int button;
    int modifiers;
    double sent;
};

// Each case gets a fresh Harness and a 148x40 cycler clicked at (70, 20). For example, kSeqLen at
// 16 goes up to 1, kSeqLen at 1 with shift goes down to 16, and kCards at 1 goes up to 0, so that
// parameter has only two values.
TEST(Cycler, ClickStepsAndWraps) {
    const CyclerCase cases[] = {
        {"up", kSeqLen, 5, visage::kMouseButtonLeft, 0, 6},
        {"top wraps to bottom", kSeqLen, 16, visage::kMouseButtonLeft, 0, 1},
        {"shift steps down", kSeqLen, 5, visage::kMouseButtonLeft, visage::kModifierShift, 4},
        {"shift at bottom wraps", kSeqLen, 1, visage::kMouseButtonLeft, visage::kModifierShift, 16},
        {"right button at bottom wraps", kLatch, 0, visage::kMouseButtonRight, 0, 2},
        {"right button and shift still down", kLatch, 2, visage::kMouseButtonRight,
         visage::kModifierShift, 1},
        {"two values", kCards, 1, visage::kMouseButtonLeft, 0, 0},
    };
    for (const CyclerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.params.values[c.id] = c.start;
        Cycler cycler(c.id, "Length", h.params, h.send);
        h.place(cycler, 148, 40);
        h.click(70, 20, c.button, c.modifiers);
        EXPECT_EVENTS(h, begin(c.id), set(c.id, c.sent), end(c.id));
        // A click with no motion must not leave the widget in its drag state after the release.
        EXPECT_FALSE(cycler.dragging);
    }
}

// Members are built in declaration order, so h exists before cycler takes h.params and h.send.
// SetUp starts every test with Root at 45 and the pointer already pressed at (70, 20).
struct CyclerDrag : ::testing::Test {
    Harness h;
    Cycler cycler{kSeqRoot, "Root", h.params, h.send};
    void SetUp() override {
        h.params.values[kSeqRoot] = 45;
        h.place(cycler, 148, 40);
        h.press(70, 20);
    }
};

// The click's step sends 46. The drag then counts 36 / 18 = 2 steps from 45, which gives 47 and
// not 48.
TEST_F(CyclerDrag, CountsFromTheValueBeforeTheClick) {
    h.moveTo(70, 20 - 36);
    h.release(70, -16);
    EXPECT_EVENTS(h, begin(kSeqRoot), set(kSeqRoot, 46), set(kSeqRoot, 47), end(kSeqRoot));
}

// Moves of 2 and 2.5 pixels stay inside the dead zone, so only the click's step is sent and moved
// stays false.
TEST_F(CyclerDrag, StayingInTheDeadZoneKeepsTheClick) {
    h.moveTo(70, 18);
    h.moveTo(70, 22.5f);
    h.release(70, 22.5f);
    EXPECT_EVENTS(h, begin(kSeqRoot), set(kSeqRoot, 46), end(kSeqRoot));
    EXPECT_FALSE(cycler.moved);
}

// The step count is taken from the press point each time. A value that is already current, such as
// 46 after 20 pixels, is not sent again.
TEST_F(CyclerDrag, LeavingTheDeadZoneAndComingBackRestoresTheStart) {
    h.moveTo(70, 0);   // 20 up: round(1.1) = 1: 46, already there
    h.moveTo(70, -16); // 36 up: 47
    h.moveTo(70, 20);  // back to the press: 45
    h.release(70, 20);
    EXPECT_EVENTS(h, begin(kSeqRoot), set(kSeqRoot, 46), set(kSeqRoot, 47), set(kSeqRoot, 45),
                  end(kSeqRoot));
}

// 45 + 50 would be 95 and 45 - 80 would be -35, but the drag clamps to 84 and 24 instead of
// wrapping the way a click does.
TEST_F(CyclerDrag, DragStopsAtTheEndsWithoutWrapping) {
    h.moveTo(70, 20 - 18 * 50); // +50 steps: 84 at most
    h.moveTo(70, 20 + 18 * 80); // -80 steps: 24 at least
    h.release(70, 20 + 18 * 80);
    EXPECT_EVENTS(h, begin(kSeqRoot), set(kSeqRoot, 46), set(kSeqRoot, 84), set(kSeqRoot, 24),
                  end(kSeqRoot));
}

// At height 34 the sample at (150, 5) still lies in the caption band and shows the background. At
// 33.5 the compact field covers it with the face tinted by 0.08.
TEST(CyclerLayout, CompactBelowThirtyFourUnits) {
    // Width 200: f = 1, g = 1. The normal layout leaves the caption band above the field.
    for (float height : {34.0f, 33.5f}) {
        SCOPED_TRACE(height);
        Harness h;
        Cycler cycler(kKeyMode, "Keys", h.params, h.send);
        h.place(cycler, 200, height);
        h.paintAll();
        unsigned int band = h.pixelAt(150, 5);
        if (height >= 34.0f)
            EXPECT_COLOUR_NEAR(band, kThemes[0].background, 2);
        else
            EXPECT_COLOUR_NEAR(band, tint(kThemes[0], kThemes[0].face, 0.08f).toArgb(), 2);
    }
}

// The inset colour shows only while the button is held. Releasing without a move into the widget
// gives the normal 0.08 tint. Moving out to (399, 299) and back in counts as an enter and gives
// the 0.15 hover tint.
TEST(CyclerLayout, PressedLookWhileHeld) {
    Harness h;
    h.setTheme(2);
    Cycler cycler(kKeyMode, "Keys", h.params, h.send);
    h.place(cycler, 196, 26);
    h.press(180, 5);
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(190, 13), insetColour(kThemes[2]).toArgb(), 2);
    h.release(180, 5);
    h.paintAll(); // never entered by a move: the normal look
    EXPECT_COLOUR_NEAR(h.pixelAt(190, 13), tint(kThemes[2], kThemes[2].face, 0.08f).toArgb(), 2);
    h.window.mouseMove(399, 299);
    h.moveTo(181, 5);
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(190, 13), tint(kThemes[2], kThemes[2].face, 0.15f).toArgb(), 2);
}

} // namespace
} // namespace trovane
