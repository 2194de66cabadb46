/*
 * Plays a fixed list of session steps against an EditorScreen, one frame at a time. Each frame may
 * change parameters, the GUI state, the pointer, the keys or the window size. After every frame
 * runSteps reads the window's pixels. It then marks every frame of the editor for repainting,
 * renders again, and requires the two images to match pixel for pixel, so any region the editor
 * failed to redraw shows as a difference. Steps built by actions also check which popovers are
 * open after each frame. expectPicturesNeverStale sets up the presets folder, a Params that stores
 * SetValue events, and the editor shown at scale 1.
 */
#include "stale_picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/two_pi.h"
#include "temp_env.h"
#include "test_support/editor_spots.h"

namespace trovane::testing {
namespace {

// The wheel at a steady speed: every frame it has turned on, the striker flashes and decays.
void turn(GuiState& state, int frame, double clicksPerSecond) {
    // Advances clicksPerSecond / 600 revolutions per frame; at 22.3 that is about 0.0372.
    const double angle = state.angleRev + clicksPerSecond / 10.0 / 60.0;
    state.angleRev = angle;
    // The same revolution rate in radians per second: 30 clicks per second gives 3 × 2π ≈ 18.85.
    state.omega = clicksPerSecond * kTwoPi / 10.0;
    state.spokeHz = clicksPerSecond;
    // Frames 0, 3, 6… flash at 1.0, frames 1, 4… at 0.4 and frames 2, 5… at 0.2, so the striker
    // changes every frame.
    state.flash = frame % 3 == 0 ? 1.0 : 0.4 / (frame % 3);
    // Proportional to the rate: 30 clicks per second gives 0.6.
    state.tachVolts = 0.02 * clicksPerSecond;
}

// Where the steps press, in window pixels at the default size: the header's buttons (HELP above
// the help page's top edge), the first row of the preset list, free panel area right of the
// wheel, two dropdowns of PLAY and the second row of the first one's list, and two tabs.
constexpr int kHelpX = 860, kHelpY = 30;
constexpr int kHelpPageX = 490, kHelpPageY = 400;
constexpr int kPresetNameX = 669, kPresetNameY = 37;
// Shares the preset name's x, one row lower, where the list's first entry sits.
constexpr int kFirstPresetY = 65;
constexpr int kSaveX = 802, kSaveY = 37;
constexpr int kFreeX = 450, kFreeY = 150;
constexpr int kMaterialX = 90, kVoiceX = 570, kDropdownY = 378;
// Same x as the first dropdown; the second row of the list it opens.
constexpr int kSecondMaterialY = 435;
constexpr int kBodyTabX = 368, kPlayTabX = 293, kTabY = 37;

// An action of a frame, and the popovers open after it.
struct Action {
    // Runs against the screen before the frame is drawn.
    std::function<void(EditorScreen&)> act;
    // The popover names expected after that frame, space-separated in the order openPopovers lists
    // them.
    std::string open;
};
Action clickAt(int x, int y, std::string open) {
    // The coordinates are captured by value because the Action is stored and run later.
    return {[x, y](EditorScreen& screen) { screen.click(x, y); }, std::move(open)};
}
Action pressKey(EditorScreen::Key key, std::string open) {
    return {[key](EditorScreen& screen) { screen.press(key); }, std::move(open)};
}
Action resizeTo(int width, int height, std::string open) {
    return {[width, height](EditorScreen& screen) { screen.resize(width, height); },
            std::move(open)};
}

// A step of one action per frame, then a frame with nothing done.
PictureStep actions(std::string name, std::vector<Action> each) {
    // The extra frame does nothing, so a redraw that lags one frame behind an action still shows
    // up.
    const int frames = static_cast<int>(each.size()) + 1;
    std::vector<std::string> open;
    for (const Action& a : each) open.push_back(a.open);
    // The idle frame expects the popovers the last action left open.
    open.push_back(open.back());
    return {std::move(name), frames,
            [each = std::move(each)](Params&, GuiState&, EditorScreen& screen, int f) {
                // On the idle frame, f equals each.size() and nothing runs.
                if (f < static_cast<int>(each.size())) each[static_cast<size_t>(f)].act(screen);
            },
            std::move(open)};
}

// The popovers open, by name.
std::string openPopovers(const Panel& panel) {
    // Stays empty when nothing is visible, as the closing actions expect.
    std::string open;
    // Only visible popovers are named. Two open at once give, say, "presets name", in the fixed
    // order of the calls below.
    const auto add = [&open](const visage::Frame& f, const char* name) {
        if (!f.isVisible()) return;
        if (!open.empty()) open += ' ';
        open += name;
    };
    add(panel.aboutPage, "help");
    add(panel.presetList, "presets");
    add(panel.nameEntry, "name");
    add(panel.dropList, "list");
    return open;
}

void forceFullRepaint(visage::Frame& frame) {
    // An invalid picture makes the next render redraw this frame even if it never asked to; the
    // recursion reaches every descendant.
    frame.picture().valid = false;
    for (visage::Frame* child : frame.children()) forceFullRepaint(*child);
}

} // namespace

// The steps run in this order on one editor, and state carries over between them. For example,
// theme 2 set in "theme" stays for every later step.
std::vector<PictureStep> pictureSteps() {
    namespace spots = editor_spots;
    // For steps where frames pass with nothing changed.
    const auto nothing = [](Params&, GuiState&, EditorScreen&, int) {};
    return {
        {"first frames", 3, nothing},
        {"wheel turning", 8,
         [](Params&, GuiState& s, EditorScreen&, int f) { turn(s, f, 22.3 + 0.01 * f); }},
        {"wheel at rest", 3, nothing},
        {"read-outs change", 2,
         [](Params&, GuiState& s, EditorScreen&, int f) {
             // Adding f gives 1.23 and then 2.23, so the read-out changes on each of the two
             // frames.
             s.tachVolts = 1.23 + f;
             s.tempoBpm = 120.0;
             s.lockError = 0.01;
             s.lockPhase = 0.25 + 0.1 * f;
         }},
        {"rate below the scale", 2,
         [](Params&, GuiState& s, EditorScreen&, int) {
             // Rate values below the read-out's scale.
             s.spokeHz = 0.3;
             s.omega = 0.2;
         }},
        {"knob hovered", 3,
         [](Params&, GuiState&, EditorScreen& screen, int f) {
             // Moves the pointer only on the first frame; the other frames run with it resting
             // over the knob.
             if (f == 0)
                 screen.pointerTo(static_cast<int>(spots::kKickX), static_cast<int>(spots::kKickY));
         }},
        {"value changed by the host", 3,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             // Stored directly rather than through the send function, the way a host's automation
             // changes a value.
             if (f == 0) p.store(kKick, 12.0);
         }},
        {"pointer over the wheel", 2,
         [](Params&, GuiState&, EditorScreen& screen, int f) {
             // Window pixels at scale 1, as every position in these steps is.
             if (f == 0) screen.pointerTo(150, 198);
         }},
        {"coast-down inputs changed by the host", 3,
         [](Params& p, GuiState& s, EditorScreen&, int f) {
             if (f == 0) p.store(kFriction, 0.02);
             // The wheel keeps turning on every frame while the changed input takes effect.
             turn(s, f, 30.0);
         }},
        {"spokes changed by the host", 2,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kSpokes, 3);
         }},
        {"theme", 3,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             // Row 2 of the theme table.
             if (f == 0) p.store(kTheme, 2);
         }},
        {"wheel turning in the new theme", 3,
         [](Params&, GuiState& s, EditorScreen&, int f) { turn(s, f, 25.0 + 0.5 * f); }},
        // Each popover closed each way it closes: its opener shows it closed.
        actions("help page closed with HELP",
                {clickAt(kHelpX, kHelpY, "help"), clickAt(kHelpX, kHelpY, "")}),
        actions("help page closed by a press on it",
                {clickAt(kHelpX, kHelpY, "help"), clickAt(kHelpPageX, kHelpPageY, "")}),
        actions("preset list closed by the preset name",
                {clickAt(kPresetNameX, kPresetNameY, "presets"),
                 clickAt(kPresetNameX, kPresetNameY, "")}),
        actions("preset list closed by a press beside it",
                {clickAt(kPresetNameX, kPresetNameY, "presets"), clickAt(kFreeX, kFreeY, "")}),
        actions("preset list closed by SAVE, the name entry by Escape",
                {clickAt(kPresetNameX, kPresetNameY, "presets"), clickAt(kSaveX, kSaveY, "name"),
                 pressKey(EditorScreen::Key::Escape, "")}),
        actions("name entry closed by Enter, saving a preset",
                {clickAt(kSaveX, kSaveY, "name"), pressKey(EditorScreen::Key::Enter, "")}),
        actions("preset list closed by choosing the preset",
                {clickAt(kPresetNameX, kPresetNameY, "presets"),
                 clickAt(kPresetNameX, kFirstPresetY, "")}),
        actions("name entry closed by the preset name",
                {clickAt(kSaveX, kSaveY, "name"), clickAt(kPresetNameX, kPresetNameY, "presets"),
                 clickAt(kPresetNameX, kPresetNameY, "")}),
        actions("name entry closed by a press beside it",
                {clickAt(kSaveX, kSaveY, "name"), clickAt(kFreeX, kFreeY, "")}),
        actions("name entry closed by a dropdown",
                {clickAt(kSaveX, kSaveY, "name"), clickAt(kMaterialX, kDropdownY, "list"),
                 clickAt(kMaterialX, kDropdownY, "")}),
        actions(
            "drop list closed by choosing a value",
            {clickAt(kMaterialX, kDropdownY, "list"), clickAt(kMaterialX, kSecondMaterialY, "")}),
        actions("drop list closed by its dropdown",
                {clickAt(kMaterialX, kDropdownY, "list"), clickAt(kMaterialX, kDropdownY, "")}),
        actions("drop list taken by another dropdown, closed by a page",
                {clickAt(kMaterialX, kDropdownY, "list"), clickAt(kVoiceX, kDropdownY, "list"),
                 clickAt(kBodyTabX, kTabY, ""), clickAt(kPlayTabX, kTabY, "")}),
        // Open popovers stay below what opened them however the host resizes.
        actions("preset list open while the host resizes",
                {clickAt(kPresetNameX, kPresetNameY, "presets"), resizeTo(1000, 728, "presets"),
                 resizeTo(1470, 1071, "presets"), resizeTo(980, 714, "presets"),
                 clickAt(kPresetNameX, kPresetNameY, "")}),
        actions("name entry open while the host resizes",
                {clickAt(kSaveX, kSaveY, "name"), resizeTo(1234, 899, "name"),
                 resizeTo(1234, 899, "name"), resizeTo(980, 714, "name"),
                 pressKey(EditorScreen::Key::Escape, "")}),
        actions("drop list closed by a resize", {clickAt(kMaterialX, kDropdownY, "list"),
                                                 resizeTo(1000, 728, ""), resizeTo(980, 714, "")}),
        actions("help page open while the host resizes",
                {clickAt(kHelpX, kHelpY, "help"), resizeTo(1470, 1071, "help"),
                 resizeTo(980, 714, "help"), clickAt(kHelpPageX, kHelpPageY, "")}),
        {"page BODY", 3,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             // The page parameter also takes 2 and 0 below.
             if (f == 0) p.store(kPage, 1);
         }},
        {"partials changed by the host", 2,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kStretch, 0.3);
         }},
        {"page NOTES with the playhead moving", 3,
         [](Params& p, GuiState& s, EditorScreen&, int f) {
             if (f == 0) p.store(kPage, 2);
             // The playhead moves on each of the step's frames: 0, 1, 2.
             s.seqPos = f;
         }},
        {"resized by the host", 3,
         [](Params&, GuiState&, EditorScreen& screen, int f) {
             // Later steps run at 1470 × 1071; the resize actions above all returned to 980 × 714
             // first.
             if (f == 0) screen.resize(1470, 1071);
         }},
        {"wheel turning at the new size", 4,
         [](Params& p, GuiState& s, EditorScreen&, int f) {
             // Back to page 0 so the wheel is on screen again at the larger size.
             if (f == 0) p.store(kPage, 0);
             turn(s, f, 40.0);
         }},
    };
}

