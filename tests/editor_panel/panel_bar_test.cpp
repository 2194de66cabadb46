/*
 * Tests the preset bar, the drop lists and spinning the wheel by hand, each through a PanelHarness
 * that puts the editor on a headless window and records the events it sends. Preset tests run
 * inside a PresetFolder and fill it with savePresets, whose pitch values tell which preset a step
 * loaded. Drop-list tests check where the list opens, which depends on the opening dropdown's
 * bounds and the window's height. Hand-spin tests press and drag around the wheel centre given by
 * around and read the hold brake and the kick impulse from GuiState. One of them runs a second
 * thread that takes the impulse while the drag is still adding to it.
 */
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "editor/presets.h"
#include "panel_harness.h"
#include "temp_env.h"

namespace trovane {
namespace {

using testing::PanelHarness;
using testing::PresetFolder;

// Saves the names in order with pitch 400, 500, 600 and so on. The pitch starts at 300 and goes up
// by 100 before each store, so the name at index n holds 400 + 100·n. If a save fails, the fatal
// assertion returns from this helper and the remaining names are not saved.
void savePresets(std::initializer_list<const char*> names) {
    Params params;
    double pitch = 300.0;
    for (const char* name : names) {
        params.store(kPitch, pitch += 100.0);
        ASSERT_TRUE(Presets::save(name, params));
    }
}

// Over the three presets a, b and c, a step from the current index wraps at both ends. An index of
// -1 (nothing selected) goes to 0 going forward and to 2 going back.
TEST(PanelPresets, StepsWrapBothWays) {
    PresetFolder folder;
    savePresets({"a", "b", "c"});
    struct Case {
        int32_t from;
        int32_t direction;
        int32_t to;
    };
    // Read each case as (from, direction, to). For example {2, +1, 0} wraps past the end and {0,
    // -1, 2} wraps past the start. The last two cases are plain steps from the middle.
    const Case cases[] = {{-1, +1, 0}, {-1, -1, 2}, {2, +1, 0}, {0, -1, 2}, {1, +1, 2}, {1, -1, 0}};
    for (const Case& c : cases) {
        PanelHarness h;
        Panel& panel = h.panel();
        // Setting the index directly loads nothing, so any pitch seen afterwards was stored by the
        // step's load.
        panel.currentPreset = c.from;
        if (c.direction > 0)
            h.clickOn(panel.nextButton);
        else
            h.clickOn(panel.prevButton);
        EXPECT_EQ(panel.currentPreset, c.to) << c.from << " " << c.direction;
        // The loaded pitch identifies the preset. Index 2 gives 400 + 200 = 600, which is the
        // value savePresets stored under "c".
        EXPECT_EQ(h.params.values[kPitch].load(), 400.0 + 100.0 * c.to);
        // The saved names are single letters, so the expected name is 'a' plus the index.
        EXPECT_EQ(panel.presetName.name, std::string(1, static_cast<char>('a' + c.to)));
    }
}

// With no presets in the folder, a step in either direction keeps the index at -1 and reaches the
// event function with nothing at all.
TEST(PanelPresets, AnEmptyFolderMakesSteppingDoNothing) {
    PresetFolder folder;
    PanelHarness h;
    h.panel().stepPreset(+1);
    h.panel().stepPreset(-1);
    EXPECT_EQ(h.panel().currentPreset, -1);
    EXPECT_EQ(h.events.size(), 0u);
}

// The cases show that letters, digits, spaces and hyphens are kept and that every other byte
// becomes one underscore. A two-byte non-ASCII sequence therefore turns into two underscores, and
// ".." turns into "__".
TEST(PanelPresets, NamesAreCleanedByteForByte) {
    struct Case {
        const char* typed;
        const char* clean;
    };
    const Case cases[] = {
        {"my/pre:set", "my_pre_set"},
        {"Bass 2-b", "Bass 2-b"},
        {"a.b", "a_b"},
        {"\xC3\xA4x", "__x"},
        {"..", "__"},
        {"tab\there", "tab_here"},
    };
    for (const Case& c : cases) EXPECT_EQ(Panel::cleanName(c.typed), c.clean) << c.typed;
}

// A typed name that cleans to an existing preset's name replaces that file and selects its index.
// The save also clears the dirty mark and adds no undo snapshot.
TEST(PanelPresets, SavingSelectsTheCleanedName) {
    PresetFolder folder;
    savePresets({"a", "my_pre_set", "z"});
    PanelHarness h;
    Panel& panel = h.panel();
    // The edit makes the panel dirty, so the test can see the save clear it.
    h.sendEdit(kKick, 7.0);
    ASSERT_TRUE(panel.dirty);
    // The snapshot count is recorded here so the test can show that saving adds no history entry.
    const size_t snapshots = panel.history.size();
    panel.savePreset("my/pre:set");
    EXPECT_EQ(panel.presetNames, (std::vector<std::string>{"a", "my_pre_set", "z"}));
    EXPECT_EQ(panel.currentPreset, 1);
    EXPECT_FALSE(panel.dirty);
    EXPECT_EQ(panel.presetName.name, "my_pre_set");
    EXPECT_EQ(panel.history.size(), snapshots);
    // It replaced the earlier file of that name.
    testing::PanelHarness other;
    // A separate harness loads index 1 from disk. Its kick of 7 proves the file now holds the edit
    // made before the save.
    other.panel().loadPreset(1);
    EXPECT_EQ(other.params.values[kKick].load(), 7.0);
    // Nothing typed, nothing saved.
    panel.savePreset("");
    // An empty name is ignored, so the folder still holds exactly the three presets.
    EXPECT_EQ(Presets::names().size(), 3u);
}

// A typed device name is refused by the store, and the bar stays as it was; a dot in the name
// is cleaned away before the store sees it, so "nul.txt" is an ordinary preset.
TEST(PanelPresets, ADeviceNameChangesNothing) {
    PresetFolder folder;
    savePresets({"a", "b"});
    PanelHarness h;
    Panel& panel = h.panel();
    panel.loadPreset(1);
    h.sendEdit(kKick, 7.0);
    ASSERT_TRUE(panel.dirty);
    // Mixed case and a trailing space ("aux ") are still refused. After each refusal the folder,
    // the bar's list, the index, the dirty mark and the shown name all stay as they were.
    for (const char* typed : {"NUL", "con", "Com1", "lpt9", "aux ", "PRN"}) {
        panel.savePreset(typed);
        EXPECT_EQ(Presets::names(), (std::vector<std::string>{"a", "b"})) << typed;
        EXPECT_EQ(panel.presetNames, (std::vector<std::string>{"a", "b"})) << typed;
        EXPECT_EQ(panel.currentPreset, 1) << typed;
        EXPECT_TRUE(panel.dirty) << typed;
        EXPECT_EQ(panel.presetName.name, "b") << typed;
    }
    // The dot is cleaned to an underscore, so "nul_txt" is added as the third entry, becomes the
    // selection and clears the dirty mark.
    panel.savePreset("nul.txt");
    EXPECT_EQ(panel.presetNames, (std::vector<std::string>{"a", "b", "nul_txt"}));
    EXPECT_EQ(panel.currentPreset, 2);
    EXPECT_FALSE(panel.dirty);
}

TEST(PanelPresets, TheNameEntryStartsFromTheCurrentPreset) {
    PresetFolder folder;
    savePresets({"first", "second"});
    PanelHarness h;
    Panel& panel = h.panel();
    // No preset has been loaded yet (index -1), so the entry's text starts from "preset".
    h.clickOn(panel.saveButton);
    ASSERT_TRUE(panel.nameEntry.isVisible());
    EXPECT_EQ(panel.nameEntry.editor.text().toUtf8(), "preset");
    panel.loadPreset(1);
    panel.askName();
    EXPECT_EQ(panel.nameEntry.editor.text().toUtf8(), "second");
    // Placement below the preset name, wider by 30 units on each side.
    EXPECT_FLOAT_EQ(panel.nameEntry.x(), 564.0f);
    EXPECT_FLOAT_EQ(panel.nameEntry.y(), 52.0f);
    EXPECT_FLOAT_EQ(panel.nameEntry.width(), 210.0f);
    EXPECT_FLOAT_EQ(panel.nameEntry.height(), 52.0f);
    // A current index past a list that shrank shows "init" and starts from "preset".
    panel.currentPreset = 7;
    // refreshBar has to run before the bar shows the out-of-range index as "init".
    panel.refreshBar();
    EXPECT_EQ(panel.presetName.name, "init");
    panel.askName();
    EXPECT_EQ(panel.nameEntry.editor.text().toUtf8(), "preset");
}

// Clicking the preset name toggles the preset list. Opening either the list or the name entry
// closes the other.
TEST(PanelPresets, AtMostOneOfTheListAndTheEntryIsOpen) {
    PresetFolder folder;
    savePresets({"x"});
    PanelHarness h;
    Panel& panel = h.panel();
    h.clickOn(panel.presetName);
    EXPECT_TRUE(panel.presetList.isVisible());
    EXPECT_EQ(panel.presetList.names, std::vector<std::string>{"x"});
    // The list hangs at y 52, the same height as the name entry below the name field.
    EXPECT_FLOAT_EQ(panel.presetList.y(), 52.0f);
    h.clickOn(panel.presetName);
    EXPECT_FALSE(panel.presetList.isVisible());

    panel.openPresets();
    panel.askName();
    EXPECT_FALSE(panel.presetList.isVisible());
    EXPECT_TRUE(panel.nameEntry.isVisible());
    panel.openPresets();
    EXPECT_TRUE(panel.presetList.isVisible());
    EXPECT_FALSE(panel.nameEntry.isVisible());

    // A press on free panel area closes them but leaves the drop list.
    panel.openList(&panel.voiceDrop);
    h.screen().click(600, 700);
    EXPECT_FALSE(panel.presetList.isVisible());
    EXPECT_TRUE(panel.dropList.isVisible());
}

// Each list has one 24-unit row per choice plus a 2-unit margin, and matches the dropdown's x and
// width, directly below it. For example arpDrop's 12 rows give 12·24 + 2 = 290.
TEST(PanelDropList, OpensBelowWhenThereIsRoomElseAbove) {
    PanelHarness h;
    Panel& panel = h.panel();
    struct Case {
        Dropdown* drop;
        int32_t rows;
    };
    const Case cases[] = {{&panel.materialDrop, 5}, {&panel.midiOutDrop, 3},
                          {&panel.arpDrop, 12},     {&panel.voiceDrop, 3},
                          {&panel.priorityDrop, 3}, {&panel.seqDivDrop, 8}};
    for (const Case& c : cases) {
        panel.openList(c.drop);
        ASSERT_TRUE(panel.dropList.isVisible());
        EXPECT_EQ(panel.dropList.param, c.drop->param);
        EXPECT_EQ(panel.dropList.count, c.rows);
        EXPECT_FLOAT_EQ(panel.dropList.rowHeight, 24.0f);
        EXPECT_FLOAT_EQ(panel.dropList.y(), c.drop->bottom());
        EXPECT_FLOAT_EQ(panel.dropList.x(), c.drop->x());
        EXPECT_FLOAT_EQ(panel.dropList.width(), c.drop->width());
        EXPECT_FLOAT_EQ(panel.dropList.height(), c.rows * 24.0f + 2.0f);
    }
    // A second open of the same one closes it.
    panel.openList(&panel.seqDivDrop);
    EXPECT_FALSE(panel.dropList.isVisible());

    // Too short below: above the dropdown, or from the top when that does not fit either.
    h.window->setNativeWindowDimensions(980, 300);
    panel.openList(&panel.arpDrop);
    EXPECT_FLOAT_EQ(panel.dropList.y(), 358.0f - 290.0f);
    // This call closes the list that is open, so the next call opens it again using the moved
    // bounds.
    panel.openList(&panel.arpDrop);
    // At y 100 there are only 100 units above the dropdown, too few for 290, so the list starts at
    // the top (y 0).
    panel.arpDrop.setBounds(16, 100, 148, 40);
    panel.openList(&panel.arpDrop);
    EXPECT_FLOAT_EQ(panel.dropList.y(), 0.0f);
}

TEST(PanelDropList, AClickOnADropdownOpensIt) {
    PanelHarness h;
    Panel& panel = h.panel();
    h.paint();
    h.clickOn(panel.voiceDrop);
    EXPECT_TRUE(panel.dropList.isVisible());
    EXPECT_EQ(panel.dropList.param, kVoice);
    // A click on a second dropdown while a list is open moves the list to that dropdown and its
    // parameter.
    h.clickOn(panel.midiOutDrop);
    EXPECT_EQ(panel.dropList.param, kMidiOut);
    EXPECT_FLOAT_EQ(panel.dropList.x(), panel.midiOutDrop.x());
}

// The wheel's centre on screen and a point on a circle around it.
visage::Point around(float angle, float radius = 80.0f) {
    // Angles are in radians with y pointing down, so a growing angle turns clockwise on screen.
    return {150.0f + radius * std::cos(angle), 198.0f + radius * std::sin(angle)};
}

TEST(PanelHandSpin, AGrabHoldsAndADragKicks) {
    PanelHarness h;
    Panel& panel = h.panel();
    visage::HeadlessWindow& screen = h.screen();

    // 150 + 112 is exactly on the grab radius and counts as a grab. The 112.5 press below falls
    // outside.
    screen.mouseDown(150.0f + 112.0f, 198.0f); // exactly on the grab circle
    EXPECT_TRUE(panel.wheelHeld);
    EXPECT_EQ(h.guiState.holdBrake.load(), 0.7);
    screen.mouseUp(700, 700); // released anywhere
    EXPECT_FALSE(panel.wheelHeld);
    EXPECT_EQ(h.guiState.holdBrake.load(), 0.0);

    screen.mouseDown(150.0f + 112.5f, 198.0f); // just outside
    EXPECT_FALSE(panel.wheelHeld);
    EXPECT_EQ(h.guiState.holdBrake.load(), 0.0);
    screen.mouseUp(150.0f + 112.5f, 198.0f);

    visage::Point p = around(0.5f);
    screen.mouseDown(p.x, p.y);
    p = around(0.6f); // clockwise on screen: a positive impulse
    screen.mouseMove(p.x, p.y);
    EXPECT_EQ(h.guiState.holdBrake.load(), 0.0);
    // A 0.1-radian clockwise move gives an impulse of 2.6 and releases the hold brake.
    EXPECT_NEAR(h.guiState.kickImpulse.load(), 2.6, 1e-3);
    // A 0.003-radian move is treated as holding still. The brake returns to 0.7 and the impulse is
    // unchanged.
    p = around(0.603f); // barely moving holds the wheel
    screen.mouseMove(p.x, p.y);
    EXPECT_EQ(h.guiState.holdBrake.load(), 0.7);
    EXPECT_NEAR(h.guiState.kickImpulse.load(), 2.6, 1e-3);
    screen.mouseUp(p.x, p.y);
    EXPECT_EQ(h.guiState.holdBrake.load(), 0.0);
}

TEST(PanelHandSpin, CrossingTheLeftSideIsASmallStepAndTheImpulseIsCapped) {
    PanelHarness h;
    visage::HeadlessWindow& screen = h.screen();
    visage::Point p = around(3.1f);
    screen.mouseDown(p.x, p.y);
    // Going from 3.1 to 3.2 radians, atan2 wraps to about 3.2 − 2π. The expected 2.6, the same as
    // a plain 0.1 step, shows the difference is unwrapped.
    p = around(3.2f); // atan2 jumps from +3.1 to -3.08 here
    screen.mouseMove(p.x, p.y);
    EXPECT_NEAR(h.guiState.kickImpulse.load(), 2.6, 1e-3);
    screen.mouseUp(p.x, p.y);

    // The impulse is reset because the first drag left 2.6 in it.
    h.guiState.kickImpulse = 0.0;
    float angle = 0.0f;
    p = around(angle);
    screen.mouseDown(p.x, p.y);
    // Sixty anticlockwise steps of 0.5 radians add up to 30 radians. The impulse must stop at −80
    // and never pass it on the way.
    for (int i = 0; i < 60; ++i) {
        angle -= 0.5f; // anticlockwise: negative
        p = around(angle);
        screen.mouseMove(p.x, p.y);
        EXPECT_GE(h.guiState.kickImpulse.load(), -80.0);
    }
    EXPECT_EQ(h.guiState.kickImpulse.load(), -80.0);
    screen.mouseUp(p.x, p.y);
}

// Drags ten steps clockwise and nine back, twenty times: the impulse never reaches the limit.
double dragBackAndForth(PanelHarness& h) {
    visage::HeadlessWindow& screen = h.screen();
    float angle = 0.0f;
    visage::Point p = around(angle);
    screen.mouseDown(p.x, p.y);
    for (int cycle = 0; cycle < 20; ++cycle) {
        for (int i = 0; i < 19; ++i) {
            angle += i < 10 ? 0.1f : -0.1f;
            p = around(angle);
            screen.mouseMove(p.x, p.y);
        }
    }
    screen.mouseUp(p.x, p.y);
    return h.guiState.kickImpulse.load();
}

// The audio thread takes the impulse while the editor adds to it: nothing is lost or counted
// twice.
TEST(PanelHandSpin, NoImpulseIsLostToAConcurrentTake) {
    PanelHarness alone;
    const double expected = dragBackAndForth(alone);
    ASSERT_GT(expected, 40.0);

    PanelHarness h;
    std::atomic<bool> stop{false};
    // Only the thread adds to taken, and it is read after join.
    double taken = 0.0;
    std::thread audio([&] {
        while (!stop.load()) taken += h.guiState.kickImpulse.exchange(0.0);
    });
    dragBackAndForth(h);
    stop = true;
    audio.join();
    // The sum of what was taken and what remains must equal the lone run's total. The 1e-6
    // tolerance absorbs rounding from adding in a different order.
    EXPECT_NEAR(taken + h.guiState.kickImpulse.load(), expected, 1e-6);
}

} // namespace
} // namespace trovane
