/*
 * Tests the step grid, which edits sequencer steps and the arpeggio chord mask in the shared GUI
 * state directly, without sending parameter events. A key column on the left toggles chord-mask
 * bits. Sixteen columns of 13 note rows take draw or erase drags that write each column as the
 * pointer enters it. Accent and slide strips below the rows toggle flags on a press without
 * starting a drag. Painting is checked for the playhead column, key markers and strip cells, which
 * depend on the notes mode, the sequence length and the playhead position.
 */
#include <gtest/gtest.h>

#include "editor/widgets/step_grid.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// 820 by 208: unit 1, key column 36.9 wide, columns 48.94 wide, 13 rows of 13.28 over 172.64,
// accent strip to 190.32, slide strip to 208.
constexpr float kW = 820.0f;
constexpr float kH = 208.0f;
// The keys take 4.5% of the width. The note rows take the height less two strips of 8.5% each, and
// they share that height equally among 13 rows.
constexpr float kKeys = 0.045f * kW;
constexpr float kCol = (kW - kKeys) / 16.0f;
constexpr float kGrid = kH - 2.0f * 0.085f * kH;
constexpr float kRow = kGrid / 13.0f;

// Centre x of step column c.
float colX(int c) {
    return kKeys + (static_cast<float>(c) + 0.5f) * kCol;
}
// Centre y of note row r; row 0 is at the top.
float rowY(int r) {
    return (static_cast<float>(r) + 0.5f) * kRow;
}
// These two points lie 8 pixels into the accent strip and 8 pixels above the bottom of the slide
// strip.
constexpr float kAccentY = kGrid + 8.0f;
constexpr float kSlideY = kH - 8.0f;

struct StepGridFixture : ::testing::Test {
    Harness h{900, 260};
    StepGrid grid{h.params, h.guiState, &h.send};
    void SetUp() override {
        h.place(grid, kW, kH);
        // The low bits of each step hold its note. 0x040 is note 64 with no flags, which the row
        // mapping puts on the bottom row 12.
        for (auto& step : h.guiState.seqSteps) step = 0x040; // off, at the root
        h.guiState.arpChordMask = 0;
    }
    uint32_t step(int c) const { return h.guiState.seqSteps[c]; }
};

TEST_F(StepGridFixture, KeysToggleTheChordMask) {
    h.click(10, rowY(0));
    // Key row r toggles bit 12 − r, so the top row is bit 12 and the bottom row is bit 0.
    EXPECT_EQ(static_cast<uint32_t>(h.guiState.arpChordMask), 1u << 12);
    h.click(10, rowY(12));
    EXPECT_EQ(static_cast<uint32_t>(h.guiState.arpChordMask), (1u << 12) | 1u);
    h.click(10, rowY(5)); // semitone 7
    // A second press on row 0 clears bit 12 again.
    h.click(10, rowY(0));
    EXPECT_EQ(static_cast<uint32_t>(h.guiState.arpChordMask), (1u << 7) | 1u);
    h.click(10, kAccentY); // below the keys: nothing
    EXPECT_EQ(static_cast<uint32_t>(h.guiState.arpChordMask), (1u << 7) | 1u);
    // Key presses set no drag state and no column.
    EXPECT_EQ(grid.lastCol, -1);
    EXPECT_EQ(grid.dragMode, StepGrid::kDragNone);
    EXPECT_TRUE(h.events.empty());
    EXPECT_STREQ(StepGrid::keyLabel(0), "C");
    // Only some semitones get a label; semitone 1 has an empty one.
    EXPECT_STREQ(StepGrid::keyLabel(1), "");
    EXPECT_STREQ(StepGrid::keyLabel(11), "B");
}

TEST_F(StepGridFixture, DrawDragWritesEachColumnOnceAsItIsEntered) {
    h.guiState.seqSteps[1] = 0x00100000u | GuiState::kStepAccent | GuiState::kStepSlide | 0x40;
    h.press(colX(0), rowY(3));
    // Row r draws note 76 − r with the on bit set, so row 3 gives 73.
    EXPECT_EQ(step(0), 0x100u | 73u);
    EXPECT_EQ(grid.dragMode, StepGrid::kDragDraw);
    h.moveTo(colX(0) + 10, rowY(9)); // same column: nothing
    EXPECT_EQ(step(0), 0x100u | 73u);
    h.moveTo(colX(1), rowY(5));
    // Drawing rewrites the note and sets the on bit, keeps the accent and slide bits and clears
    // every bit above them.
    EXPECT_EQ(step(1), 0x700u | 71u); // accent and slide kept, high bits cleared
    h.moveTo(colX(1), rowY(8));
    EXPECT_EQ(step(1), 0x700u | 71u);
    h.moveTo(colX(3), rowY(12)); // a jump over column 2
    // Columns passed over without the pointer entering them are left alone.
    EXPECT_EQ(step(2), 0x040u);
    EXPECT_EQ(step(3), 0x100u | 64u);
    h.moveTo(colX(1), rowY(2)); // back: written again
    EXPECT_EQ(step(1), 0x700u | 74u);
    h.release(colX(1), rowY(2));
    EXPECT_EQ(grid.lastCol, -1);
    EXPECT_EQ(grid.dragMode, StepGrid::kDragNone);
    EXPECT_TRUE(h.events.empty());
}

