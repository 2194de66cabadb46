/*
 * Puts every editor control into one 980x560 harness window at panel-like places. It sets a few
 * parameter values so several controls show non-default states, and opens a drop list, name list
 * and name entry on top. The theme test paints the window once per theme, saves a snapshot, and
 * hashes the pixels of each listed place. It then requires every pair of themes to give different
 * hashes for each place. The help test adds the about overlay and only saves a snapshot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/widgets/about.h"
#include "editor/widgets/about_button.h"
#include "editor/widgets/brake_button.h"
#include "editor/widgets/cycler.h"
#include "editor/widgets/drop_list.h"
#include "editor/widgets/dropdown.h"
#include "editor/widgets/grease_tube.h"
#include "editor/widgets/icon_button.h"
#include "editor/widgets/knob.h"
#include "editor/widgets/name_entry.h"
#include "editor/widgets/name_list.h"
#include "editor/widgets/partial_view.h"
#include "editor/widgets/pedal.h"
#include "editor/widgets/preset_name.h"
#include "editor/widgets/selector.h"
#include "editor/widgets/shifter.h"
#include "editor/widgets/step_grid.h"
#include "editor/widgets/sync_button.h"
#include "editor/widgets/tabs.h"
#include "editor/widgets/theme_cat.h"
#include "editor/widgets/word_button.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// Every control at about the panel's sizes in one window, once per theme: a page to look at,
// and a check that a theme change reaches every control's colours.
struct Gallery {
    // h must be declared first because every control below is built from h.params or h.send. about
    // must come before help because help is given &about.
    Harness h{980, 560};
    Knob knob{kPitch, h.params, h.send};
    Knob disabledKnob{kSpokes, h.params, h.send};
    Pedal pedal{h.params, h.send};
    Shifter shifter{kRatio, kInTrim, "Ratio", h.params, h.send};
    Cycler compact{kGovernorSrc, "Governor", h.params, h.send};
    Cycler normal{kSeqLen, "Length", h.params, h.send};
    Tabs tabs{kPage, {"PLAY", "BODY", "NOTES", "ADV"}, h.params, h.send};
    Selector selector{kNotes, "Notes", h.params, h.send, 2};
    Dropdown dropdown{kMaterial, "Material", h.params};
    DropList dropList{h.params, h.send};
    NameList nameList{h.params};
    GreaseTube grease{h.params, h.send};
    BrakeButton brake{h.params, h.send};
    SyncButton sync{h.params, h.send};
    ThemeCat cat{h.params, h.send};
    IconButton undo{Icon::Undo, h.params};
    IconButton next{Icon::Next, h.params};
    WordButton save{"SAVE", h.params, {}, true};
    PresetName presetName{h.params};
    About about{h.params};
    AboutButton help{h.params, &about};
    NameEntry entry{h.params, [](const std::string&) {}};
    StepGrid grid{h.params, h.guiState, &h.send};
    PartialView partials{h.params};

    // A frame with its name for failure messages and its bounds in window pixels, which are also
    // the region that is hashed.
    struct Place {
        visage::Frame* frame;
        const char* name;
        float x, y, w, h;
    };
    std::vector<Place> places;

    // These values put the pitch knob, brake, grease, note selector and step grid position into
    // visible non-default states, so the snapshots show more than the initial look.
    Gallery() {
        h.params.values[kPitch] = 1400;
        h.params.values[kBrakeLever] = 1;
        h.params.values[kGrease] = 1;
        h.params.values[kNotes] = 2;
        h.guiState.seqPos = 5;
        disabledKnob.disabled = true;
        places = {
            {&tabs, "tabs", 10, 8, 300, 30},
            {&undo, "undo", 320, 10, 26, 26},
            {&next, "next", 350, 10, 26, 26},
            {&presetName, "preset", 380, 10, 160, 26},
            {&save, "save", 545, 10, 56, 26},
            {&brake, "brake", 610, 10, 70, 26},
            {&sync, "sync", 685, 10, 70, 26},
            {&help, "help", 760, 10, 60, 26},
            {&cat, "cat", 830, 4, 44, 38},
            {&knob, "knob", 10, 50, 110, 130},
            {&disabledKnob, "knob off", 125, 50, 110, 130},
            {&pedal, "pedal", 240, 50, 60, 170},
            {&shifter, "shifter", 310, 50, 140, 110},
            {&compact, "cycler compact", 460, 50, 196, 26},
            {&normal, "cycler", 460, 85, 148, 40},
            {&selector, "selector", 460, 135, 200, 40},
            {&dropdown, "dropdown", 670, 50, 144, 40},
            {&grease, "grease", 670, 100, 200, 40},
            {&partials, "partials", 820, 150, 150, 100},
            {&grid, "grid", 10, 230, 700, 208},
        };
        // Only the frames listed in places are hashed by the theme test. The drop list, name list
        // and name entry are added afterwards and are not checked.
        for (const Place& p : places) {
            h.root.addChild(p.frame);
            p.frame->setBounds(p.x, p.y, p.w, p.h);
        }
        h.root.addChild(dropList);
        dropList.param = kMaterial;
        dropList.count = 5;
        dropList.rowHeight = 24;
        // Five rows of 24 pixels plus 2 gives a height of 122.
        dropList.setBounds(730, 260, 144, 5 * 24 + 2);
        h.root.addChild(nameList, false);
        nameList.open({"init", "Night ride", "Coast down"}, 1, 730, 400, 160, 24);
        h.root.addChild(entry, false);
        entry.open("preset", 400, 470, 260, 52);
    }

    // Hash of a region's pixels.
    uint64_t regionHash(const Place& p) const {
        // 64-bit FNV-1a: each window pixel in the place is XORed in and then multiplied by the FNV
        // prime. The fractional bounds are cut to whole pixels first.
        uint64_t hash = 1469598103934665603ull;
        for (int y = static_cast<int>(p.y); y < static_cast<int>(p.y + p.h); ++y)
            for (int x = static_cast<int>(p.x); x < static_cast<int>(p.x + p.w); ++x)
                hash = (hash ^ h.window.pixel(x, y)) * 1099511628211ull;
        return hash;
    }
};

// Four themes give six pairs per place. A matching pair is reported with the place's name and both
// theme indices.
TEST(Gallery, ThemeChangeReachesEveryControl) {
    Gallery g;
    std::vector<std::vector<uint64_t>> hashes;
    for (int row = 0; row < 4; ++row) {
        g.h.setTheme(row);
        g.h.paintAll();
        g.h.snapshot("gallery_theme" + std::to_string(row));
        std::vector<uint64_t> themeHashes;
        for (const auto& p : g.places) themeHashes.push_back(g.regionHash(p));
        hashes.push_back(themeHashes);
    }
    for (size_t i = 0; i < g.places.size(); ++i)
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_NE(hashes[a][i], hashes[b][i])
                    << g.places[i].name << " looks the same in themes " << a << " and " << b;
}

// Paints the about overlay at 900x508 over the gallery for visual inspection only. Nothing is
// asserted.
TEST(Gallery, HelpOverlayAtThePanelSize) {
    Gallery g;
    g.h.root.addChild(g.about);
    g.about.setBounds(40, 36, 900, 508);
    g.h.paintAll();
    g.h.snapshot("gallery_help");
}

} // namespace
} // namespace trovane
