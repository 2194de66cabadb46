/*
 * These tests drive the panel the way a user does, through the headless screen: drag a knob, undo
 * and redo with the buttons, then type a name to save a preset and pick it back from the list. The
 * harness's event function stores every SetValue into params. Values read from h.params are
 * therefore what the panel actually sent.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "editor/presets.h"
#include "panel_harness.h"
#include "temp_env.h"

namespace trovane {
namespace {

using testing::PanelHarness;

// What a user does with the mouse and keys, from the control to the event function and back.
TEST(PanelFlow, DraggingAKnobSendsOneGestureAndUndoTakesItBack) {
    PanelHarness h;
    Panel& panel = h.panel();
    h.paint(2);
    const Knob& kick = *panel.knobs[0];
    const visage::Point p = kick.positionInWindow();
    const float x = p.x + kick.width() / 2, y = p.y + kick.height() / 2;
    // Dragging 60 units upward from the knob's centre raises kick above its default of 4.
    h.screen().drag(x, y, x, y - 60);

    ASSERT_GE(h.events.size(), 3u);
    EXPECT_EQ(h.events.front().kind, GuiEvent::GestureBegin);
    EXPECT_EQ(h.events.back().kind, GuiEvent::GestureEnd);
    for (const GuiEvent& e : h.events) EXPECT_EQ(e.paramId, kKick);
    const double dragged = h.params.values[kKick];
    EXPECT_GT(dragged, 4.0);
    // The whole drag is a single gesture, so history holds the initial snapshot plus one.
    EXPECT_EQ(panel.history.size(), 2u);
    EXPECT_TRUE(panel.presetName.dirty);

    h.paint();
    h.clickOn(panel.undoButton);
    EXPECT_EQ(h.params.values[kKick].load(), 4.0);
    // At position 0 undo is disabled, so this click leaves the position where it is.
    h.clickOn(panel.undoButton); // disabled now: nothing
    EXPECT_EQ(panel.historyPos, 0u);
    h.clickOn(panel.redoButton);
    EXPECT_EQ(h.params.values[kKick].load(), dragged);
}

TEST(PanelFlow, TypingANameAndEnterSavesThePreset) {
    testing::PresetFolder folder;
    PanelHarness h;
    Panel& panel = h.panel();
    h.paint(2);
    h.clickOn(panel.saveButton);
    ASSERT_TRUE(panel.nameEntry.isVisible());
    // Select-all makes the typed text replace the entry's starting "preset".
    h.screen().keyPress(visage::KeyCode::A, visage::kModifierMain); // select all
    h.screen().typeText("kick/snare");
    h.screen().keyPress(visage::KeyCode::Return);
    EXPECT_FALSE(panel.nameEntry.isVisible());
    // The slash is cleaned to an underscore, and the file takes the .qzp extension.
    EXPECT_TRUE(std::filesystem::exists(folder.presets() / "kick_snare.qzp"));
    EXPECT_EQ(panel.presetName.name, "kick_snare");
    EXPECT_EQ(panel.currentPreset, 0);

    // Picking it from the list loads it.
    h.sendEdit(kKick, 25.0);
    h.clickOn(panel.presetName);
    ASSERT_TRUE(panel.presetList.isVisible());
    h.paint();
    h.clickOn(panel.presetList, 0.5f, 0.5f);
    // Loading restores the saved kick of 4 over the later edit of 25 and clears the dirty mark.
    EXPECT_EQ(h.params.values[kKick].load(), 4.0);
    EXPECT_FALSE(panel.presetName.dirty);
}

} // namespace
} // namespace trovane
