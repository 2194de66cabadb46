/*
 * Tests the editor's three list widgets through the widget harness. The dropdown field passes
 * itself to an opener callback on any press. The drop list of parameter rows sends a begin, set
 * and end gesture for the picked row and then hides. The name list is opened with strings and
 * reports the picked row through its pick callback. Each test places a widget, drives pointer
 * moves and clicks in window coordinates, and checks the sent events, the hover index, the
 * visibility or sampled pixels against theme tints.
 */
#include <gtest/gtest.h>

#include "editor/widgets/drop_list.h"
#include "editor/widgets/dropdown.h"
#include "editor/widgets/name_list.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

TEST(Dropdown, EveryPressHandsItselfToTheOpener) {
    Harness h;
    std::vector<Dropdown*> opened;
    // The opener receives the dropdown's own pointer, and the press itself sends no parameter
    // events, so h.events must stay empty.
    Dropdown dropdown(kSeqDiv, "Seq Div", h.params, [&](Dropdown* d) { opened.push_back(d); });
    h.place(dropdown, 144, 40);
    h.click(50, 25);
    // A right-button press reaches the opener as well, which is why two calls are expected.
    h.click(50, 5, visage::kMouseButtonRight);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], &dropdown);
    EXPECT_TRUE(h.events.empty());
    Dropdown unset(kArp, "Arp", h.params); // no opener: a press does nothing
    h.root.addChild(unset);
    unset.setBounds(200, 17, 144, 40);
    h.window.advanceTime(1000);
    // No assertion follows: the test only needs a press on a dropdown without an opener to return
    // with no effect.
    h.window.click(250, 40);
}

TEST(Dropdown, HoverLightsTheField) {
    Harness h;
    Dropdown dropdown(kMaterial, "Material", h.params);
    h.place(dropdown, 144, 40);
    h.paintAll();
    const Theme& theme = kThemes[0];
    // At rest the field face is the theme face tinted by 0.08.
    EXPECT_COLOUR_NEAR(h.pixelAt(100, 20), tint(theme, theme.face, 0.08f).toArgb(), 2);
    // The pointer moves twice inside the field before painting; the hovered face is then expected
    // at a tint of 0.15.
    h.moveTo(100, 30);
    h.moveTo(101, 30);
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(100, 20), tint(theme, theme.face, 0.15f).toArgb(), 2);
    h.snapshot("dropdown_hover");
}

// Seq Div (1..8) listed 8 rows of 20 with a pixel of margin: 162 high.
struct DropListFixture : ::testing::Test {
    Harness h;
    DropList list{h.params, h.send};
    void SetUp() override {
        // The row parameter, row count and row height are plain fields and are set before the
        // widget is placed.
        list.param = kSeqDiv;
        list.count = 8;
        list.rowHeight = 20;
        h.place(list, 144, 8 * 20 + 2);
    }
};

