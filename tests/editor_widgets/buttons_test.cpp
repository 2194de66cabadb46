/*
 * Tests the editor's buttons through the widget Harness: parameter buttons send one begin, set,
 * end group per click, the sync button holds its value from press to release, callback buttons
 * fire only when given a callback and enabled, and painted colours follow the theme for each
 * state. Widgets are put on h.root with place, or addChild plus setBounds, then driven with clicks
 * and moves and checked by reading pixels. Snapshot tests render every theme so the drawing can be
 * compared by eye.
 */
#include <gtest/gtest.h>

#include "editor/widgets/about.h"
#include "editor/widgets/about_button.h"
#include "editor/widgets/brake_button.h"
#include "editor/widgets/grease_tube.h"
#include "editor/widgets/icon_button.h"
#include "editor/widgets/preset_name.h"
#include "editor/widgets/sync_button.h"
#include "editor/widgets/theme_cat.h"
#include "editor/widgets/word_button.h"
#include "resources/resources.h"
#include "widget_harness.h"

namespace trovane {
namespace {

using namespace testing;

// One click: the parameter value before it and the value the button must send.
struct ToggleCase {
    double before;
    double sent;
};

TEST(ParameterButtons, ClickSendsOneEdit) {
    Harness h;
    GreaseTube grease(h.params, h.send);
    BrakeButton brake(h.params, h.send);
    ThemeCat cat(h.params, h.send);
    h.place(grease, 200, 40);
    h.root.addChild(brake);
    brake.setBounds(13, 80, 80, 26);
    h.root.addChild(cat);
    cat.setBounds(13, 120, 60, 50);
    struct Case {
        const char* name;
        uint32_t id;
        float y; // local y of a point on the button
        std::vector<ToggleCase> steps;
    };
    // Grease flips around 0.5: 0.5 and 0.0 send 1, while 0.51 and 1.0 send 0. Theme steps 0, 1, 2,
    // 3 and wraps back to 0.
    const Case cases[] = {
        {"grease", kGrease, 20, {{0.5, 1}, {0.51, 0}, {0.0, 1}, {1.0, 0}}},
        {"brake", kBrakeLever, 75, {{0, 1}, {1, 0}}},
        {"theme", kTheme, 125, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
    };
    for (const Case& c : cases) {
        for (const ToggleCase& step : c.steps) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(step.before));
            h.params.values[c.id] = step.before;
            // Cleared each step so EXPECT_EVENTS sees only this click's edits.
            h.events.clear();
            h.click(20, c.y);
            EXPECT_EVENTS(h, begin(c.id), set(c.id, step.sent), end(c.id));
        }
    }
}

TEST(ParameterButtons, SyncIsHeldBetweenPressAndRelease) {
    for (double before : {0.0, 1.0}) {
        SCOPED_TRACE(before);
        Harness h;
        h.params.values[kSync] = before;
        SyncButton sync(h.params, h.send);
        h.place(sync, 80, 26);
        // The press opens the gesture and sets 1 whatever the prior value; only the release sets 0
        // and ends it.
        h.press(10, 10);
        EXPECT_EVENTS(h, begin(kSync), set(kSync, 1));
        EXPECT_TRUE(sync.held);
        h.release(10, 10);
        EXPECT_EVENTS(h, begin(kSync), set(kSync, 1), set(kSync, 0), end(kSync));
        EXPECT_FALSE(sync.held);
        h.events.clear();
        sync.mouseUp({}); // a release without a press does nothing
        EXPECT_EVENTS(h);
    }
}

TEST(CallbackButtons, ClickCallsOnClickOnlyWhenSetAndEnabled) {
    Harness h;
    int clicks = 0;
    IconButton icon(Icon::Undo, h.params, [&] { ++clicks; });
    WordButton word(
        "SAVE", h.params, [&] { ++clicks; }, true);
    PresetName name(h.params, [&] { ++clicks; });
    IconButton bare(Icon::Next, h.params);
    h.place(icon, 26, 26);
    for (auto [frame, x] :
         {std::pair<visage::Frame*, float>{&word, 60}, {&name, 120}, {&bare, 240}}) {
        h.root.addChild(frame);
        // Each button's left edge is placed at x past the harness offset, so the clicks below, at
        // x plus 10, land inside it.
        frame->setBounds(Harness::kOffsetX + x, Harness::kOffsetY, 50, 26);
    }
    h.click(10, 10);
    h.click(70, 10);
    h.click(130, 10);
    h.click(250, 10); // no onClick: nothing
    EXPECT_EQ(clicks, 3);
    // Disabling the icon stops its callback; none of these buttons sends parameter edits.
    icon.enabled = false;
    h.click(10, 10);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(h.events.empty());
}

TEST(CallbackButtons, DisabledIconKeepsItsLookWhenHovered) {
    Harness h;
    IconButton icon(Icon::Redo, h.params);
    h.place(icon, 40, 26);
    icon.enabled = false;
    h.paintAll();
    const Theme& theme = kThemes[0];
    // A disabled icon is drawn as the theme face tinted by 0.04.
    const unsigned int disabled = tint(theme, theme.face, 0.04f).toArgb();
    EXPECT_COLOUR_NEAR(h.pixelAt(3, 13), disabled, 2);
    // Hover is set and a redraw queued, yet the repaint must keep the disabled colour.
    h.moveTo(20, 13);
    h.moveTo(21, 13);
    EXPECT_TRUE(icon.hover);
    EXPECT_TRUE(icon.isRedrawPending());
    h.paintAll();
    EXPECT_COLOUR_NEAR(h.pixelAt(3, 13), disabled, 2);
}

TEST(CallbackButtons, PresetNameKeepsTheNameWithoutTheMarker) {
    Harness h;
    PresetName name(h.params);
    EXPECT_EQ(name.name, "init");
    // The second argument sets dirty; the stored name carries no marker.
    name.set("Spokes and cards", true);
    EXPECT_EQ(name.name, "Spokes and cards");
    EXPECT_TRUE(name.dirty);
    h.place(name, 200, 26);
    h.paintAll();
    h.snapshot("preset_name_dirty");
}

TEST(BrakeButton, LitInTheHotColourWhileEngaged) {
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        Harness h;
        h.setTheme(row);
        const Theme& theme = kThemes[row];
        BrakeButton brake(h.params, h.send);
        h.place(brake, 80, 26);
        h.paintAll();
        // Released, the face is tinted by 0.08; engaged, it is drawn in the hot colour.
        EXPECT_COLOUR_NEAR(h.pixelAt(6, 13), tint(theme, theme.face, 0.08f).toArgb(), 2);
        h.params.values[kBrakeLever] = 1;
        h.paintAll();
        EXPECT_COLOUR_NEAR(h.pixelAt(6, 13), theme.hot, 2);
        h.snapshot("brake_lit_theme" + std::to_string(row));
    }
}