TEST_F(StepGridFixture, PressOnTheHeldNoteErasesAndTheDragErasesKeepingNotes) {
    h.guiState.seqSteps[4] = GuiState::kStepAccent | GuiState::kStepOn | 70;
    h.guiState.seqSteps[5] = GuiState::kStepSlide | GuiState::kStepOn | 76;
    h.guiState.seqSteps[6] = 0xFFFF0000u | GuiState::kStepOn | 66;
    h.press(colX(4), rowY(6));
    // The press is on the held note (row 6 is note 70, and the step is on), so it clears only the
    // on bit and the drag becomes an erase.
    EXPECT_EQ(step(4), GuiState::kStepAccent | 70u);
    EXPECT_EQ(grid.dragMode, StepGrid::kDragErase);
    h.moveTo(colX(5), rowY(0));
    h.moveTo(colX(6), rowY(11));
    h.release(colX(6), rowY(11));
    EXPECT_EQ(step(5), GuiState::kStepSlide | 76u);
    // An erase clears the on bit and the high bits but keeps the note and the accent and slide
    // flags.
    EXPECT_EQ(step(6), 66u);
}

TEST_F(StepGridFixture, PressOnAnotherRowOrAnOffStepDraws) {
    h.guiState.seqSteps[2] = GuiState::kStepOn | 70; // on, another row
    h.guiState.seqSteps[3] = 70;                     // off, same row
    h.click(colX(2), rowY(0));
    // An on step in another row is redrawn at the pressed row (row 0 is note 76). An off step in
    // its own row is switched on.
    EXPECT_EQ(step(2), GuiState::kStepOn | 76u);
    h.click(colX(3), rowY(6));
    EXPECT_EQ(step(3), GuiState::kStepOn | 70u);
}

TEST_F(StepGridFixture, StripsToggleAndStartNoDrag) {
    h.guiState.seqSteps[2] = 0x00F00000u | GuiState::kStepOn | 67;
    h.press(colX(2), kAccentY);
    // A strip press toggles that flag, keeps the note and on bit, clears the high bits and records
    // the column without a drag mode. The move afterwards therefore writes nothing.
    EXPECT_EQ(step(2), GuiState::kStepAccent | GuiState::kStepOn | 67u);
    EXPECT_EQ(grid.lastCol, 2);
    EXPECT_EQ(grid.dragMode, StepGrid::kDragNone);
    h.moveTo(colX(3), rowY(4));
    EXPECT_EQ(step(3), 0x040u);
    h.release(colX(3), rowY(4));
    h.click(colX(2), kSlideY);
    EXPECT_EQ(step(2), GuiState::kStepSlide | GuiState::kStepAccent | GuiState::kStepOn | 67u);
    h.click(colX(2), kAccentY);
    EXPECT_EQ(step(2), GuiState::kStepSlide | GuiState::kStepOn | 67u);
}

TEST_F(StepGridFixture, DragsNeverTouchTheStripsOrTheKeys) {
    h.press(colX(0), rowY(0));
    h.moveTo(colX(1), kAccentY);
    h.moveTo(colX(2), kSlideY);
    // A draw drag that leaves the note rows for the strips or the key column writes nothing there.
    h.moveTo(10, rowY(3));
    h.release(10, rowY(3));
    EXPECT_EQ(step(1), 0x040u);
    EXPECT_EQ(step(2), 0x040u);
    EXPECT_EQ(static_cast<uint32_t>(h.guiState.arpChordMask), 0u);
}

TEST_F(StepGridFixture, DragJustAboveTheGridCountsAsTheTopRow) {
    h.press(colX(0), rowY(3));
    h.moveTo(colX(1), -0.5f * kRow);
    // Half a row above the grid still maps to row 0, so note 76 is drawn. A row and a half above
    // is outside and leaves the step unchanged.
    EXPECT_EQ(step(1), GuiState::kStepOn | 76u);
    h.moveTo(colX(2), -1.5f * kRow);
    EXPECT_EQ(step(2), 0x040u);
    h.release(colX(2), 0);
}

