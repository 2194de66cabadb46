#include "editor/panel_picture.h"
#include "editor/panel_parts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shared/design_size.h"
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

// Adds a box of the painting frame (design units, before the shift below the header),
// grown by two native pixels for anti-aliased edges.
visage::Bounds boxBounds(float s, float dpi, float x, float y, float w, float h) {
    const float margin = 2.0f / (dpi > 0.0f ? dpi : 1.0f) + s;
    return visage::Bounds(x * s - margin, (y + kHeaderShift) * s - margin, w * s + 2.0f * margin,
                          h * s + 2.0f * margin);
}
visage::Bounds boxBounds(float s, float dpi, const PartBox& b) {
    return boxBounds(s, dpi, b.x, b.y, b.width, b.height);
}
void addBox(visage::StaleArea& area, float s, float dpi, float x, float y, float w, float h) {
    area.add(boxBounds(s, dpi, x, y, w, h));
}
void addBox(visage::StaleArea& area, float s, float dpi, const PartBox& b) {
    area.add(boxBounds(s, dpi, b));
}

void addText(visage::StaleArea& area, float s, float dpi, float x, float y, float w, float h) {
    addBox(area, s, dpi, x, y, w, h);
}
void addText(visage::StaleArea& area, float s, float dpi, const TextPlace& p) {
    addText(area, s, dpi, p.x, p.y, p.width, p.height);
}

