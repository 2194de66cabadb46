// Ten seconds of audio at 48 kHz through the built plug-in's process, in blocks of 256, as a
// real-time factor (seconds of audio per second of computing).

#include "clap_host/host.h"
#include "params/param_table.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace trovane {
namespace {

constexpr double kRate = 48000;
constexpr uint32_t kBlock = 256;
constexpr uint32_t kBlocks = 10 * 48000 / kBlock;

struct Patch {
    std::vector<std::pair<ParamId, double>> values;
    float driveVolts = 0;
    bool kicks = false;
};

// Every block's events: a key every quarter second (kick and release) and a parameter sweep.
std::vector<claphost::InputEvents> eventsFor(const Patch& patch) {
    std::vector<claphost::InputEvents> blocks(kBlocks);
    if (!patch.kicks) return blocks;
    for (uint32_t b = 0; b < kBlocks; ++b) {
        const uint32_t start = b * kBlock;
        for (uint32_t j = 0; j < kBlock; ++j) {
            const uint32_t sample = start + j;
            if (sample % 12000 == 0) blocks[b].noteOn(j, int16_t(48 + sample / 12000 % 12), 0.8);
            if (sample % 12000 == 2400) blocks[b].noteOff(j, int16_t(48 + sample / 12000 % 12));
        }
        if (b % 16 == 0) blocks[b].paramValue(0, kBrake, (b % 64) / 640.0);
    }
    return blocks;
}

void processTenSeconds(benchmark::State& state, const Patch& patch) {
    auto library = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    if (!library) {
        state.SkipWithError(library.error().c_str());
        return;
    }
    claphost::Host host;
    auto plugin = library.create(host, library.descriptor(0)->id);
    claphost::InputEvents setup;
    for (const auto& [id, value] : patch.values) setup.paramValue(0, id, value);
    claphost::OutputEvents ignored;
    plugin->paramsFlush(setup, ignored);
    plugin->activate(kRate, 1, kBlock);
    plugin->inputs().fill(0, 0, patch.driveVolts);
    const std::vector<claphost::InputEvents> blocks = eventsFor(patch);

    for (auto _ : state) {
        state.PauseTiming();
        plugin->reset();
        state.ResumeTiming();
        for (const auto& in : blocks) plugin->process(kBlock, in);
        benchmark::DoNotOptimize(plugin->outputs().channel(0, 0)[kBlock - 1]);
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(10.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    plugin.reset();
}

// The patch a new instance starts with, left alone: the wheel stands still.
void BM_ProcessIdle(benchmark::State& state) {
    processTenSeconds(state, {});
}

// Kicks, the motor turning the wheel, the sequencer tuning the card at every step, the note
// output per spoke, and two cards.
void BM_ProcessBusy(benchmark::State& state) {
    processTenSeconds(
        state, {{{kClutch, 1}, {kNotes, 2}, {kVoice, 2}, {kMidiOut, 2}, {kCards, 1}, {kSpokes, 24}},
                9.0f,
                true});
}

// The same on an uneven wheel: spokes unevenly spaced, full wobble and an imbalance.
void BM_ProcessBusyUnevenWheel(benchmark::State& state) {
    processTenSeconds(state, {{{kClutch, 1},
                               {kNotes, 2},
                               {kVoice, 2},
                               {kMidiOut, 2},
                               {kCards, 1},
                               {kSpokes, 24},
                               {kSpacing, 1},
                               {kWobble, 1},
                               {kImbalance, 0.5}},
                              9.0f,
                              true});
}

BENCHMARK(BM_ProcessIdle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessBusy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessBusyUnevenWheel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace trovane
