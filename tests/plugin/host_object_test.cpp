// Ports, saved state and activation of the built library, driven as a host would.

#include "clap_host/host.h"
#include "default_state.h"
#include "loaded_plugin.h"
#include "params/param_table.h"
#include "test_support/validator_rates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace trovane {
namespace {

using claphost::Host;
using claphost::PluginInstance;
using claphost::PluginLibrary;

class HostObject : public ::testing::Test, protected testing::LoadedPlugin {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(load()); }
    std::unique_ptr<PluginInstance> another(Host& otherHost) {
        return lib.create(otherHost, "com.kelmoray.trovane");
    }
};

TEST_F(HostObject, AudioPortsAreTheSideChainInputAndTwoStereoOutputs) {
    EXPECT_EQ(plugin->audioPortsCount(true), 1u);
    EXPECT_EQ(plugin->audioPortsCount(false), 2u);

    struct Row {
        bool isInput;
        std::uint32_t index;
        clap_id id;
        const char* name;
        std::uint32_t flags;
    };
    const Row rows[] = {{true, 0, 0, "Drive+Brake CV", 0},
                        {false, 0, 0, "Striker", CLAP_AUDIO_PORT_IS_MAIN},
                        {false, 1, 1, "Tach+Gate CV", 0}};
    for (const Row& row : rows) {
        const auto info = plugin->audioPortsInfo(row.index, row.isInput);
        ASSERT_TRUE(info) << row.name;
        EXPECT_EQ(info->id, row.id);
        EXPECT_STREQ(info->name, row.name);
        EXPECT_EQ(info->flags, row.flags) << row.name; // no 64-bit support announced
        EXPECT_EQ(info->channel_count, 2u);
        ASSERT_NE(info->port_type, nullptr);
        EXPECT_STREQ(info->port_type, CLAP_PORT_STEREO);
        EXPECT_EQ(info->in_place_pair, CLAP_INVALID_ID);
    }

    const auto* ext = plugin->audioPorts();
    clap_audio_port_info untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    clap_audio_port_info info = untouched;
    EXPECT_FALSE(ext->get(plugin->clap(), 1, true, &info));
    EXPECT_FALSE(ext->get(plugin->clap(), 2, false, &info));
    EXPECT_EQ(std::memcmp(&info, &untouched, sizeof info), 0);
}

TEST_F(HostObject, NotePortsTakeAndSendBothDialectsPreferringClap) {
    EXPECT_EQ(plugin->notePortsCount(true), 1u);
    EXPECT_EQ(plugin->notePortsCount(false), 1u);
    for (const bool isInput : {true, false}) {
        const auto info = plugin->notePortsInfo(0, isInput);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->id, 0u);
        EXPECT_STREQ(info->name, isInput ? "Kick / Gear" : "Spokes");
        EXPECT_EQ(info->supported_dialects,
                  std::uint32_t{CLAP_NOTE_DIALECT_CLAP} | CLAP_NOTE_DIALECT_MIDI);
        EXPECT_EQ(info->preferred_dialect, std::uint32_t{CLAP_NOTE_DIALECT_CLAP});
        EXPECT_FALSE(plugin->notePortsInfo(1, isInput));
    }
}

TEST_F(HostObject, StateSavesTheDefaultTextAndRoundTripsThroughNarrowStreams) {
    const auto saved = plugin->stateSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::string(saved->begin(), saved->end()), kDefaultStateText);

    claphost::InputEvents in;
    in.paramValue(0, 9, 1234.56789).paramValue(0, 21, 3).paramValue(0, 53, 1.0 / 3);
    claphost::OutputEvents out;
    plugin->paramsFlush(in, out);

    const auto narrow = plugin->stateSave(100); // the stream takes 100 bytes per call
    ASSERT_TRUE(narrow);
    Host otherHost;
    auto other = another(otherHost);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->stateLoad(*narrow, 3));
    EXPECT_EQ(other->paramsValue(9), 1234.56789);
    EXPECT_EQ(other->paramsValue(21), 3.0);
    EXPECT_EQ(other->paramsValue(53), 1.0 / 3);

    // A stream that stops accepting bytes fails the save.
    claphost::MemoryOStream failing(64, 200);
    EXPECT_FALSE(plugin->state()->save(plugin->clap(), failing.clap()));
    const std::string bad = "trovane v2\n9 500\n";
    EXPECT_FALSE(other->stateLoad(std::vector<std::uint8_t>(bad.begin(), bad.end())));
    EXPECT_EQ(other->paramsValue(9), 1234.56789);
}

