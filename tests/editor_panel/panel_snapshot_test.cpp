#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "editor/theme.h"
#include "panel_harness.h"
#include "temp_env.h"

namespace trovane {
namespace {

using testing::PanelHarness;
using testing::PresetFolder;

// A wheel in motion, locked and ringing, so every read-out has something to show.
void setMotion(GuiState& state) {
    state.angleRev = 7.13;
    state.omega = 14.0;
    state.spokeHz = 22.3;
    state.flash = 0.6;
    state.tachVolts = 0.42;
    state.tempoBpm = 120.0;
    state.lockError = 0.01;
    state.lockPhase = 0.25;
    state.seqPos = 4;
}

TEST(PanelSnapshots, EveryPageInEveryTheme) {
    const char* const pages[] = {"play", "body", "notes", "adv"};
    const char* const themes[] = {"dark", "control-room", "paper", "rad"};
    std::filesystem::create_directories(TROVANE_SNAPSHOT_DIR);
    for (int theme = 0; theme < 4; ++theme) {
        for (int page = 0; page < 4; ++page) {
            PanelHarness h;
            setMotion(h.guiState);
            h.params.values[kTheme] = theme;
            h.params.values[kPage] = page;
            h.params.values[kCards] = 1;
            h.paint(3);
            const Theme& colours = kThemes[theme];
            const visage::HeadlessWindow& screen = h.screen();
            EXPECT_EQ(screen.pixel(500, 8), colours.face) << themes[theme];       // header band
            EXPECT_EQ(screen.pixel(4, 200), colours.background) << themes[theme]; // left margin
            const std::string path = std::string(TROVANE_SNAPSHOT_DIR) + "/panel-" + pages[page] +
                                     "-" + themes[theme] + ".png";
            EXPECT_TRUE(screen.savePng(path)) << path;
        }
    }
}

// The popovers over the panel: the help page, and the preset list of an empty preset folder.
TEST(PanelSnapshots, HelpPageAndEmptyPresetList) {
    PresetFolder folder;
    std::filesystem::create_directories(TROVANE_SNAPSHOT_DIR);
    for (int theme : {0, 2}) {
        PanelHarness h;
        setMotion(h.guiState);
        h.params.values[kTheme] = theme;
        const std::string name = theme == 0 ? "dark" : "paper";
        h.clickOn(h.panel().aboutButton);
        ASSERT_TRUE(h.panel().aboutPage.isVisible());
        h.paint(3);
        EXPECT_EQ(h.screen().pixel(490, 700), kThemes[theme].background) << name; // page's foot
        EXPECT_TRUE(
            h.screen().savePng(std::string(TROVANE_SNAPSHOT_DIR) + "/panel-help-" + name + ".png"));
        h.clickOn(h.panel().aboutPage);
        h.clickOn(h.panel().presetName);
        ASSERT_TRUE(h.panel().presetList.isVisible());
        h.paint(3);
        EXPECT_TRUE(h.screen().savePng(std::string(TROVANE_SNAPSHOT_DIR) + "/panel-presets-" +
                                       name + ".png"));
    }
}

TEST(PanelSnapshots, DoubleSize) {
    PanelHarness h(1960, 1428);
    setMotion(h.guiState);
    h.paint(3);
    EXPECT_EQ(h.screen().pixel(1000, 16), kThemes[0].face);
    EXPECT_TRUE(h.screen().savePng(std::string(TROVANE_SNAPSHOT_DIR) + "/panel-play-dark-2x.png"));
}

// A display at twice the density: the same logical layout, drawn with twice the pixels.
TEST(PanelSnapshots, DisplayScaleTwo) {
    PanelHarness h(1960, 1428, 2.0f);
    setMotion(h.guiState);
    EXPECT_FLOAT_EQ(h.panel().width(), 980.0f);
    EXPECT_FLOAT_EQ(h.panel().unit(), 1.0f);
    h.paint(3);
    EXPECT_EQ(h.screen().pixel(1000, 16), kThemes[0].face);
    EXPECT_TRUE(
        h.screen().savePng(std::string(TROVANE_SNAPSHOT_DIR) + "/panel-play-dark-dpi2.png"));
    h.screen().mouseDown(150.0f + 100.0f, 198.0f);
    EXPECT_TRUE(h.panel().wheelHeld);
    h.screen().mouseUp(150.0f + 100.0f, 198.0f);
}

// Pixels near the text colour in the logo's corner of the header, in native pixels.
int logoInk(PanelHarness& h, float dpi) {
    int count = 0;
    const uint32_t ink = kThemes[0].text;
    for (int y = 0; y < static_cast<int>(70 * dpi); ++y)
        for (int x = 0; x < static_cast<int>(190 * dpi); ++x)
            count += (h.screen().pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF);
    return count;
}

TEST(PanelSnapshots, TheLogoKeepsItsSizeOnADenseDisplay) {
    PanelHarness single;
    single.paint(2);
    PanelHarness dense(1960, 1428, 2.0f);
    dense.paint(2);
    const int one = logoInk(single, 1.0f);
    const int two = logoInk(dense, 2.0f);
    ASSERT_GT(one, 100);
    EXPECT_GT(two, 3 * one); // four times the pixels for the same logical size
    EXPECT_LT(two, 5 * one);
}

} // namespace
} // namespace trovane
