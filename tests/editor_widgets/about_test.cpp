/*
 * Tests the About overlay: its text table's split into blank, accent and body rows, that every row
 * fits the overlay at several sizes with a fit factor below one when space is short, that the
 * closing hint is painted in the accent colour, and that any press hides it. Each test builds a
 * Harness, places the overlay and reads its row geometry or pixels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "editor/widgets/about.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

TEST(About, FiftyOneRowsWithTheirColours) {
    int empty = 0, accent = 0;
    // Row 0 is left out of the count; a row starting with a space is body text, any other
    // non-empty row counts as accent.
    for (int i = 1; i < About::kRowCount; ++i) {
        const char* line = About::kLines[i];
        if (line[0] == '\0')
            ++empty;
        else if (line[0] != ' ')
            ++accent;
    }
    EXPECT_EQ(empty, 7);
    EXPECT_EQ(accent, 7); // the opening paragraph, three headings and the closing hint
    for (int i : {1, 5, 13, 18, 39, 44, 49}) EXPECT_STREQ(About::kLines[i], "");
    EXPECT_STREQ(About::kLines[50], "click anywhere to close");
    EXPECT_STREQ(About::kLines[14], "GEARING TWO WHEELS TOGETHER");
    EXPECT_EQ(std::strncmp(About::kLines[0], "TROVANE  \xC2\xB7  one wheel", 20), 0);
}

TEST(About, EveryRowFitsInsideTheOverlay) {
    struct Case {
        float w, h;
        bool squeezed;
    };
    // 900 by 508 is too short and must squeeze, 900 by 760 leaves room; half and double of the
    // squeezed size keep its aspect, so they squeeze too.
    for (Case c : {Case{900, 508, true}, Case{900, 760, false}, Case{450, 254, true},
                   Case{1800, 1016, true}}) {
        SCOPED_TRACE(c.h);
        Harness h(static_cast<int>(c.w) + 30, static_cast<int>(c.h) + 30);
        About about(h.params);
        h.place(about, c.w, c.h);
        EXPECT_LE(about.rowTop(50) + about.rowHeight(), c.h);
        EXPECT_EQ(About::fitFactor(c.w, c.h) < 1.0f, c.squeezed);
        // m scales by width against 900, so unsqueezed rows step 14 units apart, 14 pixels at 900
        // wide.
        const float m = c.w / 900.0f;
        if (!c.squeezed) {
            EXPECT_FLOAT_EQ(about.rowTop(2) - about.rowTop(1), 14.0f * m);
        }
    }
}

TEST(About, ClosingHintIsDrawnInsideThePanel) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        Harness h(930, 540);
        h.setTheme(row);
        About about(h.params);
        h.place(about, 900, 508);
        h.paintAll();
        // Some pixel of the last row's text is in the accent colour, and nothing spills below.
        const float top = about.rowTop(50);
        int hits = 0;
        // Scans x from 22 to 300 in half-pixel steps over each pixel row of the last text row,
        // counting pixels within distance 40 of the accent.
        for (float x = 22; x < 300; x += 0.5f)
            for (float y = top; y < top + about.rowHeight(); y += 1.0f)
                if (colourDistance(h.pixelAt(x, y), kThemes[row].accent) < 40) ++hits;
        EXPECT_GT(hits, 10);
        // At (450, 503) the point lies below the last row of the 508-high overlay, so it must
        // still be background.
        EXPECT_COLOUR_NEAR(h.pixelAt(450, 503), kThemes[row].background, 2);
        h.snapshot("about_theme" + std::to_string(row));
    }
}

TEST(About, PressAnywhereHides) {
    Harness h;
    About about(h.params);
    h.place(about, 300, 200);
    // A right-button press hides it as well, and the overlay sends no parameter events.
    h.click(150, 100, visage::kMouseButtonRight);
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(h.events.empty());
}

} // namespace
} // namespace trovane