TEST(AboutButton, TogglesTheOverlayAndShowsItsState) {
    Harness h(400, 300);
    About about(h.params);
    AboutButton help(h.params, &about);
    h.place(help, 60, 26);
    // The overlay starts hidden, and each click on the button toggles it.
    h.root.addChild(about, false);
    about.setBounds(0, 60, 400, 240);
    h.click(10, 10);
    EXPECT_TRUE(about.isVisible());
    h.paintAll();
    // While the overlay is open the button shows the inset colour.
    EXPECT_COLOUR_NEAR(h.pixelAt(3, 13), insetColour(kThemes[0]).toArgb(), 2);
    h.click(10, 10);
    EXPECT_FALSE(about.isVisible());
    h.click(10, 10);
    h.window.advanceTime(1000);
    h.window.click(200, 200); // a press on the overlay hides it
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(h.events.empty());
    // A button with no overlay must still take a press without failing.
    AboutButton lone(h.params, nullptr);
    lone.mouseDown({});
}

TEST(GreaseTube, PackedAndDry) {
    Harness h;
    GreaseTube grease(h.params, h.send);
    h.place(grease, 200, 40); // unit 1, centre line at 27
    for (double value : {0.5, 0.51}) {
        h.params.values[kGrease] = value;
        h.paintAll();
        // Only values above 0.5 count as packed, so 0.5 itself is dry.
        const bool packed = value > 0.5;
        EXPECT_COLOUR_NEAR(h.pixelAt(30, 27), packed ? kThemes[0].hot : kThemes[0].dimText, 2);
        // The blob is hot when packed, and the face tinted by 0.08 when dry.
        unsigned int blob = h.pixelAt(83.5f, 27);
        if (packed)
            EXPECT_COLOUR_NEAR(blob, kThemes[0].hot, 2);
        else
            EXPECT_COLOUR_NEAR(blob, tint(kThemes[0], kThemes[0].face, 0.08f).toArgb(), 2);
        h.snapshot(packed ? "grease_packed" : "grease_dry");
    }
}