// A text's characters, as the canvas decodes them (UTF-8 of up to three bytes); false for
// anything else, or a text longer than the room.
struct Characters {
    std::array<char32_t, 128> c{};
    int length = 0;
};
bool decode(const char* text, Characters& out) {
    out.length = 0;
    for (size_t i = 0; text[i] != '\0';) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        int more = 0;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, more = 1;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, more = 2;
        else
            return false;
        ++i;
        for (int k = 0; k < more; ++k, ++i) {
            const auto t = static_cast<unsigned char>(text[i]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        if (out.length == static_cast<int>(out.c.size())) return false;
        out.c[static_cast<size_t>(out.length++)] = c;
    }
    return true;
}

// A left-justified one-line text that changed: only the columns from its first differing
// character to the end of the longer of the two texts can change (the canvas places characters
// by whole-pixel advances from the box's left edge). Each side is grown by the type size, which
// holds any glyph's reach past its advance; the box's own bounds still cut it.
void addTextChange(visage::StaleArea& area, FontShelf& fonts, float s, float dpi, const char* shown,
                   const char* next, float x, float y, float w, float h, float size) {
    Characters a, b;
    if (!decode(shown, a) || !decode(next, b)) {
        addText(area, s, dpi, x, y, w, h);
        return;
    }
    int common = 0;
    while (common < a.length && common < b.length &&
           a.c[static_cast<size_t>(common)] == b.c[static_cast<size_t>(common)])
        ++common;
    const float scale = dpi > 0.0f ? dpi : 1.0f;
    const visage::Font font = fonts.mono(size * s).withDpiScale(scale);
    const float prefix = font.nativeStringWidth(a.c.data(), common);
    const float longest = std::max(font.nativeStringWidth(a.c.data(), a.length),
                                   font.nativeStringWidth(b.c.data(), b.length));
    // Design units from native px.
    const float unitPx = s * scale;
    const float left = std::max(x, x + prefix / unitPx - size);
    const float right = std::min(x + w, x + longest / unitPx + size);
    if (!(right > left)) {
        addText(area, s, dpi, x, y, w, h);
        return;
    }
    addText(area, s, dpi, left, y, right - left, h);
}

template <size_t N>
void addTextChange(visage::StaleArea& area, FontShelf& fonts, float s, float dpi,
                   const std::array<char, N>& shown, const std::array<char, N>& next,
                   const TextPlace& p) {
    addTextChange(area, fonts, s, dpi, shown.data(), next.data(), p.x, p.y, p.width, p.height,
                  p.size);
}

// The marks of the coast-down prediction that moved or changed their label: each one's tick and
// label between its old and its new place. Other changes (a mark reached or lost) take the row.
void addMarkChanges(visage::StaleArea& area, float s, float dpi, const MarkPlaces& shown,
                    const MarkPlaces& next) {
    bool sameSet = shown.count == next.count;
    for (int i = 0; sameSet && i < next.count; ++i) sameSet = shown.index[i] == next.index[i];
    if (!sameSet) {
        addBox(area, s, dpi, kMarkBand);
        return;
    }
    for (int i = 0; i < next.count; ++i) {
        const float a = static_cast<float>(shown.x[i]);
        const float b = static_cast<float>(next.x[i]);
        if (a == b && shown.labelled[i] == next.labelled[i]) continue;
        if (!std::isfinite(a) || !std::isfinite(b)) {
            addBox(area, s, dpi, kMarkBand);
            return;
        }
        addBox(area, s, dpi, std::min(a, b) - kMarkLabelHalfWidth, kMarkBand.y,
               std::fabs(a - b) + 2 * kMarkLabelHalfWidth, kMarkBand.height);
    }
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

void stalePanelParts(const PanelPicture& shown, const PanelPicture& next, FontShelf& fonts,
                     visage::StaleArea& area) {
    if (!shown.valid || shown.theme != next.theme || shown.page != next.page ||
        shown.width != next.width || shown.height != next.height || shown.dpi != next.dpi) {
        area.addAll();
        return;
    }
    const float s = next.width / static_cast<float>(kDesignWidth);
    const float dpi = next.dpi;
    // Turned spokes change most of their box, so the kit need not look for what changed there.
    if (shown.spokes != next.spokes || !same(shown.angleRev, next.angleRev))
        area.addChanging(boxBounds(s, dpi, kSpokesBox));
    if (!same(shown.lockPhase, next.lockPhase)) addBox(area, s, dpi, kLockTickBox);
    if (shown.flashHot != next.flashHot || shown.bend != next.bend)
        addBox(area, s, dpi, kStrikerBox);

    // The read-outs, each cut to its box and to the characters that changed.
    if (!sameText(shown.rpm, next.rpm))
        addTextChange(area, fonts, s, dpi, shown.rpm, next.rpm, kRpmPlace);
    if (!sameText(shown.clicks, next.clicks))
        addTextChange(area, fonts, s, dpi, shown.clicks, next.clicks, kClicksPlace);
    if (!sameText(shown.tach, next.tach))
        addTextChange(area, fonts, s, dpi, shown.tach, next.tach, kTachPlace);
    if (shown.statusWord != next.statusWord || shown.statusColour != next.statusColour) {
        addText(area, s, dpi, kStatusPlace);
        addText(area, s, dpi, kBpmPlace);
    } else if (!sameText(shown.bpm, next.bpm)) {
        addTextChange(area, fonts, s, dpi, shown.bpm, next.bpm, kBpmPlace);
    }
    if (!sameText(shown.rhythm, next.rhythm))
        addTextChange(area, fonts, s, dpi, shown.rhythm, next.rhythm, kRhythmPlace);

    // The scale: the rate bar's end and its marker along the axis (the bar left of both ends
    // is the same), the marks with their labels above it, the coast-down line below.
    if (shown.rateShown != next.rateShown) {
        addBox(area, s, dpi, kRateBand);
    } else if (shown.rateX != next.rateX) {
        const float a = shown.rateX, b = next.rateX;
        if (std::isfinite(a) && std::isfinite(b))
            addBox(area, s, dpi, std::min(a, b) - kRateMarkerReach, kRateBand.y,
                   std::fabs(a - b) + 2 * kRateMarkerReach, kRateBand.height);
        else
            addBox(area, s, dpi, kRateBand);
    }
    if (shown.rateShown != next.rateShown)
        addBox(area, s, dpi, kMarkBand);
    else
        addMarkChanges(area, s, dpi, shown.marks, next.marks);
    if (shown.rateShown != next.rateShown)
        addText(area, s, dpi, kLetGoPlace);
    else if (!sameText(shown.letGo, next.letGo))
        addTextChange(area, fonts, s, dpi, shown.letGo, next.letGo, kLetGoPlace);
}

} // namespace trovane
