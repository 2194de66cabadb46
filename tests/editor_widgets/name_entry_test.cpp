/*
 * Tests the name entry popup, which holds a text editor and hands the typed name to a save
 * callback. The fixture adds the entry hidden and on top, and opens it at a fixed rectangle. The
 * tests check the editor's placement, text and focus after opening, and that Enter saves the text
 * and hides. They also check that an empty text only hides, that Escape hides without saving, and
 * that the theme colours are set on the editor palette when opening while the card itself follows
 * the theme at each draw.
 */
#include <gtest/gtest.h>

#include "editor/widgets/name_entry.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

struct NameEntryFixture : ::testing::Test {
    Harness h{400, 200};
    std::vector<std::string> saved;
    // Each commit appends the name, so the vector records both how many saves happened and their
    // order.
    NameEntry entry{h.params, [this](const std::string& name) { saved.push_back(name); }};
    void SetUp() override {
        h.root.addChild(entry, false);
        entry.setOnTop(true);
    }
    // The arguments are the name followed by the x, y, width and height of the card.
    void open(const std::string& name) { entry.open(name, 20, 30, 260, 52); }
};

TEST_F(NameEntryFixture, OpenPlacesShowsAndFocusesTheField) {
    open("preset");
    EXPECT_TRUE(entry.isVisible());
    EXPECT_EQ(entry.bounds(), visage::Bounds(20, 30, 260, 52));
    // The field sits 6 pixels in from each side and 22 down, below the caption, with a height of
    // 24 inside the 260 by 52 card.
    EXPECT_EQ(entry.editor.bounds(), visage::Bounds(6, 22, 248, 24));
    EXPECT_EQ(entry.editor.text().toUtf8(), "preset");
    // The field takes keyboard focus on opening, so typed text goes straight into it.
    EXPECT_TRUE(entry.editor.hasKeyboardFocus());
}

TEST_F(NameEntryFixture, EnterCommitsTheTypedName) {
    open("");
    h.window.typeText("Night ride");
    h.window.keyPress(visage::KeyCode::Return);
    EXPECT_FALSE(entry.isVisible());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], "Night ride");
}

TEST_F(NameEntryFixture, EnterOnAnEmptyFieldOnlyHides) {
    open("");
    h.window.keyPress(visage::KeyCode::Return);
    EXPECT_FALSE(entry.isVisible());
    EXPECT_TRUE(saved.empty());
}

TEST_F(NameEntryFixture, BlanksAndNonAsciiPassUnchanged) {
    open("   ");
    // enterPressed is called on the editor directly, without a key event, and takes the same
    // commit path as the Return key.
    entry.editor.enterPressed();
    open("Spe\xC3\xAF\xC3\xA7ial \xE2\x9C\x93");
    entry.editor.enterPressed();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], "   ");
    // Only blank names are refused, as in the test above. Text made of spaces and multibyte UTF-8
    // bytes is saved exactly as typed.
    EXPECT_EQ(saved[1], "Spe\xC3\xAF\xC3\xA7ial \xE2\x9C\x93");
}

TEST_F(NameEntryFixture, EscapeHidesAndKeepsTheTextUntilTheNextOpen) {
    open("kept");
    h.window.typeText("!");
    h.window.keyPress(visage::KeyCode::Escape);
    EXPECT_FALSE(entry.isVisible());
    EXPECT_TRUE(saved.empty());
    // Escape keeps the edited text in the hidden field. Only the next open replaces it.
    EXPECT_EQ(entry.editor.text().toUtf8(), "kept!");
    open("fresh");
    EXPECT_EQ(entry.editor.text().toUtf8(), "fresh");
}

TEST_F(NameEntryFixture, OpenThemesTheFieldAndTheDrawFollowsTheTheme) {
    h.setTheme(2);
    open("paper");
    const Theme& paper = kThemes[2];
    EXPECT_EQ(entry.palette.color(visage::TextEditor::TextEditorCaret).toARGB(), paper.hot);
    EXPECT_EQ(entry.palette.color(visage::TextEditor::TextEditorText).toARGB(), paper.text);
    // Opening also sets a corner rounding of 4 on the field.
    EXPECT_FLOAT_EQ(entry.palette.value(visage::TextEditor::TextEditorRounding), 4.0f);
    h.paintAll();
    h.snapshot("name_entry_paper");
    // Body at the top-left, clear of the caption.
    auto body = [&] { return h.window.pixel(20 + 3, 30 + 48); };
    // The card body is sampled 3 pixels right of its left edge and 48 down, below both the caption
    // and the field.
    EXPECT_COLOUR_NEAR(body(), tint(paper, paper.face, 0.14f).toArgb(), 2);
    h.setTheme(0); // the entry follows at the next draw; the field keeps its colours
    h.paintAll();
    EXPECT_COLOUR_NEAR(body(), tint(kThemes[0], kThemes[0].face, 0.14f).toArgb(), 2);
    // The palette was filled at open with the paper theme and is not refreshed by the later theme
    // change.
    EXPECT_EQ(entry.palette.color(visage::TextEditor::TextEditorCaret).toARGB(), paper.hot);
}

} // namespace
} // namespace trovane
