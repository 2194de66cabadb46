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

} // namespace
} // namespace trovane
