#include "editor/drawing.h"
#include "editor/panel.h"
#include "editor/panel_parts.h"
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

// Whether the canvas clip reaches the box (x, y, w, h) of the painting frame (design units,
// before the shift below the header) grown by two native pixels: a part of the paint whose
// pixels all lie in the box draws nothing outside it, and is left out of a paint of other parts.
bool reaches(const visage::Canvas& canvas, float s, float x, float y, float w, float h) {
    const float dpi = canvas.dpiScale();
    const visage::IRect& clip = canvas.clipRect();
    const float left = x * s * dpi - 2.0f;
    const float top = (y + kHeaderShift) * s * dpi - 2.0f;
    const float right = (x + w) * s * dpi + 2.0f;
    const float bottom = (y + h + kHeaderShift) * s * dpi + 2.0f;
    return left < static_cast<float>(clip.right()) && right > static_cast<float>(clip.x) &&
           top < static_cast<float>(clip.bottom()) && bottom > static_cast<float>(clip.y);
}

bool reaches(const visage::Canvas& canvas, float s, const PartBox& b) {
    return reaches(canvas, s, b.x, b.y, b.width, b.height);
}

// Draws in design units: every length is multiplied by the unit s. A text is cut to its box,
// so one whose box is outside the clip is left out.
struct Pen {
    visage::Canvas& canvas;
    float s;
    FontShelf& fonts;