// A load that changes a value asks the host for a callback, and the callback asks for one rescan
// of the values. Nothing is asked inside the load (a host that restores values of its own right
// after loading would take what a rescan found then for the user's edits), nothing for a load
// that changes no value or fails, nothing of a host without the parameter extension; no dirty
// mark, no flush, process or restart request, and no value or gesture out of the flush and the
// blocks that follow; inactive or processing alike.
TEST_F(HostObject, ALoadThatChangesValuesAsksForOneRescanFromTheCallback) {
    auto bytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    const std::string good = "trovane v1\n9 500\n21 3\n";
    struct Step {
        const char* name;
        std::vector<std::uint8_t> state;
        bool loads;
        bool asks;
        double values[2]; // parameters 9 and 21 after the load
    };
    const Step steps[] = {
        {"a state it cannot read", bytes("trovane v2\n9 700\n"), false, false, {950, 0}},
        {"changed values", bytes(good), true, true, {500, 3}},
        {"the same values again", bytes(good), true, false, {500, 3}},
        {"nothing but the header", bytes("trovane v1\n"), true, false, {500, 3}},
        {"only the steps and chords",
         bytes("trovane v1\nseq 1 2 3\narp 5\n"),
         true,
         false,
         {500, 3}},
        {"values it clamps to those it has",
         bytes("trovane v1\n9 500.0\n21 2.9\n"),
         true,
         false,
         {500, 3}},
        {"a state it cannot read after all", bytes("trovane\n9 700\n"), false, false, {500, 3}},
        {"back to the defaults", bytes(kDefaultStateText), true, true, {950, 0}},
    };
    const claphost::InputEvents none;

    for (const bool processing : {false, true}) {
        SCOPED_TRACE(processing ? "while processing" : "inactive");
        if (processing) {
            ASSERT_TRUE(plugin->activate(48000, 1, 256));
            plugin->process(64, none);
        }
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const int requestsBefore = host.callbackRequests;
            EXPECT_EQ(plugin->stateLoad(step.state), step.loads);
            EXPECT_EQ(plugin->paramsValue(9), step.values[0]);
            EXPECT_EQ(plugin->paramsValue(21), step.values[1]);
            EXPECT_EQ(host.callbackRequests, requestsBefore + (step.asks ? 1 : 0));
            EXPECT_TRUE(host.paramsRescans.empty());
            EXPECT_EQ(host.runMainThreadCallback(), step.asks);
            EXPECT_EQ(host.paramsRescans,
                      step.asks ? std::vector<clap_param_rescan_flags>{CLAP_PARAM_RESCAN_VALUES}
                                : std::vector<clap_param_rescan_flags>{});
            EXPECT_FALSE(host.runMainThreadCallback());
            host.paramsRescans.clear();
        }
        // A callback that runs for another reason asks for nothing.
        plugin->clap()->on_main_thread(plugin->clap());
        EXPECT_TRUE(host.paramsRescans.empty());

        claphost::OutputEvents out;
        plugin->paramsFlush(none, out);
        EXPECT_EQ(out.size(), 0u);
        if (processing) {
            for (int block = 0; block < 8; ++block) {
                plugin->process(64, none);
                EXPECT_TRUE(plugin->output().paramValues().empty());
                EXPECT_TRUE(plugin->output().gestures().empty());
            }
            plugin->stopProcessing();
            plugin->deactivate();
        }
        EXPECT_TRUE(host.paramsClears.empty());
        EXPECT_EQ(host.stateDirtyMarks, 0);
        EXPECT_EQ(host.paramsFlushRequests.load(), 0);
        EXPECT_EQ(host.processRequests, 0);
        EXPECT_EQ(host.restartRequests, 0);
        EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
    }

    // Loads before the host runs the callback ask for one rescan.
    ASSERT_TRUE(plugin->stateLoad(bytes(good)));
    ASSERT_TRUE(plugin->stateLoad(bytes(kDefaultStateText)));
    EXPECT_TRUE(host.runMainThreadCallback());
    EXPECT_EQ(host.paramsRescans, std::vector<clap_param_rescan_flags>{CLAP_PARAM_RESCAN_VALUES});

    Host bareHost;
    bareHost.offer.params = false;
    auto bare = another(bareHost);
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->stateLoad(bytes(good)));
    EXPECT_EQ(bare->paramsValue(9), 500.0);
    EXPECT_EQ(bareHost.callbackRequests, 0);
    EXPECT_FALSE(bareHost.runMainThreadCallback());
    EXPECT_EQ(bareHost.stateDirtyMarks, 0);
    EXPECT_EQ(bareHost.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
}

