#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/panel_parts.h"
#include "params/params.h"
#include "shared/gui_state.h"

namespace trovane {

// What the panel's read-outs show, worked out apart from the drawing. All positions are in
// design units of the painting frame.

// The spoke count the read-outs use: int(Spokes) when 2 or more, else 1.
int readoutSpokes(double spokes) noexcept;

// x of a frequency on the rhythm/pitch scale: 0.5 Hz at the axis's left end, 500 Hz at its right.
double scaleX(double hz) noexcept;

// The free wheel let go from speed omega, no drive, pedal or brake: explicit Euler in 10 ms
// steps over 300 s. settleEarly stops integrating once the rest of the horizon cannot change
// the answer; false runs every step (the same answer, for comparison).
struct CoastDown {
    static constexpr int kMarkCount = 6;
    static constexpr double kMarks[kMarkCount] = {5, 15, 30, 60, 120, 240}; // seconds
    static constexpr const char* kMarkNames[kMarkCount] = {"5s", "15s", "30s", "1m", "2m", "4m"};

    double rate0 = 0.0;                     // clicks per second at the start
    std::array<double, kMarkCount> marks{}; // clicks per second at each mark time, -1 not reached
    double t20 = -1.0;                      // when the rate fell to 20 Hz or below, -1 never
    double stopTime = -1.0;                 // when the wheel stopped, -1 not within the horizon
};
CoastDown predictCoastDown(const Params& params, double omega, bool settleEarly = true) noexcept;

// The marks of a prediction as drawn: where each reached mark sits and whether it gets its label
// (not within 96 of either end of the scale, nor within 28 of the last labelled mark).
struct MarkPlaces {
    int count = 0;
    std::array<int, CoastDown::kMarkCount> index{};
    std::array<double, CoastDown::kMarkCount> x{};
    std::array<bool, CoastDown::kMarkCount> labelled{};
};
MarkPlaces placeMarks(const CoastDown& prediction) noexcept;

// "LET GO  <rate text>  ·  <stop text>".
void letGoText(const CoastDown& prediction, char* buffer, size_t size) noexcept;

// The tempo status word and the colour it is drawn in.
enum class StatusColour { Hot2, Hot, DimText };
struct TempoStatus {
    const char* word;
    StatusColour colour;
    double wheelBpm;
};
TempoStatus tempoStatus(double rpm, double beatsPerBar, double tempoBpm, double lockError) noexcept;

// "comb", "haas" or "flam" for the gap between the two cards in milliseconds.
const char* cardKind(double cardGapMs) noexcept;
// "%d/BAR   GAP ...   REVS %.1f" and, with two cards, "   CARD %.1f ms <kind>".
void rhythmLine(const Params& params, double spokeHz, double angleRev, char* buffer,
                size_t size) noexcept;

// 64-bit signature of everything the controls show: the parameter values at 1/4096
// resolution, the playhead step, the step words and the chord mask.
uint64_t changeSignature(const Params& params, const GuiState& state) noexcept;

// int(v) toward zero, safe for any double (NaN gives 0).
int truncatedInt(double v) noexcept;

} // namespace trovane
