/*
 * These tests cover the panel's undo history. Each finished gesture that changes a value adds one
 * snapshot, and a preset load adds one too. The history is capped at kHistoryLimit, and a new edit
 * drops the redo tail. Undo and redo send only the parameters that differ from the current values,
 * each as its own gesture, and they never touch theme, page or sync. The tests call send, undo,
 * redo, loadPreset and apply directly and read the harness's params and events.
 */
#include <gtest/gtest.h>

#include "editor/presets.h"
#include "panel_harness.h"
#include "temp_env.h"

namespace trovane {
namespace {

using testing::PanelHarness;

TEST(PanelHistory, AFreshEditorHasOneSnapshotAndACleanBar) {
    PanelHarness h;
    Panel& panel = h.panel();
    // The single initial snapshot holds the starting values, and position 0 points at it.
    EXPECT_EQ(panel.history.size(), 1u);
    EXPECT_EQ(panel.historyPos, 0u);
    EXPECT_FALSE(panel.dirty);
    EXPECT_FALSE(panel.undoButton.enabled);
    EXPECT_FALSE(panel.redoButton.enabled);
    EXPECT_EQ(panel.presetName.name, "init");
    EXPECT_FALSE(panel.presetName.dirty);
}

TEST(PanelHistory, AnEditIsRememberedAndUndoneAndRedone) {
    PanelHarness h;
    Panel& panel = h.panel();
    h.sendEdit(kKick, 10.0);
    EXPECT_EQ(panel.history.size(), 2u);
    EXPECT_EQ(panel.historyPos, 1u);
    EXPECT_TRUE(panel.dirty);
    EXPECT_TRUE(panel.undoButton.enabled);
    EXPECT_FALSE(panel.redoButton.enabled);
    EXPECT_TRUE(panel.presetName.dirty);

    h.events.clear();
    panel.undo();
    // Undo goes back to the initial snapshot, where kick has its default of 4.
    EXPECT_EQ(h.params.values[kKick].load(), 4.0);
    // Only the parameter that differs is sent, as its own gesture.
    const std::vector<GuiEvent> expected = {{GuiEvent::GestureBegin, kKick, 0.0},
                                            {GuiEvent::SetValue, kKick, 4.0},
                                            {GuiEvent::GestureEnd, kKick, 0.0}};
    ASSERT_EQ(h.events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(h.events[i].kind, expected[i].kind);
        EXPECT_EQ(h.events[i].paramId, expected[i].paramId);
        EXPECT_EQ(h.events[i].value, expected[i].value);
    }
    EXPECT_FALSE(panel.undoButton.enabled);
    EXPECT_TRUE(panel.redoButton.enabled);
    EXPECT_TRUE(panel.dirty); // undo and redo leave it

    panel.redo();
    EXPECT_EQ(h.params.values[kKick].load(), 10.0);
    EXPECT_EQ(panel.historyPos, 1u);
    panel.redo(); // nothing further
    EXPECT_EQ(panel.historyPos, 1u);
}

TEST(PanelHistory, ThemePageSyncAndNoChangeStoreNothing) {
    PanelHarness h;
    Panel& panel = h.panel();
    // Edits to theme, page and sync add no snapshot and do not mark the panel dirty.
    for (uint32_t id : {kTheme, kPage, kSync}) h.sendEdit(id, 1.0);
    EXPECT_EQ(panel.history.size(), 1u);
    EXPECT_FALSE(panel.dirty);
    // A press and release that changes nothing.
    panel.send(GuiEvent{GuiEvent::GestureBegin, kKick, 0.0});
    panel.send(GuiEvent{GuiEvent::GestureEnd, kKick, 0.0});
    EXPECT_EQ(panel.history.size(), 1u);
    EXPECT_FALSE(panel.dirty);
    // Undo never touches them, even when a later snapshot holds their new values.
    h.sendEdit(kKick, 9.0);
    h.sendEdit(kTheme, 3.0);
    panel.undo();
    // Undo goes back to the snapshot where kick is 4, yet theme keeps 3, and page and sync keep 1.
    EXPECT_EQ(h.params.values[kTheme].load(), 3.0);
    EXPECT_EQ(h.params.values[kPage].load(), 1.0);
    EXPECT_EQ(h.params.values[kSync].load(), 1.0);
    EXPECT_EQ(h.params.values[kKick].load(), 4.0);
}

TEST(PanelHistory, ANewEditDropsTheRedoTail) {
    PanelHarness h;
    Panel& panel = h.panel();
    // Three edits give the snapshots [4, 5, 6, 7]. Two undos move to position 1 (kick 5). The
    // kLevel edit then cuts off the last two snapshots and appends one, giving size 3 at position
    // 2.
    for (double v : {5.0, 6.0, 7.0}) h.sendEdit(kKick, v);
    panel.undo();
    panel.undo();
    EXPECT_EQ(h.params.values[kKick].load(), 5.0);
    EXPECT_TRUE(panel.redoButton.enabled);
    h.sendEdit(kLevel, 0.9);
    EXPECT_EQ(panel.history.size(), 3u);
    EXPECT_EQ(panel.historyPos, 2u);
    EXPECT_FALSE(panel.redoButton.enabled);
}

TEST(PanelHistory, KeepsTheNewestTwoHundredSnapshots) {
    PanelHarness h;
    Panel& panel = h.panel();
    // The 250 edits plus the initial snapshot make 251 snapshots. Keeping the newest 200 drops the
    // initial one and edits 1 to 50, so position 0 holds pitch 200 + 51.
    for (int i = 1; i <= 250; ++i) h.sendEdit(kPitch, 200.0 + i);
    EXPECT_EQ(panel.history.size(), Panel::kHistoryLimit);
    EXPECT_EQ(panel.historyPos, 199u);
    for (int i = 0; i < 199; ++i) panel.undo();
    EXPECT_EQ(panel.historyPos, 0u);
    EXPECT_EQ(h.params.values[kPitch].load(), 251.0); // edit 51, the oldest kept
    EXPECT_FALSE(panel.undoButton.enabled);
    // An undo at position 0 changes nothing.
    panel.undo();
    EXPECT_EQ(h.params.values[kPitch].load(), 251.0);
}

TEST(PanelHistory, AGestureOnAnotherControlClosesTheDropList) {
    PanelHarness h;
    Panel& panel = h.panel();
    panel.openList(&panel.materialDrop);
    ASSERT_TRUE(panel.dropList.isVisible());
    // An edit to the list's own parameter leaves the list open, and an edit to any other parameter
    // closes it.
    h.sendEdit(kMaterial, 2.0); // the list's own parameter
    EXPECT_TRUE(panel.dropList.isVisible());
    h.sendEdit(kKick, 2.0);
    EXPECT_FALSE(panel.dropList.isVisible());
}

TEST(PanelHistory, UndoAfterAPresetLoadReturnsToTheValuesBefore) {
    testing::PresetFolder folder;
    PanelHarness h;
    Panel& panel = h.panel();
    Params other;
    other.store(kKick, 20.0);
    other.store(kPitch, 1500.0);
    ASSERT_TRUE(Presets::save("loud", other));
    h.sendEdit(kLevel, 0.8);
    panel.loadPreset(0);
    EXPECT_EQ(panel.currentPreset, 0);
    EXPECT_EQ(h.params.values[kKick].load(), 20.0);
    EXPECT_FALSE(panel.dirty);
    EXPECT_EQ(panel.presetName.name, "loud");
    // The snapshots are the initial one, the level edit and the load, so one undo returns to the
    // level edit.
    EXPECT_EQ(panel.history.size(), 3u); // the load is one snapshot
    panel.undo();
    EXPECT_EQ(h.params.values[kKick].load(), 4.0);
    EXPECT_EQ(h.params.values[kLevel].load(), 0.8);
    // The undo leaves the name "loud" showing without a dirty mark.
    EXPECT_FALSE(panel.presetName.dirty);
    EXPECT_EQ(panel.presetName.name, "loud");
}

TEST(PanelHistory, ASnapshotEqualToTheValuesSendsNothing) {
    PanelHarness h;
    Panel& panel = h.panel();
    h.events.clear();
    // The initial snapshot still equals the current values, so applying it produces no gesture at
    // all.
    panel.apply(panel.history[0]);
    EXPECT_TRUE(h.events.empty());
}

} // namespace
} // namespace trovane
