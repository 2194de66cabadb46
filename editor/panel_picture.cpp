#include "editor/panel_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/c_locale.h"
#include "support/two_pi.h"

namespace trovane {
namespace {

// The two values are the same number, a NaN being the same as itself.
bool same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

template <size_t N> bool sameText(const std::array<char, N>& a, const std::array<char, N>& b) {
    return std::strcmp(a.data(), b.data()) == 0;
}

bool sameMarks(const MarkPlaces& a, const MarkPlaces& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        if (a.index[i] != b.index[i] || a.labelled[i] != b.labelled[i]) return false;
        // Drawn at float positions.
        if (static_cast<float>(a.x[i]) != static_cast<float>(b.x[i])) return false;
    }
    return true;
}

// Adds a box of the painting frame (design units, before the 26-unit shift below the header),
// grown by two native pixels for anti-aliased edges.
void addBox(visage::StaleArea& area, float s, float dpi, float x, float y, float w, float h) {
    const float margin = 2.0f / (dpi > 0.0f ? dpi : 1.0f) + s;
    area.add(visage::Bounds(x * s - margin, (y + 26.0f) * s - margin, w * s + 2.0f * margin,
                            h * s + 2.0f * margin));
}

void addText(visage::StaleArea& area, float s, float dpi, float x, float y, float w, float h) {
    addBox(area, s, dpi, x, y, w, h);
}

} // namespace

const CoastDown& CoastDownCache::predict(const Params& params, double omega) {
    bool hit = valid && same(omega, lastOmega);
    for (uint32_t id = 0; hit && id < kParamCount; ++id)
        hit = same(params.values[id], lastValues[id]);
    if (hit) return result;
    result = predictCoastDown(params, omega);
    lastOmega = omega;
    for (uint32_t id = 0; id < kParamCount; ++id) lastValues[id] = params.values[id];
    valid = true;
    return result;
}

PanelPicture describePanel(const Params& live, const GuiState& state, CoastDownCache& coast,
                           float width, float height, float dpi) {
    // One read of each shared value: the audio thread writes them while we look.
    const Params params = live;
    const double angleRev = state.angleRev;
    const double omega = state.omega;
    const double spokeHz = state.spokeHz;
    const double flash = state.flash;
    const double tachVolts = state.tachVolts;
    const double tempoBpm = state.tempoBpm;
    const double beatsPerBar = state.beatsPerBar;
    const double lockError = state.lockError;
    const double lockPhase = state.lockPhase;

    PanelPicture p;
    p.valid = true;
    p.theme = &themeFor(params.values[kTheme]);
    p.rawPage = truncatedInt(params.values[kPage]);
    p.rawTheme = truncatedInt(params.values[kTheme]);
    p.page = std::max(p.rawPage, 0);
    p.width = width;
    p.height = height;
    p.dpi = dpi;
    p.governorSource = truncatedInt(params.values[kGovernorSrc]);
    p.signature = changeSignature(params, state);

    p.spokes = truncatedInt(params.values[kSpokes]);
    p.angleRev = angleRev;
    p.lockPhase = lockPhase >= 0.0 ? lockPhase : -1.0;
    p.flashHot = flash > 0.25;
    p.bend = 9.0f * static_cast<float>(std::min(flash, 1.0));

    const double rpm = std::fabs(omega) / kTwoPi * 60.0;
    formatC(p.rpm.data(), p.rpm.size(), "%.1f RPM", rpm);
    formatC(p.clicks.data(), p.clicks.size(), "%.1f clicks/sec", spokeHz);
    formatC(p.tach.data(), p.tach.size(), "TACH OUT %+.2f V", tachVolts);
    const TempoStatus status = tempoStatus(rpm, beatsPerBar, tempoBpm, lockError);
    p.statusWord = status.word;
    p.statusColour = status.colour;
    formatC(p.bpm.data(), p.bpm.size(), "%.1f BPM", status.wheelBpm);
    rhythmLine(params, spokeHz, angleRev, p.rhythm.data(), p.rhythm.size());

    p.rateShown = spokeHz > 0.5;
    if (p.rateShown) {
        p.rateX = static_cast<float>(scaleX(spokeHz));
        const CoastDown& prediction = coast.predict(params, omega);
        p.marks = placeMarks(prediction);
        letGoText(prediction, p.letGo.data(), p.letGo.size());
    }
    return p;
}

void stalePanelParts(const PanelPicture& shown, const PanelPicture& next, visage::StaleArea& area) {
    if (!shown.valid || shown.theme != next.theme || shown.page != next.page ||
        shown.width != next.width || shown.height != next.height || shown.dpi != next.dpi) {
        area.addAll();
        return;
    }
    const float s = next.width / 980.0f;
    const float dpi = next.dpi;
    // The wheel about (150, 172): spokes and hub within radius 95, the lock tick within 113,
    // the striker and its clamp right of the rim.
    if (shown.spokes != next.spokes || !same(shown.angleRev, next.angleRev))
        addBox(area, s, dpi, 55, 77, 190, 190);
    if (!same(shown.lockPhase, next.lockPhase)) addBox(area, s, dpi, 37, 59, 226, 226);
    if (shown.flashHot != next.flashHot || shown.bend != next.bend)
        addBox(area, s, dpi, 244, 166, 42, 20);

    // The read-outs, each cut to its box.
    if (!sameText(shown.rpm, next.rpm)) addText(area, s, dpi, 302, 80, 260, 30);
    if (!sameText(shown.clicks, next.clicks)) addText(area, s, dpi, 302, 116, 260, 19);
    if (!sameText(shown.tach, next.tach)) addText(area, s, dpi, 302, 152, 280, 17);
    if (shown.statusWord != next.statusWord || shown.statusColour != next.statusColour) {
        addText(area, s, dpi, 302, 196, 60, 10);
        addText(area, s, dpi, 348, 193, 110, 16);
    } else if (!sameText(shown.bpm, next.bpm)) {
        addText(area, s, dpi, 348, 193, 110, 16);
    }
    if (!sameText(shown.rhythm, next.rhythm))
        addText(area, s, dpi, kRhythmPlace.x, kRhythmPlace.y, kRhythmPlace.width,
                kRhythmPlace.height);

    // The scale: the rate bar and its marker along the axis, the marks with their labels above
    // it, the coast-down line below.
    if (shown.rateShown != next.rateShown || shown.rateX != next.rateX)
        addBox(area, s, dpi, 296, 245, 654, 14);
    if (shown.rateShown != next.rateShown || !sameMarks(shown.marks, next.marks))
        addBox(area, s, dpi, 286, 232, 670, 19);
    if (shown.rateShown != next.rateShown || !sameText(shown.letGo, next.letGo))
        addText(area, s, dpi, kLetGoPlace.x, kLetGoPlace.y, kLetGoPlace.width, kLetGoPlace.height);
}

} // namespace trovane