namespace {

void runSteps(Window& editor, Params& params, GuiState& state, EditorScreen& screen) {
    for (const PictureStep& step : pictureSteps()) {
        for (int f = 0; f < step.frames; ++f) {
            // The step's change comes before the frame, so the frame is the first to show it.
            step.change(params, state, screen, f);
            screen.frame();
            // What the incremental frame actually left in the window.
            const std::vector<uint32_t> shown = screen.pixels();
            if (!step.open.empty()) {
                // Checked before the full repaint, while the popovers stand as the incremental
                // frame left them.
                EXPECT_EQ(openPopovers(editor.panel), step.open[static_cast<size_t>(f)])
                    << step.name << ", frame " << f;
            }
            // Invalidating pictures, asking for a redraw and clearing the renderer's caches
            // together make the next frame draw everything from scratch. Each frame is then
            // checked from a clean, fully repainted start, so a stale area can only come from that
            // one frame.
            forceFullRepaint(editor);
            editor.redrawAll();
            editor.renderer().invalidateAll();
            // change is not called again, so this frame draws the same state as the first.
            screen.frame();
            const std::vector<uint32_t> full = screen.pixels();
            // Asserted rather than expected, because the loop below indexes both images by the
            // same positions.
            ASSERT_EQ(shown.size(), full.size()) << step.name;
            size_t differing = 0;
            size_t first = 0;
            for (size_t i = 0; i < shown.size(); ++i) {
                if (shown[i] == full[i]) continue;
                // Counts every differing pixel but keeps the index of only the first, for the
                // message.
                if (differing++ == 0) first = i;
            }
            EXPECT_EQ(differing, 0u)
                << step.name << ", frame " << f << ": first at pixel " << first << " shows "
                << std::hex << shown[first] << " instead of " << full[first];
        }
    }
}

} // namespace

void expectPicturesNeverStale(EditorScreen& screen) {
    // Keeps presets, including the one a step saves, in a folder of its own for the whole run; it
    // is declared first so it outlives the editor.
    const PresetFolder presets;
    Params params;
    GuiState state;
    // Only SetValue changes the parameters; gesture begin and end events are dropped.
    auto editor = createEditor(params, state, [&params](const GuiEvent& e) {
        if (e.kind == GuiEvent::SetValue) params.store(e.paramId, e.value);
    });
    editor->show(screen.parentHandle());
    // Stops here if showing gave no window, since attach and every step need it.
    ASSERT_NE(editor->window(), nullptr);
    screen.attach(editor->window());
    // The step coordinates are window pixels at scale 1, so any other scale would press the wrong
    // places.
    ASSERT_FLOAT_EQ(editor->window()->dpiScale(), 1.0f) << "the steps place the pointer at scale 1";
    runSteps(*editor, params, state, screen);
    editor->close();
}

} // namespace trovane::testing