TEST_F(DropListFixture, RowPickingWithTheOnePixelMargin) {
    struct Case {
        float y;
        std::vector<GuiEvent> sent;
    };
    // Rows start one pixel down, so row r covers y from 1 + 20r up to 21 + 20r and sends the value
    // r + 1. For example, 20.9 gives (20.9 - 1) / 20 = 0.995, which is row 0 and value 1. At 161.5
    // the result is row 8, past the count, so nothing is sent. A y of 0.5 in the top margin still
    // picks row 0.
    const Case cases[] = {
        {0.5f, {begin(kSeqDiv), set(kSeqDiv, 1), end(kSeqDiv)}}, // margin above row 0
        {20.9f, {begin(kSeqDiv), set(kSeqDiv, 1), end(kSeqDiv)}},
        {21.0f, {begin(kSeqDiv), set(kSeqDiv, 2), end(kSeqDiv)}},
        {160.9f, {begin(kSeqDiv), set(kSeqDiv, 8), end(kSeqDiv)}},
        {161.5f, {}}, // margin below the last row: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        h.params.values[kSeqDiv] = 1; // the current row is sent again when picked
        // Every pick hides the list, as checked below, so the list is shown again before each
        // case.
        list.setVisible(true);
        h.events.clear();
        h.click(70, c.y);
        EXPECT_TRUE(h.events == c.sent) << describe(h.events);
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(DropListFixture, HoverFollowsTheRows) {
    h.moveTo(70, 50);
    h.moveTo(70, 51);
    // At y 51, (51 - 1) / 20 = 2.5 falls in row 2.
    EXPECT_EQ(list.hover, 2);
    h.moveTo(70, 161.5f);
    EXPECT_EQ(list.hover, -1);
    h.moveTo(70, 10);
    // A move far outside the list clears the hover again.
    h.window.mouseMove(399, 299);
    EXPECT_EQ(list.hover, -1);
}

TEST_F(DropListFixture, MarksTheCurrentRowAndDrawsNothingWhenEmpty) {
    const Theme& theme = kThemes[0];
    h.params.values[kSeqDiv] = 3; // row 2
    h.paintAll();
    // A value of 3 is row 2 (y 41 to 61) and gets the stronger current-row tint 0.22. Row 1 at y
    // 30 shows the plain row tint 0.14.
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 50), tint(theme, theme.face, 0.22f).toArgb(), 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 30), tint(theme, theme.face, 0.14f).toArgb(), 2);
    h.snapshot("drop_list");
    list.count = 0;
    h.paintAll();
    // With no rows nothing is drawn, so the theme background shows at the top, middle and bottom.
    for (float y : {2.0f, 50.0f, 150.0f}) EXPECT_EQ(h.pixelAt(70, y), theme.background);
}

TEST(NameList, OpenSizesTheListAndPicksRows) {
    Harness h;
    std::vector<int> picked;
    bool visibleAtPick = true;
    NameList list(h.params, [&](int row) {
        picked.push_back(row);
        visibleAtPick = false;
    });
    h.root.addChild(list, false);
    // The constructor's callback is replaced with one that reads the real visibility. The
    // constructor's callback sets the flag itself, so it would pass the check at any time.
    list.onPick = [&](int row) {
        picked.push_back(row);
        visibleAtPick = list.isVisible();
    };
    // The arguments are the items, the current row, the position, the width and the row height.
    list.open({"one", "two", "three"}, 1, Harness::kOffsetX, Harness::kOffsetY, 150, 24);
    EXPECT_TRUE(list.isVisible());
    // Three rows of 24 plus the two-pixel margin give 74.
    EXPECT_EQ(list.height(), 74.0f);
    struct Case {
        float y;
        int row; // -1 none
    };
    // Row picking follows the drop list's one-pixel margin: 72.5 gives (72.5 - 1) / 24 = 2.98,
    // which is row 2, and 73.5 gives row 3, past the end.
    for (Case c : {Case{0.5f, 0}, Case{72.5f, 2}, Case{73.5f, -1}, Case{25.0f, 1}}) {
        SCOPED_TRACE(c.y);
        picked.clear();
        list.setVisible(true);
        h.click(40, c.y);
        EXPECT_FALSE(list.isVisible());
        if (c.row < 0) {
            EXPECT_TRUE(picked.empty());
        } else {
            ASSERT_EQ(picked.size(), 1u);
            EXPECT_EQ(picked[0], c.row);
            // The list is already hidden when onPick runs.
            EXPECT_FALSE(visibleAtPick);
        }
    }
    // Picking a name sends no parameter events.
    EXPECT_TRUE(h.events.empty());
}

