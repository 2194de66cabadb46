#include "editor/panel_readouts.h"
#include "engine/wheel.h"
#include "engine/wheel_params.h"
#include "params/params.h"
#include "support/two_pi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace trovane {
namespace {

// When the engine's own wheel, let go at omega with no drive, pedal or brake, comes to rest;
// -1 when it still turns after the horizon.
double engineStopTime(const Params& params, double omega, double fs, double horizon) {
    const WheelParams wp = makeWheelParams(params);
    Wheel wheel;
    wheel.setSampleRate(fs);
    wheel.fillSpokeTables();
    wheel.clearMotion();
    wheel.clearCards();
    wheel.tuneCardAt(wp, wheel.tuningPitch(wp));
    wheel.omega = omega;
    const auto samples = static_cast<long>(horizon * fs);
    double l = 0, r = 0;
    for (long i = 1; i <= samples; ++i) {
        wheel.tick(wp, 0, 0, l, r);
        if (wheel.omega == 0) return i / fs;
    }
    return -1;
}

// The editor's coast-down predictor and the engine run the same laws: the predicted stop lies
// where the engine's wheel stops (here at 8 kHz), up to the predictor's coarser 10 ms steps.
TEST(CoastDownPredictor, StopsWhereTheEngineStops) {
    struct Case {
        const char* name;
        double omega;
        double friction, drag, grease, clutch, inertia, ratio;
    };
    const Case cases[] = {
        {"friction alone", 10, 0.05, 0, 0, 0, 0.05, 1},
        {"friction and drag", 60, 0.03, 0.002, 0, 0, 0.1, 5},
        {"greased, low gear", 8, 0.05, 0.0005, 1, 0, 0.02, 1},
        {"clutch engaged", 50, 0.03, 0.0002, 0, 1, 0.35, 3},
        {"half clutch, high gear", 80, 0.02, 0.001, 0.5, 0.5, 0.2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params params;
        params.store(kFriction, c.friction);
        params.store(kDrag, c.drag);
        params.store(kGrease, c.grease);
        params.store(kClutch, c.clutch);
        params.store(kInertia, c.inertia);
        params.store(kRatio, c.ratio);
        const CoastDown predicted = predictCoastDown(params, c.omega);
        ASSERT_GT(predicted.stopTime, 0.5);
        const double engine = engineStopTime(params, c.omega, 8000, 300);
        ASSERT_GT(engine, 0.0);
        EXPECT_NEAR(predicted.stopTime, engine, 0.05 + 0.005 * engine);
    }
}

// Stopping once the answer is settled gives exactly what integrating the whole horizon gives:
// wheels that stop just before or just after the horizon, cross 20 Hz late or never, or have
// no braking at all.
TEST(CoastDownPredictor, SettlingEarlyGivesTheWholeHorizonsAnswer) {
    struct Case {
        const char* name;
        double omega;
        double friction, drag, grease, clutch, inertia;
    };
    const Case cases[] = {
        {"defaults, under 20 Hz", 10.5, -1, -1, -1, -1, -1},
        {"defaults, crossing 20 Hz", 20, -1, -1, -1, -1, -1},
        {"defaults, over 20 Hz", 40, -1, -1, -1, -1, -1},
        {"defaults, backwards, crossing 20 Hz late", -33, -1, -1, -1, -1, -1},
        {"no braking", 30, 0, 0, 0, 0, 0.35},
        {"friction alone, stops late", 3, 0.00172, 0, 0, 0, 0.1},
        {"friction alone, stops at the horizon's last step", 3, 0.001676, 0, 0, 0, 0.1},
        {"friction alone, turns just past the horizon", 3, 0.00165, 0, 0, 0, 0.1},
        {"friction and drag, stops late", 3, 0.0017, 0.00001, 0, 0, 0.1},
        {"drag alone, slow", 200, 0, 0.00002, 0, 0, 2},
        {"clutch alone", 80, 0, 0, 0, 0.02, 2},
        {"light wheel, hard braking", 150, 0.05, 0.002, 0, 1, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params params;
        const auto set = [&params](uint32_t id, double v) {
            if (v >= 0) params.store(id, v);
        };
        set(kFriction, c.friction);
        set(kDrag, c.drag);
        set(kGrease, c.grease);
        set(kClutch, c.clutch);
        set(kInertia, c.inertia);
        const CoastDown settled = predictCoastDown(params, c.omega);
        const CoastDown whole = predictCoastDown(params, c.omega, false);
        EXPECT_EQ(settled.rate0, whole.rate0);
        EXPECT_EQ(settled.t20, whole.t20);
        EXPECT_EQ(settled.stopTime, whole.stopTime);
        for (int j = 0; j < CoastDown::kMarkCount; ++j) EXPECT_EQ(settled.marks[j], whole.marks[j]);
    }
}

} // namespace
} // namespace trovane
