#include <gtest/gtest.h>

#include <string>

#include "editor/drawing.h"
#include "editor/panel_readouts.h"
#include "panel_harness.h"
#include "temp_env.h"

namespace trovane {
namespace {

using testing::PanelHarness;
using testing::PresetFolder;

// The canvas cuts a text at its box: a text is read whole when the width the canvas gives it
// (glyph advances at the native size of the display) is within its box.
float drawnWidth(const std::string& text, const visage::Font& font, float dpi) {
    return font.withDpiScale(dpi).stringWidth(visage::String(text));
}

// The design size, twice its width, and the design size on a display of twice the density (the
// window size is in native pixels).
struct Size {
    int width, height;
    float dpi;
};
constexpr Size kSizes[] = {{980, 714, 1.0f}, {1960, 1428, 1.0f}, {1960, 1428, 2.0f}};

std::string rhythm(double spokes, double spokeHz, double angleRev, double cards, double spread) {
    Params params;
    params.store(kSpokes, spokes);
    params.store(kCards, cards);
    params.store(kSpread, spread);
    char text[128];
    rhythmLine(params, spokeHz, angleRev, text, sizeof text);
    return text;
}

std::string letGo(double rate0, double t20, double stopTime) {
    CoastDown p;
    p.rate0 = rate0;
    p.t20 = t20;
    p.stopTime = stopTime;
    char text[96];
    letGoText(p, text, sizeof text);
    return text;
}

TEST(PanelTextFit, ReadoutLinesFitTheirBoxesAtTheirLongest) {
    struct Case {
        std::string text;
        const TextPlace& place;
    };
    // The widest numbers: the most spokes, a gap just under a second and at its longest (the rate
    // just above the 0.01 floor), a full spread, and more turns than a wheel makes in years.
    const Case cases[] = {
        {rhythm(48, 0.0100001, -1e12, 1, 1), kRhythmPlace},
        {rhythm(48, 1.0001, -1e12, 1, 1), kRhythmPlace},
        {rhythm(48, 1.0001, -1e12, 0, 1), kRhythmPlace},
        {letGo(25, 299.99, -1), kLetGoPlace},
        {letGo(25, 299.99, 299.99), kLetGoPlace},
        {letGo(25, -1, -1), kLetGoPlace},
        {letGo(10, -1, 299.99), kLetGoPlace},
    };
    EXPECT_EQ(cases[0].text,
              "48/BAR   GAP 100.00 s   REVS -1000000000000.0   CARD 99999.0 ms flam");
    EXPECT_EQ(cases[3].text, "LET GO  under 20 Hz in 300.0 s  \xC2\xB7  turns past 5 min");
    for (const Size& size : kSizes) {
        PanelHarness h(size.width, size.height, size.dpi);
        const float s = h.panel().unit();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text + " at " + std::to_string(size.width) + " dpi " +
                         std::to_string(size.dpi));
            EXPECT_LE(drawnWidth(c.text, monoFont(c.place.size * s), size.dpi), c.place.width * s);
        }
    }
    // The boxes stay over the scale, and the coast-down line clear of the fusion label's text.
    EXPECT_LE(kRhythmPlace.x + kRhythmPlace.width, 942.0f);
    const float fusionCentre = 302.0f + 640.0f * 0.53402f;
    const float fusionHalf = drawnWidth("FUSION ~20 Hz", monoFont(8.5f), 1.0f) / 2.0f;
    EXPECT_LT(kLetGoPlace.x + kLetGoPlace.width, fusionCentre - fusionHalf);
}

TEST(PanelTextFit, EmptyPresetListShowsItsWholeHint) {
    PresetFolder folder;
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " dpi " + std::to_string(size.dpi));
        PanelHarness h(size.width, size.height, size.dpi);
        Panel& panel = h.panel();
        panel.openPresets();
        const NameList& list = panel.presetList;
        ASSERT_TRUE(list.isVisible());
        ASSERT_TRUE(list.names.empty());
        EXPECT_LE(drawnWidth(NameList::kEmptyHint, list.hintFont(), size.dpi), list.hintWidth());
        // Grown about the name field's centre, and still inside the window.
        const visage::Bounds field = panel.presetName.bounds();
        EXPECT_NEAR(list.x() + list.width() / 2, field.x() + field.width() / 2, 0.01f);
        EXPECT_GT(list.width(), field.width());
        EXPECT_LE(list.x() + list.width(), panel.width());
    }
}

TEST(PanelTextFit, HelpPageShowsEveryRowWholeAndApart) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " dpi " + std::to_string(size.dpi));
        PanelHarness h(size.width, size.height, size.dpi);
        const About& about = h.panel().aboutPage;
        const float s = h.panel().unit();
        for (int i = 0; i < About::kRowCount; ++i) {
            SCOPED_TRACE(About::kLines[i]);
            EXPECT_LE(drawnWidth(About::kLines[i], about.rowFont(i), size.dpi), about.textWidth());
        }
        // The last row lies on the page, and the page in the window.
        EXPECT_LE(about.rowTop(50) + about.rowHeight(), about.height());
        EXPECT_LE(about.y() + about.height(), h.panel().height());
        // Rows at least 12 units apart, in type of the full 10.5 units.
        EXPECT_GE(about.rowTop(2) - about.rowTop(1), 12.0f * s);
        EXPECT_FLOAT_EQ(about.rowFont(1).size(), 10.5f * s);
    }
}

} // namespace
} // namespace trovane
