/*
 * These tests check the panel's geometry and visibility. Every rectangle is in design units for a
 * 980-wide panel, scaled by unit() = width / 980. Anything at design y 50 or below it on screen
 * moves 26 units down, and the window height does not affect placement. The tests also check that
 * controls exist before their first bounds, the window's default size, which controls each page
 * shows, and how popovers follow their openers across host resizes.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "editor/panel_controls.h"
#include "editor/presets.h"
#include "panel_harness.h"
#include "temp_env.h"

namespace trovane {
namespace {

using testing::PanelHarness;

// The 1e-3 tolerance covers rectangles given in thirds of a unit, such as 46/3.
void expectBounds(const visage::Frame& f, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(f.x(), x, 1e-3) << what;
    EXPECT_NEAR(f.y(), y, 1e-3) << what;
    EXPECT_NEAR(f.width(), w, 1e-3) << what;
    EXPECT_NEAR(f.height(), h, 1e-3) << what;
}

// Design rectangles after the header shift: below y = 50 nothing moves, the rest 26 lower.
struct Place {
    const char* what;
    visage::Frame* (*frame)(Panel&);
    float x, y, w, h;
};
// #member turns the member's name into the failure label, and the lambda returns that member's
// address.
#define PLACE(member, x, y, w, h)                                                                  \
    Place {                                                                                        \
#member, [](Panel & p) -> visage::Frame* { return &p.member; }, x, y, w, h                 \
    }
const Place kPlaces[] = {
    PLACE(themeCat, 898, 6, 66, 60),
    PLACE(pageTabs, 256, 20, 300, 34),
    PLACE(undoButton, 190, 24, 24, 26),
    PLACE(presetName, 594, 24, 150, 26),
    PLACE(aboutButton, 836, 24, 48, 26),
    PLACE(aboutPage, 40, 36, 900, 670),
    PLACE(brakeButton, 85, 302, 62, 24),
    PLACE(governorSrcCycler, 566, 198, 196, 26),
    PLACE(notesSelector, 176, 358, 308, 40),
    PLACE(stepGrid, 132, 418, 700, 208),
    PLACE(pedalSlider, 46.0f / 3, 450, 96, 80),
    PLACE(ratioShifter, 2272.0f / 3, 576, 106, 80),
    PLACE(sendShifter, 2590.0f / 3, 576, 106, 80),
    PLACE(partialView, 16, 580, 2204.0f / 3, 74),
};

TEST(PanelLayout, FollowsTheWidthWithTheHeaderShift) {
    for (const int width : {980, 1960}) {
        // Height 500 is tested next to 714 to show that a shorter window scales and shifts nothing
        // differently.
        for (const int height : {714, 500}) {
            PanelHarness h(width, height);
            Panel& panel = h.panel();
            // At width 1960, s is 2. For example knob 0 lands at (244, 900) with size 192 × 160.
            const float s = width / 980.0f;
            EXPECT_FLOAT_EQ(panel.unit(), s);
            expectBounds(panel, 0, 0, static_cast<float>(width), static_cast<float>(height),
                         "panel");
            for (const Place& p : kPlaces)
                expectBounds(*p.frame(panel), p.x * s, p.y * s, p.w * s, p.h * s, p.what);
            expectBounds(*panel.knobs[0], 122 * s, 450 * s, 96 * s, 80 * s, "knob 0");
            expectBounds(*panel.knobs[16], 866 * s, 92 * s, 96 * s, 100 * s, "knob 16");
            expectBounds(*panel.knobs[35], 182 * s, 386 * s, 142 * s, 130 * s, "knob 35");
            expectBounds(*panel.knobs[39], 1966.0f / 3 * s, 576 * s, 96 * s, 80 * s, "knob 39");
        }
    }
}

TEST(PanelLayout, TheShiftLineIsAtFiftyUnits) {
    PanelHarness h(1960, 1428);
    Panel& panel = h.panel();
    // At s = 2, a y of 100 pixels is exactly 50 units, so it moves 26 units (52 pixels) to 152. At
    // 99.98 it stays put.
    panel.presetList.setBounds(10, 100.0f, 50, 50); // exactly 50 units at s = 2
    panel.nameEntry.setBounds(10, 99.98f, 50, 50);  // 49.99 units
    // resized reapplies the shift to the popovers' bounds as they stand.
    panel.resized();
    EXPECT_FLOAT_EQ(panel.presetList.y(), 152.0f);
    EXPECT_FLOAT_EQ(panel.nameEntry.y(), 99.98f);
}

TEST(PanelLayout, ControlsWaitForTheFirstBoundsVisible) {
    Params params;
    GuiState state;
    EventSink sink = [](const GuiEvent&) {};
    Panel panel(params, state, sink);
    ASSERT_EQ(panel.knobs.size(), 40u);
    size_t i = 0;
    // Knob rows in panelControls match panel.knobs in the same order. Each knob is visible but
    // still has zero width, because no bounds have been set yet.
    for (const PanelControl& row : panelControls()) {
        if (row.kind != PanelControl::Kind::Knob) continue;
        ASSERT_LT(i, panel.knobs.size());
        EXPECT_EQ(panel.knobs[i]->param, row.param);
        EXPECT_TRUE(panel.knobs[i]->isVisible());
        EXPECT_EQ(panel.knobs[i]->width(), 0.0f);
        ++i;
    }
    EXPECT_EQ(i, panel.knobs.size());
    EXPECT_TRUE(panel.stepGrid.isVisible());
    EXPECT_FALSE(panel.dropList.isVisible());
    EXPECT_FALSE(panel.aboutPage.isVisible());
    EXPECT_FALSE(panel.presetList.isVisible());
    EXPECT_FALSE(panel.nameEntry.isVisible());
    EXPECT_TRUE(panel.presetList.isOnTop());
    EXPECT_TRUE(panel.nameEntry.isOnTop());
    // Children: 31 controls, 40 knobs, 4 popovers; the popovers last.
    ASSERT_EQ(panel.children().size(), 75u);
    // The drop list comes right after the 31 controls and 40 knobs (index 71), and the name entry
    // is last (index 74).
    EXPECT_EQ(panel.children()[71], &panel.dropList);
    EXPECT_EQ(panel.children()[74], &panel.nameEntry);
}

TEST(PanelLayout, TheWindowAsksForTheDefaultSizeAndGivesThePanelItAll) {
    visage::HeadlessBackend backend(1.0f);
    visage::setWindowBackend(&backend);
    Params params;
    GuiState state;
    auto window = createEditor(params, state, [](const GuiEvent&) {});
    EXPECT_EQ(window->nativeWidth(), 980);
    EXPECT_EQ(window->nativeHeight(), 714);
    expectBounds(window->panel, 0, 0, 980, 714, "panel");
    int resizes = 0;
    window->onContentsResized() += [&] { ++resizes; };
    window->setNativeWindowDimensions(1960, 1428);
    // One native resize fires onContentsResized exactly once and gives the panel the whole new
    // size at unit 2.
    EXPECT_EQ(resizes, 1); // the plug-in asks the host to follow from here
    expectBounds(window->panel, 0, 0, 1960, 1428, "panel");
    EXPECT_FLOAT_EQ(window->panel.unit(), 2.0f);
    window.reset();
    visage::setWindowBackend(nullptr);
}

// Page value -> visible knobs and page-bound controls.
TEST(PanelPages, EachPageShowsItsControls) {
    struct Case {
        double page;
        std::vector<int> knobs;
        std::vector<visage::Frame* (*)(Panel&)> shown;
    };
    auto F = [](auto f) { return static_cast<visage::Frame* (*)(Panel&)>(f); };
    const Case cases[] = {
        {0,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 34, 37, 38, 39},
         {F([](Panel& p) -> visage::Frame* { return &p.pedalSlider; }),
          F([](Panel& p) -> visage::Frame* { return &p.materialDrop; }),
          F([](Panel& p) -> visage::Frame* { return &p.notesSelector; })}},
        {1,
         {20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31},
         {F([](Panel& p) -> visage::Frame* { return &p.partialView; }),
          F([](Panel& p) -> visage::Frame* { return &p.materialDrop; }),
          F([](Panel& p) -> visage::Frame* { return &p.cardsCycler; })}},
        {2,
         {17, 29, 32, 33},
         {F([](Panel& p) -> visage::Frame* { return &p.stepGrid; }),
          F([](Panel& p) -> visage::Frame* { return &p.seqRootCycler; })}},
        {3, {14, 15, 18, 19, 35, 36}, {F([](Panel& p) -> visage::Frame* {
             return &p.greaseTube;
         })}},
    };
    PanelHarness h;
    Panel& panel = h.panel();
    // The page is written straight into params, and a paint runs before visibility is checked.
    for (const Case& c : cases) {
        h.params.values[kPage] = c.page;
        h.paint();
        std::vector<int> visible;
        for (size_t i = 0; i < panel.knobs.size(); ++i)
            if (panel.knobs[i]->isVisible()) visible.push_back(static_cast<int>(i));
        EXPECT_EQ(visible, c.knobs) << "page " << c.page;
        int shownCount = 0;
        // Each visible frame adds 1 to the count, so the test needs every listed frame to be
        // shown.
        for (auto f : c.shown) shownCount += f(panel)->isVisible();
        EXPECT_EQ(shownCount, static_cast<int>(c.shown.size())) << "page " << c.page;
        // Always there.
        for (visage::Frame* f : {static_cast<visage::Frame*>(&panel.pageTabs),
                                 static_cast<visage::Frame*>(&panel.brakeButton),
                                 static_cast<visage::Frame*>(&panel.themeCat),
                                 static_cast<visage::Frame*>(&panel.presetName)})
            EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(panel.stepGrid.isVisible(), c.page == 2);
        EXPECT_EQ(panel.greaseTube.isVisible(), c.page == 3);
    }
}

TEST(PanelPages, ATabClickSwitchesThePageAndClosesTheDropList) {
    PanelHarness h;
    Panel& panel = h.panel();
    h.paint(2);
    panel.openList(&panel.materialDrop);
    ASSERT_TRUE(panel.dropList.isVisible());
    // BODY also shows the Material dropdown; the list still closes.
    h.clickOn(panel.pageTabs, 1.5f / 4);
    EXPECT_EQ(h.params.values[kPage].load(), 1.0);
    h.paint();
    EXPECT_FALSE(panel.dropList.isVisible());
    EXPECT_TRUE(panel.partialView.isVisible());
    EXPECT_FALSE(panel.pedalSlider.isVisible());
    // The notes selector's jump button goes to NOTES.
    h.params.values[kPage] = 0.0;
    h.paint();
    // The click at 0.97 of the width lands on the selector's jump button at its right end.
    h.clickOn(panel.notesSelector, 0.97f);
    h.paint();
    EXPECT_EQ(h.params.values[kPage].load(), 2.0);
    EXPECT_TRUE(panel.stepGrid.isVisible());
}

// Each open popover stays where it hangs from what opened it, in design units, however often
// and to whatever size the host resizes; back at a size it is where it was. The drop list
// closes.
TEST(PanelPages, AResizeClosesTheDropListAndKeepsEachPopoverByItsOpener) {
    using Pick = visage::Frame* (*)(Panel&);
    struct Case {
        const char* what;
        std::vector<const char*> presets;
        Pick popover;
        Pick opener;
        // Design units of size the popover may gain or lose: a list's margin is a pixel, not a
        // unit, and a hint's width follows the type, which does not scale exactly.
        float widthSlack, heightSlack;
    };
    const Case cases[] = {
        {"preset list",
         {"dusk", "noon"},
         [](Panel& p) -> visage::Frame* { return &p.presetList; },
         [](Panel& p) -> visage::Frame* { return &p.presetName; },
         1e-3f,
         2.0f},
        // Widened to its hint, about the name field's centre.
        {"empty preset list",
         {},
         [](Panel& p) -> visage::Frame* { return &p.presetList; },
         [](Panel& p) -> visage::Frame* { return &p.presetName; },
         10.0f,
         2.0f},
        {"name entry",
         {},
         [](Panel& p) -> visage::Frame* { return &p.nameEntry; },
         [](Panel& p) -> visage::Frame* { return &p.saveButton; },
         1e-3f,
         1e-3f},
        {"help page",
         {},
         [](Panel& p) -> visage::Frame* { return &p.aboutPage; },
         [](Panel& p) -> visage::Frame* { return &p.aboutButton; },
         1e-3f,
         1e-3f},
    };
    // 1000 × 728 appears twice to check that resizing to the same size is harmless. Ending at 980
    // × 714 lets the last check demand the exact first bounds.
    const std::pair<int, int> sizes[] = {{1000, 728},  {1000, 728}, {1470, 1071}, {980, 714},
                                         {1960, 1428}, {1234, 899}, {980, 714}};
    for (const Case& c : cases) {
        testing::PresetFolder folder;
        for (const char* name : c.presets) ASSERT_TRUE(Presets::save(name, Params{}));
        PanelHarness h;
        Panel& panel = h.panel();
        // The drop list is opened first so every resize can be checked for closing it.
        panel.openList(&panel.voiceDrop);
        visage::Frame& popover = *c.popover(panel);
        visage::Frame& opener = *c.opener(panel);
        h.clickOn(opener);
        ASSERT_TRUE(popover.isVisible()) << c.what;
        // Text is typed into the name entry in every case, and the test checks afterwards that no
        // resize clears it.
        panel.nameEntry.editor.setText(visage::String("half typed"));
        const visage::Bounds first = popover.bounds();
        // In design units from the opener's top left.
        const auto relative = [&] {
            const float s = panel.unit();
            const visage::Bounds p = popover.bounds();
            const visage::Bounds o = opener.bounds();
            // x is measured from the popover's horizontal centre, so an empty list that is widened
            // to its hint about the same centre still matches.
            return std::array<float, 4>{(p.x() + p.width() / 2 - o.x()) / s, (p.y() - o.y()) / s,
                                        p.width() / s, p.height() / s};
        };
        const std::array<float, 4> atFirst = relative();
        for (const auto& [width, height] : sizes) {
            h.window->setNativeWindowDimensions(width, height);
            h.paint();
            EXPECT_FALSE(panel.dropList.isVisible());
            ASSERT_TRUE(popover.isVisible()) << c.what << " at " << width;
            const std::array<float, 4> now = relative();
            EXPECT_NEAR(now[0], atFirst[0], 1e-3) << c.what << " at " << width;
            EXPECT_NEAR(now[1], atFirst[1], 1e-3) << c.what << " at " << width;
            EXPECT_NEAR(now[2], atFirst[2], c.widthSlack) << c.what << " at " << width;
            EXPECT_NEAR(now[3], atFirst[3], c.heightSlack) << c.what << " at " << width;
        }
        // Returning to the first size must give back exactly the bounds the popover had before any
        // resize.
        EXPECT_EQ(popover.bounds(), first) << c.what;
        EXPECT_EQ(panel.nameEntry.editor.text().toUtf8(), "half typed");
    }
}

} // namespace
} // namespace trovane
