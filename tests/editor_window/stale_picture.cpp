#include "stale_picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/two_pi.h"
#include "test_support/editor_spots.h"

namespace trovane::testing {
namespace {

// The wheel at a steady speed: every frame it has turned on, the striker flashes and decays.
void turn(GuiState& state, int frame, double clicksPerSecond) {
    const double angle = state.angleRev + clicksPerSecond / 10.0 / 60.0;
    state.angleRev = angle;
    state.omega = clicksPerSecond * kTwoPi / 10.0;
    state.spokeHz = clicksPerSecond;
    state.flash = frame % 3 == 0 ? 1.0 : 0.4 / (frame % 3);
    state.tachVolts = 0.02 * clicksPerSecond;
}

void forceFullRepaint(visage::Frame& frame) {
    frame.picture().valid = false;
    for (visage::Frame* child : frame.children()) forceFullRepaint(*child);
}

} // namespace

std::vector<PictureStep> pictureSteps() {
    namespace spots = editor_spots;
    const auto nothing = [](Params&, GuiState&, EditorScreen&, int) {};
    return {
        {"first frames", 3, nothing},
        {"wheel turning", 8,
         [](Params&, GuiState& s, EditorScreen&, int f) { turn(s, f, 22.3 + 0.01 * f); }},
        {"wheel at rest", 3, nothing},
        {"read-outs change", 2,
         [](Params&, GuiState& s, EditorScreen&, int f) {
             s.tachVolts = 1.23 + f;
             s.tempoBpm = 120.0;
             s.lockError = 0.01;
             s.lockPhase = 0.25 + 0.1 * f;
         }},
        {"rate below the scale", 2,
         [](Params&, GuiState& s, EditorScreen&, int) {
             s.spokeHz = 0.3;
             s.omega = 0.2;
         }},
        {"knob hovered", 3,
         [](Params&, GuiState&, EditorScreen& screen, int f) {
             if (f == 0)
                 screen.pointerTo(static_cast<int>(spots::kKickX), static_cast<int>(spots::kKickY));
         }},
        {"value changed by the host", 3,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kKick, 12.0);
         }},
        {"pointer over the wheel", 2,
         [](Params&, GuiState&, EditorScreen& screen, int f) {
             if (f == 0) screen.pointerTo(150, 198);
         }},
        {"coast-down inputs changed by the host", 3,
         [](Params& p, GuiState& s, EditorScreen&, int f) {
             if (f == 0) p.store(kFriction, 0.02);
             turn(s, f, 30.0);
         }},
        {"spokes changed by the host", 2,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kSpokes, 3);
         }},
        {"theme", 3,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kTheme, 2);
         }},
        {"wheel turning in the new theme", 3,
         [](Params&, GuiState& s, EditorScreen&, int f) { turn(s, f, 25.0 + 0.5 * f); }},
        {"page BODY", 3,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kPage, 1);
         }},
        {"partials changed by the host", 2,
         [](Params& p, GuiState&, EditorScreen&, int f) {
             if (f == 0) p.store(kStretch, 0.3);
         }},
        {"page NOTES with the playhead moving", 3,
         [](Params& p, GuiState& s, EditorScreen&, int f) {
             if (f == 0) p.store(kPage, 2);
             s.seqPos = f;
         }},
        {"resized by the host", 3,
         [](Params&, GuiState&, EditorScreen& screen, int f) {
             if (f == 0) screen.resize(1470, 1071);
         }},
        {"wheel turning at the new size", 4,
         [](Params& p, GuiState& s, EditorScreen&, int f) {
             if (f == 0) p.store(kPage, 0);
             turn(s, f, 40.0);
         }},
    };
}

namespace {

void runSteps(Window& editor, Params& params, GuiState& state, EditorScreen& screen) {
    for (const PictureStep& step : pictureSteps()) {
        for (int f = 0; f < step.frames; ++f) {
            step.change(params, state, screen, f);
            screen.frame();
            const std::vector<uint32_t> shown = screen.pixels();
            forceFullRepaint(editor);
            editor.redrawAll();
            editor.renderer().invalidateAll();
            screen.frame();
            const std::vector<uint32_t> full = screen.pixels();
            ASSERT_EQ(shown.size(), full.size()) << step.name;
            size_t differing = 0;
            size_t first = 0;
            for (size_t i = 0; i < shown.size(); ++i) {
                if (shown[i] == full[i]) continue;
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
    Params params;
    GuiState state;
    auto editor = createEditor(params, state, [&params](const GuiEvent& e) {
        if (e.kind == GuiEvent::SetValue) params.store(e.paramId, e.value);
    });
    editor->show(screen.parentHandle());
    ASSERT_NE(editor->window(), nullptr);
    screen.attach(editor->window());
    ASSERT_FLOAT_EQ(editor->window()->dpiScale(), 1.0f) << "the steps place the pointer at scale 1";
    runSteps(*editor, params, state, screen);
    editor->close();
}

} // namespace trovane::testing
