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

// A load tells the host nothing: it knows that it loaded, and reads the values again itself.
// No rescan (a host may take the values it then finds for the user's edits and mark a session
// just opened as modified), no dirty mark, no flush, callback, process or restart request, and
// no value or gesture out of the flush and the blocks that follow; inactive or processing alike.
TEST_F(HostObject, ALoadedStateTellsTheHostNothing) {
    const std::string good = "trovane v1\n9 500\n21 3\n";
    const std::string bad = "trovane v2\n9 700\n";
    const std::vector<std::uint8_t> goodBytes(good.begin(), good.end());
    const std::vector<std::uint8_t> badBytes(bad.begin(), bad.end());
    const claphost::InputEvents none;

    for (const bool processing : {false, true}) {
        SCOPED_TRACE(processing ? "while processing" : "inactive");
        if (processing) {
            ASSERT_TRUE(plugin->activate(48000, 1, 256));
            plugin->process(64, none);
        }
        EXPECT_FALSE(plugin->stateLoad(badBytes));
        ASSERT_TRUE(plugin->stateLoad(goodBytes));
        EXPECT_EQ(plugin->paramsValue(9), 500.0);
        EXPECT_EQ(plugin->paramsValue(21), 3.0);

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
        EXPECT_TRUE(host.paramsRescans.empty());
        EXPECT_TRUE(host.paramsClears.empty());
        EXPECT_EQ(host.stateDirtyMarks, 0);
        EXPECT_EQ(host.paramsFlushRequests.load(), 0);
        EXPECT_EQ(host.callbackRequests, 0);
        EXPECT_EQ(host.processRequests, 0);
        EXPECT_EQ(host.restartRequests, 0);
        EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
    }

    Host bareHost;
    bareHost.offer.params = false;
    auto bare = another(bareHost);
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->stateLoad(goodBytes));
    EXPECT_EQ(bare->paramsValue(9), 500.0);
    EXPECT_EQ(bareHost.stateDirtyMarks, 0);
    EXPECT_EQ(bareHost.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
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