TEST(ButtonSnapshots, EveryTheme) {
    for (int row = 0; row < 4; ++row) {
        Harness h(420, 120);
        h.setTheme(row);
        // Grease full, redo disabled and sync held, so the snapshot shows those states beside the
        // defaults.
        h.params.values[kGrease] = 1;
        GreaseTube grease(h.params, h.send);
        BrakeButton brake(h.params, h.send);
        SyncButton sync(h.params, h.send);
        ThemeCat cat(h.params, h.send);
        IconButton undo(Icon::Undo, h.params), redo(Icon::Redo, h.params),
            previous(Icon::Previous, h.params), next(Icon::Next, h.params);
        WordButton save("SAVE", h.params, {}, true);
        PresetName name(h.params);
        About about(h.params);
        AboutButton help(h.params, &about);
        redo.enabled = false;
        sync.held = true;
        struct Place {
            visage::Frame* frame;
            float x, y, w, h;
        };
        for (Place p : {Place{&grease, 10, 10, 200, 40}, Place{&brake, 220, 10, 70, 26},
                        Place{&sync, 300, 10, 70, 26}, Place{&cat, 370, 5, 45, 38},
                        Place{&undo, 10, 70, 26, 26}, Place{&redo, 40, 70, 26, 26},
                        Place{&previous, 70, 70, 26, 26}, Place{&next, 100, 70, 26, 26},
                        Place{&save, 130, 70, 56, 26}, Place{&name, 190, 70, 150, 26},
                        Place{&help, 350, 70, 60, 26}}) {
            h.root.addChild(p.frame);
            p.frame->setBounds(p.x, p.y, p.w, p.h);
        }
        h.paintAll();
        h.snapshot("buttons_theme" + std::to_string(row));
    }
}

} // namespace
} // namespace trovane

namespace trovane {
namespace {

// The two pictures at a size where their drawing can be judged.
class Logo : public visage::Frame {
public:
    // Draws the logo picture over the whole frame in theme 0's text colour.
    void draw(visage::Canvas& canvas) override {
        canvas.setColor(kThemes[0].text);
        canvas.svg(resources::kKelmoraySvg, resources::kKelmoraySvgSize, 0, 0, width(), height());
    }
};

TEST(Pictures, CatAndLogoDrawInTheCurrentColour) {
    testing::Harness h(420, 300);
    ThemeCat cat(h.params, h.send);
    Logo logo;
    h.place(cat, 240, 170);
    h.root.addChild(logo);
    logo.setBounds(10, 200, 360, 100);
    h.paintAll();
    h.snapshot("pictures");
    // The left eye, a filled oval, is in the dim text colour.
    // The view box is fitted to the height and centred across.
    float scale = 170.0f / 2620.0f;
    float left = (240.0f - 3140.0f * scale) / 2.0f;
    float eyeX = left + (760.0f + 500.0f) * scale;
    float eyeY = (900.0f + 420.0f) * scale;
    EXPECT_COLOUR_NEAR(h.pixelAt(eyeX, eyeY), kThemes[0].dimText, 4);
}

} // namespace
} // namespace trovane
