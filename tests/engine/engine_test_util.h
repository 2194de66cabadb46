#pragma once

#include "engine/wheel.h"
#include "support/two_pi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace trovane::test {

using ::trovane::kTwoPi;

// A wheel as activation leaves it: rate set, spoke tables drawn, at rest, cards tuned.
inline Wheel readyWheel(const WheelParams& params, double fs = 48000) {
    Wheel wheel;
    wheel.setSampleRate(fs);
    wheel.fillSpokeTables();
    wheel.clearMotion();
    wheel.clearCards();
    wheel.tuneCardAt(params, wheel.tuningPitch(params));
    return wheel;
}

// The wheel the engine tests run on unless they say otherwise: the default patch with a
// light wheel (inertia 0.12, pedal gear 3, bearing friction 0.004), 24 spokes, and card B
// level with card A (no spread, no card variation).
inline WheelParams testParams() {
    WheelParams p;
    p.inertia = 0.12;
    p.pedalGear = 3;
    p.friction = 0.004;
    p.spokes = 24;
    p.spread = 0;
    p.cardVar = 0;
    return p;
}

// No motor, crank, lock, governor, losses, wobble or imbalance: the wheel keeps its speed.
inline WheelParams freeParams() {
    WheelParams p = testParams();
    p.clutch = 0;
    p.pedal = 0;
    p.friction = 0;
    p.drag = 0;
    p.wobble = 0;
    p.imbalance = 0;
    return p;
}

struct Sample {
    double left = 0;
    double right = 0;
    double tach = 0;
};

inline Sample step(Wheel& wheel, const WheelParams& params, double drive = 0, double brake = 0) {
    Sample s;
    s.tach = wheel.tick(params, drive, brake, s.left, s.right);
    return s;
}

// Ticks n samples and counts card A strikes (the spoke event, cleared as the block
// processing does). Each strike is shown to seen(before, after, count) with the wheel's
// position in spokes before and after its sample; a fatal failure there ends the ticking.
template <typename Seen>
int forEachStrike(Wheel& wheel, const WheelParams& params, int n, Seen&& seen) {
    int strikes = 0;
    for (int i = 0; i < n; ++i) {
        const double before = wheel.angleRev * params.spokes;
        step(wheel, params);
        if (!wheel.spokeEvent) continue;
        wheel.spokeEvent = false;
        ++strikes;
        seen(before, wheel.angleRev * params.spokes, strikes);
        if (::testing::Test::HasFatalFailure()) break;
    }
    return strikes;
}

inline int countStrikes(Wheel& wheel, const WheelParams& params, int n) {
    return forEachStrike(wheel, params, n, [](double, double, int) {});
}

} // namespace trovane::test
