#include "editor/panel_readouts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/wheel_laws.h"
#include "support/c_locale.h"
#include "support/two_pi.h"

namespace trovane {
namespace {

constexpr double kLn1000 = 6.907755278982137;
constexpr double kStep = 0.01; // the predictor's Euler step in seconds

int64_t truncatedInt64(double v) noexcept {
    if (!(v == v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

} // namespace

int truncatedInt(double v) noexcept {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int readoutSpokes(double spokes) noexcept {
    const int n = truncatedInt(spokes);
    return n >= 2 ? n : 1;
}

double scaleX(double hz) noexcept {
    const double f = std::clamp(hz, 0.5, 500.0);
    return kAxisLeft + kAxisWidth * std::log(2.0 * f) / kLn1000;
}

CoastDown predictCoastDown(const Params& params, double omega, bool settleEarly) noexcept {
    const auto value = [&](uint32_t id) { return static_cast<double>(params.values[id]); };
    CoastDown out;
    out.marks.fill(-1.0);

    double w = std::fabs(omega);
    const double n = readoutSpokes(value(kSpokes));
    const auto rate = [n](double speed) { return speed * n / kTwoPi; };
    out.rate0 = rate(w);

    // The wheel model's own laws: effective inertia with the pedal crank, greased bearing
    // friction, air drag and the clutch's back-EMF braking of a motor without drive. For a
    // wheel turning forwards, as this one does until it stops, they are a constant, a square
    // and a linear term in the speed, so each step is w' = a w + b - d w^2. Taken this way the
    // next speed waits for three operations of the last one, not seven: the steps that reach
    // the four-minute mark are what a prediction costs.
    const double pedalGear = pedalGearOf(kGearTable[gearIndex(value(kRatio))]);
    const double inertia = effectiveInertia(value(kInertia), pedalGear);
    const double friction = greasedFriction(value(kFriction), value(kGrease));
    const double drag = value(kDrag);
    const double kv = value(kMotorKv);
    const double clutch = value(kClutch);
    const double motorR = value(kMotorR);
    const double perTorque = speedChange(1.0, inertia, kStep); // speed per unit of torque
    const double linear = motorTorque(0.0, 1.0, kv, clutch, motorR) * perTorque;
    const double a = 1.0 + linear;
    const double b = -bearingFriction(1.0, friction) * perTorque;
    const double d = airDrag(1.0, drag) * perTorque;
    const auto step = [a, b, d](double speed) { return (a * speed + b) - (d * speed) * speed; };

    // A wheel at rest has neither friction nor drag to take: it stops in the first step.
    if (w == 0.0) {
        out.stopTime = kStep;
        return out;
    }

    // With every law braking (none of them can drive the free wheel), the speed only falls,
    // and by no more per step than at the current speed: once the marks are taken, a wheel
    // that cannot reach 20 Hz (if that is still open) or a stop within the horizon at that
    // pace never will, and the rest of the horizon is skipped. The answer is the same.
    const bool braking = linear <= 0.0 && b <= 0.0 && d >= 0.0 && std::isfinite(a) &&
                         std::isfinite(b) && std::isfinite(d);
    const auto settled = [&](double t, double w) {
        const double fall = d * w * w - b - linear * w;
        if (!(w > 0.0) || !(fall >= 0.0)) return false;
        // Each step takes off at most fall, and its roundings (of a, a w, the sum and the
        // difference, each half an ulp of w at most) less than three ulps of w.
        const double steps = std::ceil((300.0 - t) / kStep) + 2.0;
        const double ulp = std::nextafter(w, INFINITY) - w;
        const double lowest = w - steps * (fall * 1.000001 + 3.0 * ulp);
        if (!(lowest > 0.0)) return false;
        return out.t20 >= 0.0 || !(out.rate0 > 20.0) || rate(lowest) > 20.0;
    };

    double t = 0.0;
    int next = 0;
    int sinceCheck = 0;
    while (t < 300.0) {
        w = step(w);
        t += kStep;
        if (out.t20 < 0.0 && out.rate0 > 20.0 && rate(w) <= 20.0) out.t20 = t;
        while (next < CoastDown::kMarkCount && t >= CoastDown::kMarks[next] - 1e-9)
            out.marks[next++] = rate(std::max(w, 0.0));
        if (w <= 0.0) {
            out.stopTime = t;
            break;
        }
        if (settleEarly && braking && next == CoastDown::kMarkCount && --sinceCheck < 0) {
            if (settled(t, w)) break;
            sinceCheck = 500;
        }
    }
    return out;
}

MarkPlaces placeMarks(const CoastDown& prediction) noexcept {
    MarkPlaces out;
    double lastLabelX = -1e9;
    for (int j = 0; j < CoastDown::kMarkCount; ++j) {
        if (!(prediction.marks[j] > 0.5)) continue;
        const double x = scaleX(prediction.marks[j]);
        // Labels never meet: each is 2 * kMarkLabelHalfWidth wide about its mark.
        const bool label = x - kAxisLeft > 96.0 && kAxisLeft + kAxisWidth - x > 96.0 &&
                           std::fabs(x - lastLabelX) > 2 * kMarkLabelHalfWidth;
        if (label) lastLabelX = x;
        out.index[out.count] = j;
        out.x[out.count] = x;
        out.labelled[out.count] = label;
        ++out.count;
    }
    return out;
}

void letGoText(const CoastDown& p, char* buffer, size_t size) noexcept {
    char first[32];
    char second[32];
    if (p.t20 > 0.0)
        formatC(first, sizeof first, "under 20 Hz in %.1f s", p.t20);
    else if (p.rate0 > 20.0)
        formatC(first, sizeof first, "over 20 Hz for 5 min");
    else
        formatC(first, sizeof first, "under 20 Hz");
    if (p.stopTime > 0.0)
        formatC(second, sizeof second, "stops in %.0f s", p.stopTime);
    else
        formatC(second, sizeof second, "turns past 5 min");
    formatC(buffer, size, "LET GO  %s  \xC2\xB7  %s", first, second);
}

TempoStatus tempoStatus(double rpm, double beatsPerBar, double tempoBpm,
                        double lockError) noexcept {
    const double wheelBpm = rpm * std::max(1.0, beatsPerBar);
    if (tempoBpm > 0.0 && tempoBpm * 0.995 < wheelBpm)
        return {"AT CAP", StatusColour::Hot2, wheelBpm};
    if (lockError < 1.5 && std::fabs(lockError) < 0.02)
        return {"IN STEP", StatusColour::Hot2, wheelBpm};
    if (lockError < 1.5) return {"PULLING", StatusColour::Hot, wheelBpm};
    return {"TEMPO", StatusColour::DimText, wheelBpm};
}

const char* cardKind(double cardGapMs) noexcept {
    if (cardGapMs < 1.2) return "comb";
    if (cardGapMs < 35.0) return "haas";
    return "flam";
}

void rhythmLine(const Params& params, double spokeHz, double angleRev, char* buffer,
                size_t size) noexcept {
    const double gap = spokeHz > 0.01 ? 1000.0 / spokeHz : 0.0;
    char gapText[24];
    if (gap >= 1000.0)
        formatC(gapText, sizeof gapText, "%.2f s", gap / 1000.0);
    else
        formatC(gapText, sizeof gapText, "%.1f ms", gap);
    char cardText[48] = "";
    if (params.values[kCards] >= 0.5) {
        const double cardGap = gap * params.values[kSpread];
        formatC(cardText, sizeof cardText, "   CARD %.1f ms %s", cardGap, cardKind(cardGap));
    }
    formatC(buffer, size, "%d/BAR   GAP %s   REVS %.1f%s", readoutSpokes(params.values[kSpokes]),
            gapText, angleRev, cardText);
}

uint64_t changeSignature(const Params& params, const GuiState& state) noexcept {
    uint64_t h = 0x14650FB0739D0383ull;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    for (uint32_t id = 0; id < kParamCount; ++id)
        mix(static_cast<uint64_t>(truncatedInt64(params.values[id] * 4096.0)));
    mix(static_cast<uint64_t>(static_cast<int64_t>(state.seqPos.load()) + 2));
    for (const auto& step : state.seqSteps) mix(step.load());
    mix(state.arpChordMask.load());
    return h;
}

} // namespace trovane
