/*
 * Tests the two segmented controls: the page tabs and the selector, whose segments send the
 * parameter minimum plus the segment index and which can end in a jump button that switches pages.
 * Fixtures place each widget at a known size. Tests then click in window coordinates or call the
 * mouse handlers directly with events from eventAt, and compare the sent gestures, hover, hit
 * indices, redraw requests and sampled colours in each theme.
 */
#include <gtest/gtest.h>

#include "editor/widgets/selector.h"
#include "editor/widgets/tabs.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// A pointer event at a local position of a widget, for positions a real pointer cannot press
// (left of the widget): the handlers must clamp, not reject.
visage::MouseEvent eventAt(const visage::Frame& frame, float x, float y) {
    visage::MouseEvent e;
    // Both positions are filled so the handlers see the same point whichever one they read.
    e.window_position = frame.positionInWindow() + visage::Point(x, y);
    e.position = {x, y};
    e.button_id = visage::kMouseButtonLeft;
    // A click count of 1 keeps the press from being read as a double click.
    e.repeat_click_count = 1;
    return e;
}

struct TabsFixture : ::testing::Test {
    Harness h;
    Tabs tabs{kPage, {"PLAY", "BODY", "NOTES", "ADV"}, h.params, h.send};
    // Four tabs across 400 pixels are 100 wide each, so the tab index is x / 100.
    void SetUp() override { h.place(tabs, 400, 30); } // tabs 100 wide, unit t = 1
};

TEST_F(TabsFixture, PressOnAnotherTabSendsItsIndex) {
    struct Case {
        double page;
        float x;
        std::vector<GuiEvent> sent;
    };
    // Only a press on a tab other than the current page sends a gesture. 299.9 still falls in tab
    // 2, which is current in that case, so nothing is sent.
    const Case cases[] = {
        {0, 250, {begin(kPage), set(kPage, 2), end(kPage)}},
        {0, 380, {begin(kPage), set(kPage, 3), end(kPage)}},
        {3, 0, {begin(kPage), set(kPage, 0), end(kPage)}},
        {1, 150, {}}, // the current tab
        {2, 299.9f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        h.params.values[kPage] = c.page;
        h.events.clear();
        h.click(c.x, 10);
        EXPECT_TRUE(h.events == c.sent) << describe(h.events);
    }
}

TEST_F(TabsFixture, IndexOutsideTheRowIsClamped) {
    h.params.values[kPage] = 2;
    tabs.mouseDown(eventAt(tabs, -30, 10));
    tabs.mouseDown(eventAt(tabs, 900, 10));
    // −30 clamps to tab 0 and 900 to tab 3, each sending a full gesture because neither is the
    // current page 2.
    EXPECT_EVENTS(h, begin(kPage), set(kPage, 0), end(kPage), begin(kPage), set(kPage, 3),
                  end(kPage));
}

TEST_F(TabsFixture, NoRedrawForTheCurrentTabOrAnExitWithoutHover) {
    h.paintAll();
    h.params.values[kPage] = 1;
    tabs.mouseDown(eventAt(tabs, 150, 10));
    // Painting first clears any pending redraw, so a redraw seen here could only come from the
    // press or the exit.
    EXPECT_FALSE(tabs.isRedrawPending());
    tabs.mouseExit(eventAt(tabs, 500, 10));
    EXPECT_FALSE(tabs.isRedrawPending());
    tabs.mouseMove(eventAt(tabs, 320, 10));
    // x 320 is over tab 3, and changing the hover is what schedules a redraw.
    EXPECT_EQ(tabs.hover, 3);
    EXPECT_TRUE(tabs.isRedrawPending());
    tabs.mouseExit(eventAt(tabs, 500, 10));
    EXPECT_EQ(tabs.hover, -1);
}

TEST_F(TabsFixture, SelectedTabHasTheHotPillInEveryTheme) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        h.setTheme(row);
        h.params.values[kPage] = 2;
        h.paintAll();
        // Near the pill's top-left corner, clear of the label.
        EXPECT_COLOUR_NEAR(h.pixelAt(208, 6), kThemes[row].hot, 2);
        EXPECT_COLOUR_NEAR(h.pixelAt(108, 6), insetColour(kThemes[row]).toArgb(), 2);
        h.snapshot("tabs_theme" + std::to_string(row));
    }
}