TEST(NameList, EmptyListIsOneRowWithAHint) {
    Harness h;
    int picks = 0;
    NameList list(h.params, [&](int) { ++picks; });
    h.root.addChild(list, false);
    list.open({}, -1, Harness::kOffsetX, Harness::kOffsetY, 150, 24);
    // With no names the card still takes one row of 24 plus the margin, and it shows the hint
    // text.
    EXPECT_EQ(list.height(), 26.0f);
    h.paintAll();
    h.snapshot("name_list_empty");
    // A click on the hint row picks nothing, but it still hides the list.
    h.click(40, 12);
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(list.isVisible());

    // The card grows about its centre to show the whole hint; a wide enough one keeps its size.
    struct Case {
        float width, rowHeight;
        bool grows;
    };
    for (Case c : {Case{150, 24, true}, Case{300, 48, true}, Case{240, 24, false}}) {
        SCOPED_TRACE(c.width);
        list.open({}, -1, 100, 20, c.width, c.rowHeight);
        const float width = list.hintFont().stringWidth(visage::String(NameList::kEmptyHint));
        // The hint must fit in the width the list reserves for it in the hint font. A taller row
        // height (48) widens the text, so even 300 pixels grows.
        EXPECT_LE(width, list.hintWidth());
        EXPECT_EQ(list.width() > c.width, c.grows);
        // Growth is symmetric, so the centre stays at the requested x plus half the requested
        // width.
        EXPECT_FLOAT_EQ(list.x() + list.width() / 2, 100 + c.width / 2);
        EXPECT_EQ(list.height(), c.rowHeight + 2);
    }
}

TEST(NameList, HighlightsHoverAndCurrent) {
    Harness h;
    h.setTheme(2);
    const Theme& theme = kThemes[2];
    NameList list(h.params);
    h.root.addChild(list, false);
    list.open({"alpha", "beta", "gamma"}, 0, Harness::kOffsetX, Harness::kOffsetY, 150, 24);
    h.moveTo(100, 40);
    h.moveTo(101, 40);
    // The hover lands in row 1: y 40 gives (40 - 1) / 24 = 1.6.
    EXPECT_EQ(list.hover, 1);
    h.paintAll();
    // Current row 0 uses tint 0.22, hovered row 1 uses 0.3 and plain row 2 uses 0.14.
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 12), tint(theme, theme.face, 0.22f).toArgb(), 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 36), tint(theme, theme.face, 0.3f).toArgb(), 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 60), tint(theme, theme.face, 0.14f).toArgb(), 2);
    h.snapshot("name_list_paper");
    // Opened with no current row, nothing is marked.
    list.open({"alpha", "beta"}, -1, Harness::kOffsetX, Harness::kOffsetY, 150, 24);
    // Opening again resets the hover.
    EXPECT_EQ(list.hover, -1);
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(5, 12), tint(theme, theme.face, 0.14f).toArgb(), 2);
}

} // namespace
} // namespace trovane

namespace trovane {
namespace {

// Rows of the field (below the caption) in which the value text left ink.
int valueInkRows(float w, float fieldHeight) {
    // The counted rows start at 0.45 of the field height, below the caption, and stop one pixel
    // above the bottom edge.
    Harness h(400, 300);
    Dropdown dropdown(kMaterial, "In the spokes", h.params);
    h.place(dropdown, w, fieldHeight);
    h.paintAll();
    int rows = 0;
    for (float y = 0.45f * fieldHeight; y < fieldHeight - 1; y += 1.0f) {
        // The colour at 0.62 of the width serves as the plain face for this row. The row counts as
        // inked if any pixel from 0.08 to 0.5 of the width differs from it.
        const unsigned int face = h.pixelAt(0.62f * w, y);
        bool ink = false;
        for (float x = 0.08f * w; x < 0.5f * w; x += 1.0f) ink = ink || h.pixelAt(x, y) != face;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The value text grows and shrinks with the editor like every other text of the panel.
TEST(Dropdown, ValueTextFollowsTheEditorsSize) {
    const int design = valueInkRows(148, 40);
    // More than four rows shows that the value text was drawn at all before ratios are compared.
    ASSERT_GT(design, 4);
    // A field 1.5 times the design size (222 by 60) should ink about 1.5 times as many rows, and
    // 0.7 times the size about 0.7 times, within two rows.
    EXPECT_NEAR(valueInkRows(222, 60), 1.5 * design, 2.0);
    EXPECT_NEAR(valueInkRows(103.6f, 28), 0.7 * design, 2.0);
}

} // namespace
} // namespace trovane