TEST(StepGridEdge, PressExactlyOnTheBottomOfTheNoteArea) {
    Harness h(900, 260);
    StepGrid grid(h.params, h.guiState, &h.send);
    h.root.addChild(grid);
    grid.setBounds(0, 0, kW, kH); // at the window's corner, so the local y is exact
    const uint32_t before = h.guiState.seqSteps[3];
    visage::MouseEvent e;
    // Only the window position is set, and with the grid at the window origin it equals the local
    // position. A y exactly at the note area height is not a note row, so the step is unchanged,
    // but the column is still recorded.
    e.window_position = {colX(3), grid.noteAreaHeight()};
    grid.mouseDown(e);
    EXPECT_EQ(static_cast<uint32_t>(h.guiState.seqSteps[3]), before);
    EXPECT_EQ(grid.lastCol, 3);
    EXPECT_EQ(grid.dragMode, StepGrid::kDragNone);
}

TEST_F(StepGridFixture, PlayheadColumnHaloAndOnCellColours) {
    const Theme& theme = kThemes[0];
    h.params.values[kNotes] = 2;
    h.params.values[kSeqLen] = 16;
    h.guiState.seqPos = 3;
    h.guiState.seqSteps[3] = GuiState::kStepOn | (64 + 4); // row 8
    h.guiState.seqSteps[5] = GuiState::kStepOn | (64 + 4);
    h.guiState.arpChordMask = 1u << 7;
    h.paintAll();
    // A point one pixel inside a column's left edge at this height falls between cells, where the
    // column background shows.
    const float gap = kRow / 2.0f + 0.0f;
    // The playhead column shows face between its cells; another column shows the inset.
    EXPECT_COLOUR_NEAR(h.pixelAt(kKeys + 3 * kCol + 1.0f, gap), theme.face, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(kKeys + 2 * kCol + 1.0f, gap), insetColour(theme).toArgb(), 2);
    // An on cell under the playhead is drawn in hot2, and other on cells in hot.
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(3), rowY(8)), theme.hot2, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(5), rowY(8)), theme.hot, 2);
    // Key markers: the playing semitone in hot2, a chord tone in hot.
    EXPECT_COLOUR_NEAR(h.pixelAt(7, rowY(8)), theme.hot2, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(7, rowY(5)), theme.hot, 2);
    h.snapshot("step_grid_playing");

    h.params.values[kSeqLen] = 4; // beyond the length: line, even under the playhead
    h.guiState.seqPos = 5;
    h.paintAll();
    // With a length of 4, column 5 lies past the end: its cell is drawn in the line colour, yet
    // the playhead column background still shows face.
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(5), rowY(8)), theme.line, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(kKeys + 5 * kCol + 1.0f, gap), theme.face, 2);
    EXPECT_NE(h.pixelAt(7, rowY(8)), theme.hot2); // beyond the length: no halo

    h.params.values[kNotes] = 0; // off: no playhead, no halo
    h.guiState.seqPos = 3;
    h.paintAll();
    // Notes mode 0 turns the playhead off, so column 3 shows the inset and its cell is the plain
    // on colour.
    EXPECT_COLOUR_NEAR(h.pixelAt(kKeys + 3 * kCol + 1.0f, gap), insetColour(theme).toArgb(), 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(3), rowY(8)), theme.hot, 2);

    h.params.values[kNotes] = 1; // arp: drawn wherever seqPos points, not at all at -1
    h.guiState.seqPos = -1;
    h.paintAll();
    // With a position of −1 no column shows the face background.
    for (int c = 0; c < 16; ++c)
        EXPECT_NE(h.pixelAt(kKeys + static_cast<float>(c) * kCol + 1.5f, gap), theme.face);
}

TEST_F(StepGridFixture, AccentAndSlideCells) {
    const Theme& theme = kThemes[2];
    h.setTheme(2);
    h.guiState.seqSteps[7] = GuiState::kStepAccent | 64;
    h.guiState.seqSteps[8] = GuiState::kStepSlide | 64;
    h.paintAll();
    // Each strip is 0.085 of the height, and samples sit at its middle: hot2 marks accent, accent
    // marks slide, and face means the flag is off.
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(7), kGrid + 0.0425f * kH), theme.hot2, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(8), kGrid + 0.0425f * kH), theme.face, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(8), kH - 0.0425f * kH), theme.accent, 2);
    EXPECT_COLOUR_NEAR(h.pixelAt(colX(7), kH - 0.0425f * kH), theme.face, 2);
}

TEST(StepGridSnapshots, EveryTheme) {
    for (int row = 0; row < 4; ++row) {
        Harness h(860, 250);
        h.setTheme(row);
        h.params.values[kNotes] = 2;
        h.guiState.seqPos = 2;
        h.guiState.arpChordMask = (1u << 0) | (1u << 4) | (1u << 7);
        StepGrid grid(h.params, h.guiState, &h.send);
        // One snapshot per theme, with the same grid state: sequencer mode, the playhead at column
        // 2 and a three-note chord.
        h.place(grid, kW, kH);
        h.paintAll();
        h.snapshot("step_grid_theme" + std::to_string(row));
    }
}

} // namespace
} // namespace trovane
