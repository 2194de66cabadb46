#include "engine/wheel.h"
#include "engine/wheel_params.h"
#include "params/params.h"

#include <benchmark/benchmark.h>

namespace trovane {
namespace {

constexpr double kRate = 48000;
constexpr int kBlock = 512;
constexpr double kDrive = 12; // side-chain motor voltage

// The patch the plug-in starts with: the clutch open, the wheel coasting after a kick.
void defaultPatch(Params&) {}
// The same with the motor engaged: the wheel settles near 12 rad/s.
void motor(Params& params) {
    params.store(kClutch, 1);
}
void twoCards(Params& params) {
    motor(params);
    params.store(kCards, 1);
}
void spacing(Params& params) {
    motor(params);
    params.store(kSpacing, 1);
}
void imbalance(Params& params) {
    motor(params);
    params.store(kImbalance, 0.5);
}
void noWobble(Params& params) {
    motor(params);
    params.store(kWobble, 0);
}
void unevenWheel(Params& params) {
    motor(params);
    params.store(kSpacing, 1);
    params.store(kWobble, 1);
    params.store(kImbalance, 0.5);
}
// The plug-in benchmark's busy wheel: two cards on an uneven, fully wobbling, unbalanced
// wheel.
void busyWheel(Params& params) {
    twoCards(params);
    unevenWheel(params);
}
void everything(Params& params) {
    twoCards(params);
    unevenWheel(params);
    params.store(kPedal, 0.5);
    params.store(kBrakeFade, 0.5);
    params.store(kStiction, 0.5);
    params.store(kLoad, 0.2);
    params.store(kStrikePos, 0.3);
}

// tick at 48 kHz as the block processing drives it: one settings record per block, the
// tuning refreshed at every card A spoke hit.
template <void (*Patch)(Params&)> void tickThroughput(benchmark::State& state) {
    Params params;
    Patch(params);
    const WheelParams wp = makeWheelParams(params);

    Wheel wheel;
    wheel.setSampleRate(kRate);
    wheel.fillSpokeTables();
    wheel.clearMotion();
    wheel.clearCards();
    wheel.tuneCardAt(wp, wheel.tuningPitch(wp));
    // kick, and let the motor run it up to speed before measuring
    wheel.omega = 12;
    double l = 0, r = 0;
    for (int i = 0; i < 5 * 48000; ++i) wheel.tick(wp, kDrive, 0, l, r);

    double sink = 0;
    for (auto _ : state) {
        for (int j = 0; j < kBlock; ++j) {
            sink += wheel.tick(wp, kDrive, 0, l, r);
            sink += l + r;
            if (wheel.spokeEvent) {
                wheel.spokeEvent = false;
                wheel.refreshTuning(wp);
            }
        }
        benchmark::DoNotOptimize(sink);
    }
    const double samples = static_cast<double>(state.iterations()) * kBlock;
    state.SetItemsProcessed(static_cast<int64_t>(samples));
    state.counters["s/sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter(samples / kRate, benchmark::Counter::kIsRate);
    state.counters["omega"] = wheel.omega;
}

BENCHMARK(tickThroughput<defaultPatch>)->Name("tick/default_patch");
BENCHMARK(tickThroughput<motor>)->Name("tick/default_patch_motor");
BENCHMARK(tickThroughput<noWobble>)->Name("tick/motor_no_wobble");
BENCHMARK(tickThroughput<twoCards>)->Name("tick/two_cards");
BENCHMARK(tickThroughput<spacing>)->Name("tick/spacing");
BENCHMARK(tickThroughput<imbalance>)->Name("tick/imbalance");
BENCHMARK(tickThroughput<unevenWheel>)->Name("tick/spacing_wobble_imbalance");
BENCHMARK(tickThroughput<busyWheel>)->Name("tick/two_cards_uneven_wheel");
BENCHMARK(tickThroughput<everything>)->Name("tick/all_features");

} // namespace
} // namespace trovane