// Width 200, height 40: jump zone from 167.2, three segments 55.733 wide.
struct SelectorFixture : ::testing::Test {
    Harness h;
    // The last argument is the page that the jump button opens; with it the selector has a jump
    // zone at its right end.
    Selector selector{kNotes, "Notes", h.params, h.send, 2};
    void SetUp() override { h.place(selector, 200, 40); }
};

TEST_F(SelectorFixture, Geometry) {
    // The jump zone begins at 167.2, leaving three segments of 55.733 pixels each.
    EXPECT_NEAR(selector.jumpLeft(), 167.2f, 1e-4f);
    EXPECT_NEAR(selector.segmentsWidth() / 3.0f, 55.733f, 1e-3f);
    EXPECT_EQ(selector.hitAt(55.7f), 0);
    EXPECT_EQ(selector.hitAt(55.8f), 1);
    EXPECT_EQ(selector.hitAt(167.1f), 2);
    EXPECT_EQ(selector.hitAt(167.2f), Selector::kJumpHover);
    // Positions left of the widget clamp to segment 0.
    EXPECT_EQ(selector.hitAt(-5.0f), 0);
}

TEST_F(SelectorFixture, PressSendsMinPlusSegmentOrJumps) {
    struct Case {
        double notes;
        double page;
        float x;
        std::vector<GuiEvent> sent;
    };
    // kNotes starts at 0, so segment s sends the value s. The jump sends the page, even when that
    // page is already current, while a press on the selected segment sends nothing.
    const Case cases[] = {
        {0, 0, 60, {begin(kNotes), set(kNotes, 1), end(kNotes)}},
        {0, 0, 166, {begin(kNotes), set(kNotes, 2), end(kNotes)}},
        {1, 0, 30, {begin(kNotes), set(kNotes, 0), end(kNotes)}},
        {1, 0, 80, {}}, // already selected
        {0, 0, 180, {begin(kPage), set(kPage, 2), end(kPage)}},
        {0, 2, 199, {begin(kPage), set(kPage, 2), end(kPage)}}, // even when already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        h.params.values[kNotes] = c.notes;
        h.params.values[kPage] = c.page;
        h.events.clear();
        h.click(c.x, 20);
        EXPECT_TRUE(h.events == c.sent) << describe(h.events);
    }
}

TEST_F(SelectorFixture, HoverMarksTheJumpButtonAndExitClearsIt) {
    h.moveTo(190, 20);
    h.moveTo(191, 20);
    EXPECT_EQ(selector.hover, Selector::kJumpHover);
    // Moving the pointer outside the selector clears the hover.
    h.window.mouseMove(399, 299);
    EXPECT_EQ(selector.hover, -1);
}

TEST_F(SelectorFixture, WithoutJumpTheSegmentsTakeTheWholeWidth) {
    Selector plain(kSustain, "Sustain", h.params, h.send);
    EXPECT_FALSE(plain.hasJump());
    h.root.addChild(plain);
    plain.setBounds(10, 200, 300, 40);
    // Without a jump the three segments split all 300 pixels, 100 each, so x 100 starts segment 1.
    EXPECT_EQ(plain.hitAt(299), 2);
    EXPECT_EQ(plain.hitAt(99), 0);
    EXPECT_EQ(plain.hitAt(100), 1);
}

TEST_F(SelectorFixture, SelectedSegmentPillAndJumpGlyph) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const Theme& theme = kThemes[row];
        h.setTheme(row);
        h.params.values[kNotes] = 1;
        h.paintAll();
        // Pill of segment 1 (x 55.7..111.5, y 16..), clear of its centred text.
        EXPECT_COLOUR_NEAR(h.pixelAt(62, 20), theme.hot, 2);
        EXPECT_COLOUR_NEAR(h.pixelAt(8, 20), insetColour(theme).toArgb(), 2);
        h.snapshot("selector_theme" + std::to_string(row));
    }
}

} // namespace
} // namespace trovane
