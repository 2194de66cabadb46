#include "editor/drawing.h"
#include "editor/panel.h"
#include "editor/panel_readouts.h"
#include "editor/theme.h"
#include "resources/resources.h"

#include <cmath>

#include "support/c_locale.h"
#include "support/two_pi.h"
#include "support/version.h"

namespace trovane {
namespace {

constexpr int kLeft = visage::Font::kLeft;
constexpr int kCentre = visage::Font::kCenter;
constexpr int kRight = visage::Font::kRight;

// Draws in design units: every length is multiplied by the unit s.
struct Pen {
    visage::Canvas& canvas;
    float s;

    void colour(uint32_t argb) { canvas.setColor(argb); }
    void rect(float x, float y, float w, float h) { canvas.rectangle(x * s, y * s, w * s, h * s); }
    void disc(float cx, float cy, float r) { canvas.circle((cx - r) * s, (cy - r) * s, 2 * r * s); }
    void ring(float cx, float cy, float r, float t) {
        canvas.ring((cx - r) * s, (cy - r) * s, 2 * r * s, t * s);
    }
    void line(float ax, float ay, float bx, float by, float t, bool rounded) {
        canvas.segment(ax * s, ay * s, bx * s, by * s, t * s, rounded);
    }
    void text(const char* t, const visage::Font& f, int just, float x, float y, float w, float h) {
        canvas.text(t, f, just, x * s, y * s, w * s, h * s);
    }
    void text(const char* t, int just, const TextPlace& p) {
        text(t, mono(p.size), just, p.x, p.y, p.width, p.height);
    }
    visage::Font mono(float size) const { return monoFont(size * s); }
    visage::Font inter(float size) const { return interFont(size * s); }
};

uint32_t statusColour(const Theme& theme, StatusColour c) {
    switch (c) {
    case StatusColour::Hot2:
        return theme.hot2;
    case StatusColour::Hot:
        return theme.hot;
    default:
        return theme.dimText;
    }
}

// Group boxes behind the knob rows; x and widths in ninths of the 960-unit row.
constexpr RackRegion kPlayTop[] = {{"Drive", 10.0f, 1280.0f / 3},
                                   {"Wheel", 1310.0f / 3, 1280.0f / 3},
                                   {"Out", 2590.0f / 3, 320.0f / 3}};
constexpr RackRegion kPlayBottom[] = {{"Card", 10.0f, 1280.0f / 3},
                                      {"Wear", 1310.0f / 3, 320.0f},
                                      {"Drivetrain", 2270.0f / 3, 640.0f / 3}};
constexpr RackRegion kBodyTop[] = {
    {"Card", 10.0f, 320.0f}, {"Strike", 330.0f, 1280.0f / 3}, {"Tone", 2270.0f / 3, 640.0f / 3}};
constexpr RackRegion kBodyBottom[] = {{"Spectrum", 10.0f, 2240.0f / 3},
                                      {"Second card", 2270.0f / 3, 640.0f / 3}};
constexpr RackRegion kAdvTop[] = {{"Input", 10.0f, 167.0f},
                                  {"Motor", 177.0f, 316.0f},
                                  {"Output", 493.0f, 316.0f},
                                  {"MIDI", 809.0f, 161.0f}};
constexpr RackRegion kAdvBottom[] = {{"Bearing", 10.0f, 228.0f}};

} // namespace

void Panel::draw(visage::Canvas& canvas) {
    const Theme& theme = themeFor(params->values[kTheme]);
    const float s = unit();
    Pen pen{canvas, s};

    pen.colour(theme.background);
    canvas.rectangle(0.0f, 0.0f, width(), height());
    pen.colour(theme.face);
    canvas.rectangle(0.0f, 0.0f, width(), 76.0f * s);

    // Our canvas takes the SVG box in logical pixels like every other shape, so the box is not
    // divided by the display scale (that would halve the logo on a dense display).
    pen.colour(theme.text);
    canvas.svg(resources::kKelmoraySvg, resources::kKelmoraySvgSize, 22.0f * s, 14.0f * s,
               152.0f * s, 42.0f * s);

    canvas.saveState();
    canvas.setPosition(0.0f, 26.0f * s);
    insetFace(canvas, theme, 10.0f * s, 56.0f * s, 960.0f * s, 252.0f * s, 6.0f * s);

    const int source = truncatedInt(params->values[kGovernorSrc]);
    const bool governorOff = source != 2;
    const bool multOff = source != 1 && source != 3;
    setKnobsDisabled(kGovernor, governorOff);
    setKnobsDisabled(kGovernorMult, multOff);

    drawWheel(canvas, theme, s);
    drawReadouts(canvas, theme, s);
    drawScale(canvas, theme, s);
    drawPageBacking(canvas, theme, s);

    pen.colour(theme.dimText);
    const visage::Font footer = pen.mono(8.0f);
    pen.text("in: drive + brake CV (sidechain)   \xC2\xB7   out: striker, tach + gate CV, a note "
             "per spoke",
             footer, kLeft, 18, 654, 700, 12);
    pen.text("TROVANE  \xC2\xB7  v" TROVANE_VERSION, footer, kRight, 700, 654, 262, 12);
    canvas.restoreState();

    repaintPolicy();
}

void Panel::drawWheel(visage::Canvas& canvas, const Theme& theme, float s) {
    Pen pen{canvas, s};
    constexpr float cx = 150.0f, cy = 172.0f;
    const int spokes = truncatedInt(params->values[kSpokes]);
    const int n = std::clamp(spokes, 1, 64);

    pen.colour(theme.face);
    pen.disc(cx, cy, 112);
    pen.colour(theme.line);
    pen.ring(cx, cy, 100, 3);
    pen.ring(cx, cy, 94, 1);

    const double a0 = kTwoPi * guiState->angleRev;
    for (int k = n - 1; k >= 0; --k) {
        if (k > 0 && spokes < 2) continue;
        // Reduced to one turn before the float conversion, so a wheel that has turned for hours
        // keeps its precision.
        const float a = static_cast<float>(std::fmod(a0 + kTwoPi * k / n, kTwoPi));
        const float c = std::cos(a), si = std::sin(a);
        pen.colour(k == 0 ? theme.accent : theme.line);
        pen.line(cx + 11 * c, cy + 11 * si, cx + 93 * c, cy + 93 * si, k == 0 ? 1.8f : 1.0f, false);
    }

    const double phase = guiState->lockPhase;
    if (phase >= 0.0) {
        const float a = kTwoPiF * static_cast<float>(phase);
        const float c = std::cos(a), si = std::sin(a);
        pen.colour(theme.hot2);
        pen.line(cx + 104 * c, cy + 104 * si, cx + 111 * c, cy + 111 * si, 2.5f, true);
    }

    pen.colour(theme.accent);
    pen.ring(cx, cy, 12, 2.5f);
    pen.colour(theme.text);
    pen.disc(cx, cy, 3);

    const double flash = guiState->flash;
    pen.colour(flash > 0.25 ? theme.hot2 : theme.hot);
    const float bend = 9.0f * static_cast<float>(std::min(flash, 1.0));
    pen.line(278, 172, 248, 172 + bend, 4, true);
    pen.colour(theme.dimText);
    pen.rect(276, 168, 8, 8);
}

void Panel::drawReadouts(visage::Canvas& canvas, const Theme& theme, float s) {
    Pen pen{canvas, s};
    char text[128];

    const double rpm = std::fabs(guiState->omega.load()) / kTwoPi * 60.0;
    pen.colour(theme.dimText);
    pen.text("WHEEL", pen.mono(9), kLeft, 302, 66, 200, 11);
    formatC(text, sizeof text, "%.1f RPM", rpm);
    pen.colour(theme.text);
    pen.text(text, pen.mono(26), kLeft, 302, 80, 260, 30);
    formatC(text, sizeof text, "%.1f clicks/sec", guiState->spokeHz.load());
    pen.colour(theme.hot);
    pen.text(text, pen.mono(14), kLeft, 302, 116, 260, 19);
    formatC(text, sizeof text, "TACH OUT %+.2f V", guiState->tachVolts.load());
    pen.colour(theme.accent);
    pen.text(text, pen.mono(13), kLeft, 302, 152, 280, 17);
    pen.colour(theme.dimText);
    pen.text("drive a neighbour with this", pen.mono(9), kLeft, 302, 170, 280, 12);

    const TempoStatus status =
        tempoStatus(rpm, guiState->beatsPerBar, guiState->tempoBpm, guiState->lockError);
    const uint32_t colour = statusColour(theme, status.colour);
    pen.colour(colour);
    pen.text(status.word, pen.mono(8.5f), kLeft, 302, 196, 60, 10);
    formatC(text, sizeof text, "%.1f BPM", status.wheelBpm);
    pen.colour(status.colour == StatusColour::DimText ? theme.text : colour);
    pen.text(text, pen.mono(13), kLeft, 348, 193, 110, 16);

    rhythmLine(*params, guiState->spokeHz, guiState->angleRev, text, sizeof text);
    pen.colour(theme.dimText);
    pen.text(text, kLeft, kRhythmPlace);
}

void Panel::drawScale(visage::Canvas& canvas, const Theme& theme, float s) {
    Pen pen{canvas, s};
    const visage::Font caption = pen.mono(8.5f);

    pen.colour(theme.dimText);
    pen.text("RHYTHM", caption, kLeft, 302, 235, 90, 10);
    pen.text("PITCH", caption, kRight, 852, 235, 90, 10);
    pen.rect(302, 252, 640, 1.5f);

    constexpr double kTicks[] = {1, 2, 5, 10, 20, 50, 100, 200};
    const visage::Font tickFont = pen.mono(7.5f);
    for (double f : kTicks) {
        const float x = static_cast<float>(scaleX(f));
        if (f == 1 || f == 10 || f == 100) {
            char label[16];
            formatC(label, sizeof label, "%g", f);
            pen.colour(theme.dimText);
            pen.rect(x, 247, 1, 10);
            pen.text(label, tickFont, kCentre, x - 14, 260, 28, 9);
        } else {
            pen.colour(theme.line);
            pen.rect(x, 249, 1, 6);
        }
    }

    const float fusion = 302.0f + 640.0f * 0.53402f;
    pen.colour(theme.accent);
    pen.rect(fusion, 241, 1.5f, 22);
    pen.text("FUSION ~20 Hz", caption, kCentre, fusion - 56, 276, 112, 10);

    const double spokeHz = guiState->spokeHz;
    if (!(spokeHz > 0.5)) return;
    const float x = static_cast<float>(scaleX(spokeHz));
    pen.colour(theme.hot);
    pen.rect(302, 251, x - 302, 3);
    pen.disc(x, 252, 5);
    pen.colour(theme.background);
    pen.disc(x, 252, 2);

    const CoastDown prediction = predictCoastDown(*params, guiState->omega);
    const MarkPlaces marks = placeMarks(prediction);
    const visage::Font markFont = pen.mono(7);
    pen.colour(theme.accent);
    for (int i = 0; i < marks.count; ++i) {
        const float mx = static_cast<float>(marks.x[i]);
        pen.rect(mx - 0.5f, 244, 1.5f, 6);
        if (marks.labelled[i])
            pen.text(CoastDown::kMarkNames[marks.index[i]], markFont, kCentre, mx - 14, 233, 28,
                     10);
    }
    char text[96];
    letGoText(prediction, text, sizeof text);
    pen.colour(theme.dimText);
    pen.text(text, kLeft, kLetGoPlace);
}

void Panel::drawPageBacking(visage::Canvas& canvas, const Theme& theme, float s) {
    Pen pen{canvas, s};
    const int page = std::max(truncatedInt(params->values[kPage]), 0);

    pen.colour(theme.face);
    if (page <= 1) {
        const float w = page == 1 ? 320.0f : 960.0f;
        canvas.roundedRectangle(10 * s, 326 * s, w * s, 52 * s, 5 * s);
    } else if (page == 2) {
        canvas.roundedRectangle(10 * s, 326 * s, 960 * s, 286 * s, 6 * s);
        return;
    }

    const auto scale = [s](float v) { return v * s; };
    const visage::Font font = pen.inter(9.5f);
    if (page == 0)
        drawRack(canvas, theme, scale, font, 392, 518, 116, kPlayTop, 3, kPlayBottom, 3);
    else if (page == 1)
        drawRack(canvas, theme, scale, font, 392, 518, 116, kBodyTop, 3, kBodyBottom, 2);
    else {
        drawRack(canvas, theme, scale, font, 334, 334, 162, kAdvTop, 4, nullptr, 0);
        drawRack(canvas, theme, scale, font, 518, 518, 86, kAdvBottom, 1, nullptr, 0);
    }
}

void Panel::repaintPolicy() {
    const int page = truncatedInt(params->values[kPage]);
    if (page != lastPage) {
        lastPage = page;
        applyPage();
        redrawAll();
    }
    const int theme = truncatedInt(params->values[kTheme]);
    if (theme != lastTheme) {
        lastTheme = theme;
        redrawAll();
        return;
    }
    const uint64_t h = changeSignature(*params, *guiState);
    if (h == lastSignature) {
        redraw();
    } else {
        lastSignature = h;
        redrawAll();
    }
}

} // namespace trovane
