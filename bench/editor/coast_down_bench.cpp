// The editor's coast-down prediction from a speed it has not seen, as while the wheel is
// pedalled: with the default parameters the free wheel turns past the last mark, so every
// prediction integrates to it.

#include <benchmark/benchmark.h>

#include "editor/panel_readouts.h"
#include "params/params.h"

namespace {

using namespace trovane;

void BM_CoastDownPrediction(benchmark::State& bench) {
    Params params;
    int frame = 0;
    for (auto _ : bench) {
        const double omega = 10.5 + 0.002 * (frame++ % 7);
        const CoastDown prediction = predictCoastDown(params, omega);
        benchmark::DoNotOptimize(prediction);
    }
    bench.SetLabel("defaults, from about 10.5 rad/s");
}
BENCHMARK(BM_CoastDownPrediction)->Unit(benchmark::kMicrosecond);

} // namespace