    void colour(uint32_t argb) { canvas.setColor(argb); }
    void rect(float x, float y, float w, float h) { canvas.rectangle(x * s, y * s, w * s, h * s); }
    void disc(float cx, float cy, float r) { canvas.circle((cx - r) * s, (cy - r) * s, 2 * r * s); }
    void ring(float cx, float cy, float r, float t) {
        canvas.ring((cx - r) * s, (cy - r) * s, 2 * r * s, t * s);
    }
    void line(float ax, float ay, float bx, float by, float t, bool rounded) {
        canvas.segment(ax * s, ay * s, bx * s, by * s, t * s, rounded);
    }
    // In the mono type of the given size, built only for a text that is drawn.
    void text(const char* t, float size, int just, float x, float y, float w, float h) {
        if (reaches(canvas, s, x, y, w, h))
            canvas.text(t, mono(size), just, x * s, y * s, w * s, h * s);
    }
    void text(const char* t, int just, const TextPlace& p) {
        text(t, p.size, just, p.x, p.y, p.width, p.height);
    }
    visage::Font mono(float size) const { return fonts.mono(size * s); }
    visage::Font inter(float size) const { return fonts.inter(size * s); }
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

void Panel::findStaleArea(visage::StaleArea& area) {
    next = describePanel(*params, *guiState, coastDown, width(), height(), dpiScale());
    repaintPolicy(next);
    stalePanelParts(shown, next, fonts, area);
}

void Panel::draw(visage::Canvas& canvas) {
    // The kit asks what is stale before it paints; a paint without that question takes the
    // picture now.
    if (!next.valid || next.width != width() || next.height != height())
        next = describePanel(*params, *guiState, coastDown, width(), height(), dpiScale());
    const PanelPicture& p = next;
    const Theme& theme = *p.theme;
    const float s = unit();
    Pen pen{canvas, s, fonts};

    // A paint inside the bay starts from the layers below the wheel's moving parts, as a full
    // paint left them.
    const bool fromBay = bayLayer.restore(canvas, p);
    if (!fromBay) {
        // One unit past the edges, so every pixel of the picture is covered whole whatever the
        // display scale: the panel is opaque, and the kit does not clear what it redraws.
        pen.colour(theme.background);
        canvas.rectangle(0.0f, 0.0f, width() + 1.0f, height() + 1.0f);
        pen.colour(theme.face);
        canvas.rectangle(0.0f, 0.0f, width(), 76.0f * s);

        // Our canvas takes the SVG box in logical pixels like every other shape, so the box is
        // not divided by the display scale (that would halve the logo on a dense display). The
        // logo is parsed for every paint, so a paint of other parts leaves it out.
        if (reaches(canvas, s, 0.0f, -kHeaderShift, 980.0f, 76.0f)) {
            pen.colour(theme.text);
            canvas.svg(resources::kKelmoraySvg, resources::kKelmoraySvgSize, 22.0f * s, 14.0f * s,
                       152.0f * s, 42.0f * s);
        }
    }

    canvas.saveState();
    canvas.setPosition(0.0f, kHeaderShift * s);
    const bool wheel = reaches(canvas, s, kWheelArea);
    if (!fromBay) {
        insetFace(canvas, theme, kBayBox.x * s, kBayBox.y * s, kBayBox.width * s,
                  kBayBox.height * s, 6.0f * s);
        if (wheel) drawWheelDisc(canvas, p, s);
        canvas.restoreState();
        bayLayer.capture(canvas, p);
        canvas.saveState();
        canvas.setPosition(0.0f, kHeaderShift * s);
    }

    // Each part within its box: the wheel with its lock tick and striker, the read-outs, the
    // scale with its marks and labels, the page's backing, the footer.
    if (wheel) drawWheel(canvas, p, s);
    if (reaches(canvas, s, kReadoutArea)) drawReadouts(canvas, p, s);
    if (reaches(canvas, s, kScaleArea)) drawScale(canvas, p, s);
    if (reaches(canvas, s, 0, 320, 980, 400)) drawPageBacking(canvas, p, s);

    if (reaches(canvas, s, 0, 650, 980, 20)) {
        pen.colour(theme.dimText);
        pen.text("in: drive + brake CV (sidechain)   \xC2\xB7   out: striker, tach + gate CV, a "
                 "note per spoke",
                 8.0f, kLeft, 18, 654, 700, 12);
        pen.text("TROVANE  \xC2\xB7  v" TROVANE_VERSION, 8.0f, kRight, 700, 654, 262, 12);
    }
    canvas.restoreState();

    shown = p;
    // Asked at the end of every paint; the kit paints again only what findStaleArea finds stale.
    redraw();
}

void Panel::drawWheelDisc(visage::Canvas& canvas, const PanelPicture& p, float s) {
    Pen pen{canvas, s, fonts};
    constexpr float cx = kWheelX, cy = kWheelY;
    pen.colour(p.theme->face);
    pen.disc(cx, cy, 112);
    pen.colour(p.theme->line);
    pen.ring(cx, cy, 100, 3);
    pen.ring(cx, cy, 94, 1);
}

void Panel::drawWheel(visage::Canvas& canvas, const PanelPicture& p, float s) {
    const Theme& theme = *p.theme;
    Pen pen{canvas, s, fonts};
    constexpr float cx = kWheelX, cy = kWheelY;
    const int spokes = p.spokes;
    const int n = std::clamp(spokes, 1, 64);

    const double a0 = kTwoPi * p.angleRev;
    for (int k = n - 1; k >= 0; --k) {
        if (k > 0 && spokes < 2) continue;
        // Reduced to one turn before the float conversion, so a wheel that has turned for hours
        // keeps its precision.
        const float a = static_cast<float>(std::fmod(a0 + kTwoPi * k / n, kTwoPi));
        const float c = std::cos(a), si = std::sin(a);
        pen.colour(k == 0 ? theme.accent : theme.line);
        pen.line(cx + 11 * c, cy + 11 * si, cx + 93 * c, cy + 93 * si, k == 0 ? 1.8f : 1.0f, false);
    }

    const double phase = p.lockPhase;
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

    pen.colour(p.flashHot ? theme.hot2 : theme.hot);
    pen.line(278, 172, 248, 172 + p.bend, 4, true);
    pen.colour(theme.dimText);
    pen.rect(276, 168, 8, 8);
}

void Panel::drawReadouts(visage::Canvas& canvas, const PanelPicture& p, float s) {
    const Theme& theme = *p.theme;
    Pen pen{canvas, s, fonts};

    pen.colour(theme.dimText);
    pen.text("WHEEL", kLeft, kWheelCaptionPlace);
    pen.colour(theme.text);
    pen.text(p.rpm.data(), kLeft, kRpmPlace);
    pen.colour(theme.hot);
    pen.text(p.clicks.data(), kLeft, kClicksPlace);
    pen.colour(theme.accent);
    pen.text(p.tach.data(), kLeft, kTachPlace);
    pen.colour(theme.dimText);
    pen.text("drive a neighbour with this", kLeft, kTachHintPlace);

    const uint32_t colour = statusColour(theme, p.statusColour);
    pen.colour(colour);
    pen.text(p.statusWord, kLeft, kStatusPlace);
    pen.colour(p.statusColour == StatusColour::DimText ? theme.text : colour);
    pen.text(p.bpm.data(), kLeft, kBpmPlace);

    pen.colour(theme.dimText);
    pen.text(p.rhythm.data(), kLeft, kRhythmPlace);
}

void Panel::drawScale(visage::Canvas& canvas, const PanelPicture& p, float s) {
    const Theme& theme = *p.theme;
    Pen pen{canvas, s, fonts};
    constexpr float caption = 8.5f;

    pen.colour(theme.dimText);
    pen.text("RHYTHM", caption, kLeft, 302, 235, 90, 10);
    pen.text("PITCH", caption, kRight, 852, 235, 90, 10);
    pen.rect(kAxisLeft, 252, kAxisWidth, 1.5f);

    constexpr double kTicks[] = {1, 2, 5, 10, 20, 50, 100, 200};
    constexpr float tickFont = 7.5f;
    for (double f : kTicks) {
        const float x = static_cast<float>(scaleX(f));
        if (f == 1 || f == 10 || f == 100) {
            pen.colour(theme.dimText);
            pen.rect(x, 247, 1, 10);
            // Formatted only for a label that is drawn.
            if (reaches(canvas, s, x - 14, 260, 28, 9)) {
                char label[16];
                formatC(label, sizeof label, "%g", f);
                pen.text(label, tickFont, kCentre, x - 14, 260, 28, 9);
            }
        } else {
            pen.colour(theme.line);
            pen.rect(x, 249, 1, 6);
        }
    }

    const float fusion = kAxisLeft + kAxisWidth * 0.53402f;
    pen.colour(theme.accent);
    pen.rect(fusion, 241, 1.5f, 22);
    pen.text("FUSION ~20 Hz", caption, kCentre, fusion - 56, 276, 112, 10);

    if (!p.rateShown) return;
    const float x = p.rateX;
    pen.colour(theme.hot);
    pen.rect(kRateBar.x, kRateBar.y, x - kRateBar.x, kRateBar.height);
    pen.disc(x, kRateMarkerY, kRateMarkerRadius);
    pen.colour(theme.background);
    pen.disc(x, kRateMarkerY, kRateMarkerHole);

    const MarkPlaces& marks = p.marks;
    pen.colour(theme.accent);
    for (int i = 0; i < marks.count; ++i) {
        const float mx = static_cast<float>(marks.x[i]);
        pen.rect(mx + kMarkTick.x, kMarkTick.y, kMarkTick.width, kMarkTick.height);
        if (marks.labelled[i]) {
            constexpr TextPlace l = kMarkLabelPlace;
            pen.text(CoastDown::kMarkNames[marks.index[i]], l.size, kCentre, mx + l.x, l.y, l.width,
                     l.height);
        }
    }
    pen.colour(theme.dimText);
    pen.text(p.letGo.data(), kLeft, kLetGoPlace);
}

void Panel::drawPageBacking(visage::Canvas& canvas, const PanelPicture& p, float s) {
    const Theme& theme = *p.theme;
    Pen pen{canvas, s, fonts};
    const int page = p.page;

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

void Panel::repaintPolicy(const PanelPicture& p) {
    setKnobsDisabled(kGovernor, p.governorSource != 2);
    setKnobsDisabled(kGovernorMult, p.governorSource != 1 && p.governorSource != 3);
    if (p.rawPage != lastPage) {
        lastPage = p.rawPage;
        applyPage();
        redrawControls();
    }
    if (p.rawTheme != lastTheme) {
        lastTheme = p.rawTheme;
        redrawControls();
        return;
    }
    if (p.signature != lastSignature) {
        lastSignature = p.signature;
        redrawControls();
    }
}

void Panel::redrawControls() {
    for (visage::Frame* child : children()) child->redrawAll();
}

} // namespace trovane