// What a conformance tool checks of the saved state: random values set through process events
// or a flush, saved, and loaded into a fresh instance through streams that move all, 17 or 1
// byte a call. Once the host has run the callback the load asked for, the fresh instance holds
// the saved values, has asked for a rescan of them, and saves the same bytes.
TEST_F(HostObject, AStateReloadedInAFreshInstanceHoldsItsValuesAndAsksForARescan) {
    std::mt19937 rng(1214);
    for (const bool byProcess : {true, false})
        for (const std::uint64_t perCall :
             {claphost::kNoLimit, std::uint64_t{17}, std::uint64_t{1}}) {
            SCOPED_TRACE(::testing::Message() << (byProcess ? "set by process" : "set by a flush")
                                              << ", " << perCall << " bytes a call");
            claphost::InputEvents in;
            for (std::uint32_t i = 0; i < plugin->paramsCount(); ++i) {
                const auto info = plugin->paramsInfo(i);
                ASSERT_TRUE(info);
                std::uniform_real_distribution<double> pick(info->min_value, info->max_value);
                double value = pick(rng);
                if (info->flags & CLAP_PARAM_IS_STEPPED) value = std::round(value);
                in.paramValue(0, info->id, value);
            }
            if (byProcess) {
                ASSERT_TRUE(plugin->activate(48000, 1, 256));
                plugin->process(64, in);
                plugin->stopProcessing();
                plugin->deactivate();
            } else {
                claphost::OutputEvents out;
                plugin->paramsFlush(in, out);
            }
            const auto saved = plugin->stateSave(perCall);
            ASSERT_TRUE(saved);

            Host freshHost;
            auto fresh = another(freshHost);
            ASSERT_NE(fresh, nullptr);
            bool differs = false;
            for (std::uint32_t i = 0; i < plugin->paramsCount(); ++i) {
                const clap_id id = plugin->paramsInfo(i)->id;
                differs = differs || fresh->paramsValue(id) != plugin->paramsValue(id);
            }
            ASSERT_TRUE(differs);
            ASSERT_TRUE(fresh->stateLoad(*saved, perCall));
            EXPECT_TRUE(freshHost.paramsRescans.empty());
            EXPECT_TRUE(freshHost.runMainThreadCallback());
            for (std::uint32_t i = 0; i < plugin->paramsCount(); ++i) {
                const clap_id id = plugin->paramsInfo(i)->id;
                EXPECT_EQ(fresh->paramsValue(id), plugin->paramsValue(id)) << "parameter " << id;
            }
            EXPECT_EQ(freshHost.paramsRescans,
                      std::vector<clap_param_rescan_flags>{CLAP_PARAM_RESCAN_VALUES});
            EXPECT_EQ(fresh->stateSave(perCall), saved);
            EXPECT_EQ(freshHost.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
            EXPECT_EQ(freshHost.logged(CLAP_LOG_PLUGIN_MISBEHAVING), 0);
        }
}

// Runs a kick through an activation: the striker's left channel, and the tachometer and gate
// channels, which follow the wheel's motion alone.
struct Render {
    std::vector<float> striker;
    std::vector<float> tachAndGate;
};

Render kickRender(PluginInstance& p, double rate) {
    EXPECT_TRUE(p.activate(rate, 1, 256));
    Render r;
    for (int block = 0; block < 40; ++block) {
        claphost::InputEvents in;
        if (block == 0) in.noteOn(0, 60, 0.9);
        p.process(256, in);
        const float* left = p.outputs().channel(0, 0);
        r.striker.insert(r.striker.end(), left, left + 256);
        for (std::uint32_t ch = 0; ch < 2; ++ch) {
            const float* cv = p.outputs().channel(1, ch);
            r.tachAndGate.insert(r.tachAndGate.end(), cv, cv + 256);
        }
    }
    p.stopProcessing();
    p.deactivate();
    return r;
}

TEST_F(HostObject, EveryActivationStartsFromTheSameTablesAndAStillWheel) {
    const Render first = kickRender(*plugin, 48000);
    int gates = 0;
    for (std::size_t i = 256; i < first.tachAndGate.size(); i += 512)
        for (std::size_t j = i; j < i + 256; ++j) gates += first.tachAndGate[j] > 0 ? 1 : 0;
    EXPECT_GT(gates, 0) << "the kick passed no spoke";

    // A second activation stops the wheel and redraws the same per-spoke tables: the wheel
    // moves exactly as before (the cards keep their tuning memory, so only the motion is
    // compared). A second instance sounds exactly like the first.
    const Render again = kickRender(*plugin, 48000);
    EXPECT_EQ(again.tachAndGate, first.tachAndGate);
    Host otherHost;
    auto other = another(otherHost);
    ASSERT_NE(other, nullptr);
    const Render fresh = kickRender(*other, 48000);
    EXPECT_EQ(fresh.striker, first.striker);
    EXPECT_EQ(fresh.tachAndGate, first.tachAndGate);
}

// Activates at the rate, plays a few blocks with notes, deactivates. The wheel turns (the
// tachometer and gate port moves) and every output sample is finite.
void playAt(PluginInstance& p, double rate) {
    SCOPED_TRACE(::testing::Message() << "at " << rate << " Hz");
    ASSERT_TRUE(p.activate(rate, 1, 256));
    bool finite = true;
    float cvPeak = 0;
    for (int block = 0; block < 6; ++block) {
        claphost::InputEvents in;
        if (block == 0) in.noteOn(0, 60, 0.9);
        if (block == 1) in.noteOn(17, 64, 0.7);
        if (block == 3) in.noteOff(5, 60).noteOff(200, 64);
        p.process(256, in);
        for (std::uint32_t port = 0; port < 2; ++port) {
            for (std::uint32_t ch = 0; ch < 2; ++ch) {
                const float* out = p.outputs().channel(port, ch);
                for (int j = 0; j < 256; ++j) {
                    finite = finite && std::isfinite(out[j]);
                    if (port == 1) cvPeak = std::max(cvPeak, std::abs(out[j]));
                }
            }
        }
    }
    p.stopProcessing();
    p.deactivate();
    EXPECT_TRUE(finite);
    EXPECT_GT(cvPeak, 0.0f) << "the wheel did not turn";
}

// In turn on one instance, as the validators do; refused rates change nothing. Chords off: a
// chord window still open from the last activation would take the kicks of the next.
TEST_F(HostObject, PlaysAtEveryRateOfBothValidatorsAndRefusesRatesBelowTheLowest) {
    claphost::InputEvents chordsOff;
    chordsOff.paramValue(0, kChord, 0);
    claphost::OutputEvents out;
    plugin->paramsFlush(chordsOff, out);
    for (double rate : testing::kClapValidatorRates) ASSERT_NO_FATAL_FAILURE(playAt(*plugin, rate));
    for (double rate : testing::kVst3ValidatorRates) ASSERT_NO_FATAL_FAILURE(playAt(*plugin, rate));
    ASSERT_NO_FATAL_FAILURE(playAt(*plugin, testing::kLowestRate));
    ASSERT_NO_FATAL_FAILURE(playAt(*plugin, testing::kHighestRate));
    for (double rate : testing::kRefusedRates) EXPECT_FALSE(plugin->activate(rate, 1, 256)) << rate;
    ASSERT_NO_FATAL_FAILURE(playAt(*plugin, 48000));
}

} // namespace
} // namespace trovane
