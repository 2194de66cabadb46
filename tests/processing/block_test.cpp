// The host's side of a block: output layouts the plug-in must refuse, empty blocks, and events
// acting at their own sample.

#include "rig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <utility>

namespace trovane::processing {
namespace {

using claphost::InputEvents;

struct BadOutputs {
    const char* name;
    std::function<void(claphost::PluginInstance&)> spoil;
};

class BlockWithoutUsableOutput : public ::testing::TestWithParam<BadOutputs> {};

// The event of a refused block is never read: the wheel stays at rest afterwards.
TEST_P(BlockWithoutUsableOutput, ReadsNoEventAndMovesNothing) {
    Rig rig;
    GetParam().spoil(*rig.plugin);
    InputEvents in;
    in.noteOn(0, 60, 1.0);
    EXPECT_EQ(rig.plugin->process(64, in), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(rig.state().playing.heldCount, 0);
    EXPECT_EQ(rig.state().wheel.omega, 0.0);
    EXPECT_EQ(rig.state().guiState.omega, 0.0);

    rig.plugin->setAudioPorts({2}, {2, 2});
    const Recording& r = rig.run(256);
    for (float v : r.tach) EXPECT_EQ(v, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlockWithoutUsableOutput,
                         ::testing::Values(BadOutputs{"NoOutputPort",
                                                      [](auto& p) { p.setAudioPorts({2}, {}); }},
                                           BadOutputs{"MonoMain",
                                                      [](auto& p) {
                                                          p.setAudioPorts({2}, {1, 2});
                                                      }},
                                           BadOutputs{"NoChannelList",
                                                      [](auto& p) {
                                                          p.setAudioPorts({2}, {2, 2});
                                                          p.outputs().removeChannelList(0);
                                                      }},
                                           BadOutputs{"RightChannelMissing",
                                                      [](auto& p) {
                                                          p.setAudioPorts({2}, {2, 2});
                                                          p.outputs().removeChannel(0, 1);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Block, WithoutCvPortOrSideChainStillPlays) {
    Rig rig(frictionless());
    rig.plugin->setAudioPorts({}, {2});
    rig.noteOn(0, 60, 1.0);
    rig.run(48000);
    EXPECT_NEAR(rig.state().wheel.omega, 4.0, 1e-9); // the default Kick
    float peak = 0;
    for (float v : rig.recording.left) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.01f);
}

// Bit c when samples from..to of the channel hold one value.
uint64_t constantBit(const std::vector<float>& x, size_t from, size_t to, uint32_t c) {
    for (size_t i = from + 1; i < to; ++i)
        if (x[i] != x[from]) return 0;
    return uint64_t{1} << c;
}

// Blocks of channels constant on their own (bit 0 left or tachometer, bit 1 right or gate).
struct MaskPair {
    uint64_t main, cv;
    auto operator<=>(const MaskPair&) const = default;
};
constexpr MaskPair kMaskPairs[] = {
    {0b01, 0b10}, // card B alone sounds, on the right; the tachometer moves, the gate is shut
    {0b10, 0b11}, // card A rings on alone, on the left, over a stopped wheel
    {0b00, 0b11}, // both cards ring over a stopped wheel
    {0b11, 0b10}, // the wheel turns before any strike
};

// Each output channel is marked constant on its own, in every block, whatever its port's other
// channel or the other port holds (masks left set from before must not stand). Two cards half a
// spoke apart on a light wheel: card B, struck first, sounds on the right before card A does on
// the left; braked to a stop, the cards ring on over a still tachometer and gate.
TEST(Block, EachOutputChannelIsMarkedConstantOnItsOwn) {
    Rig rig({{kCards, 1}, {kSpread, 0.5}, {kWobble, 0}, {kSpokes, 4}, {kInertia, 0.05}}, 48000,
            256);
    rig.noteOn(0, 60, 1.0);
    rig.set(36000, kBrake, 1);
    rig.set(36000, kBrakeLever, 1);
    const Recording& r = rig.recording;
    auto& outputs = rig.plugin->outputs();
    outputs.setConstantMask(0, ~uint64_t{0});
    outputs.setConstantMask(1, ~uint64_t{0});
    std::set<MaskPair> seen;
    int64_t from = 0;
    rig.run(96000, [&](int64_t to) {
        const auto a = static_cast<size_t>(from), b = static_cast<size_t>(to);
        const MaskPair expected = {constantBit(r.left, a, b, 0) | constantBit(r.right, a, b, 1),
                                   constantBit(r.tach, a, b, 0) | constantBit(r.gate, a, b, 1)};
        EXPECT_EQ(outputs.constantMask(0), expected.main) << "samples " << from << " to " << to;
        EXPECT_EQ(outputs.constantMask(1), expected.cv) << "samples " << from << " to " << to;
        seen.insert(expected);
        outputs.setConstantMask(0, ~uint64_t{0});
        outputs.setConstantMask(1, ~uint64_t{0});
        from = to;
    });
    for (const MaskPair& pair : kMaskPairs)
        EXPECT_TRUE(seen.count(pair)) << "main " << pair.main << ", CV " << pair.cv;
}

// A host that marks the side-chain's silent channel constant still has the other channel act,
// exactly as without the mark: the drive on the left, the brake on the right.
TEST(Block, AConstantSideChainChannelLeavesTheOtherActing) {
    const auto tachometer = [](uint32_t channel, float volts, uint64_t mask) {
        Rig rig(frictionless({{kClutch, 1}}));
        rig.noteOn(0, 60, 1.0);
        if (volts != 0) rig.sideChain(0, channel, volts);
        rig.plugin->inputs().setConstantMask(0, mask);
        return rig.run(24000).tach;
    };
    const std::vector<float> free = tachometer(0, 0, 0);
    for (const auto& [channel, volts] : {std::pair{0u, 3.0f}, std::pair{1u, 0.5f}}) {
        SCOPED_TRACE(channel == 0 ? "drive" : "brake");
        const std::vector<float> unmarked = tachometer(channel, volts, 0);
        EXPECT_NE(unmarked, free);
        EXPECT_EQ(tachometer(channel, volts, uint64_t{1} << (1 - channel)), unmarked);
    }
}

TEST(Block, OfZeroFramesHandlesNoEventAndPublishesTheSameState) {
    Rig rig(frictionless());
    rig.noteOn(0, 60, 0.5);
    rig.run(4800);
    const double omega = rig.state().guiState.omega;
    const double angle = rig.state().guiState.angleRev;

    InputEvents in;
    in.noteOn(0, 64, 1.0).paramValue(0, kBrake, 1.0);
    EXPECT_EQ(rig.plugin->process(0, in), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(rig.state().playing.heldCount, 1);
    EXPECT_EQ(rig.state().params.values[kBrake], 0.0);
    EXPECT_EQ(rig.state().guiState.omega, omega);
    EXPECT_EQ(rig.state().guiState.angleRev, angle);
}

TEST(Block, EventsActAtTheirOwnSample) {
    for (uint32_t at : {0u, 1u, 37u, 63u}) {
        Rig rig(frictionless());
        InputEvents in;
        in.noteOn(at, 60, 1.0);
        rig.plugin->process(64, in);
        const float* tach = rig.plugin->outputs().channel(1, 0);
        for (uint32_t j = 0; j < 64; ++j) {
            if (j < at) {
                EXPECT_EQ(tach[j], 0.0f) << "sample " << j << ", note at " << at;
            } else {
                EXPECT_FLOAT_EQ(tach[j], 4.0f) << "sample " << j << ", note at " << at;
            }
        }
    }
}

TEST(Block, ParameterEventActsAtItsSampleOnPerSampleSettings) {
    // The Brake parameter is read at every sample: the deceleration starts at the event.
    Rig rig(frictionless());
    rig.noteOn(0, 60, 1.0);
    rig.run(64);
    InputEvents in;
    in.paramValue(32, kBrake, 1.0);
    rig.plugin->process(64, in);
    const float* tach = rig.plugin->outputs().channel(1, 0);
    for (uint32_t j = 1; j < 32; ++j) EXPECT_EQ(tach[j], tach[0]);
    for (uint32_t j = 33; j < 64; ++j) EXPECT_LT(tach[j], tach[j - 1]);
}

TEST(Block, EventsAtOrBeyondTheFrameCountAreNeverHandled) {
    Rig rig(frictionless());
    InputEvents in;
    in.noteOn(64, 60, 1.0).noteOn(1000, 62, 1.0);
    rig.plugin->process(64, in);
    rig.run(256);
    EXPECT_EQ(rig.state().playing.heldCount, 0);
    EXPECT_EQ(rig.state().wheel.omega, 0.0);
}

TEST(Block, EventsOfOtherSpacesAndShortRecordsAreIgnored) {
    Rig rig(frictionless());
    clap_event_note note{};
    note.header = {sizeof(clap_event_note), 0, 7, CLAP_EVENT_NOTE_ON, 0};
    note.key = 60;
    note.velocity = 1;
    clap_event_note shortNote = note;
    shortNote.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    shortNote.header.size = sizeof(clap_event_header);
    InputEvents in;
    in.raw(note.header).raw(shortNote.header);
    rig.plugin->process(64, in);
    EXPECT_EQ(rig.state().playing.heldCount, 0);
    EXPECT_EQ(rig.state().wheel.omega, 0.0);
}

TEST(Block, NanOrHugeSideChainCountsAsZeroAndBrakeSumsClamp) {
    // Motor engaged, drive of 2e6 or NaN: nothing moves; a brake voltage of -5 gives no brake.
    Rig rig(frictionless({{kClutch, 1}}));
    for (float drive : {2e6f, std::nanf(""), -1e7f}) {
        rig.plugin->inputs().fill(0, 0, drive);
        rig.run(480);
        EXPECT_EQ(rig.state().wheel.omega, 0.0) << drive;
    }
    rig.plugin->inputs().fill(0, 0, 0.0f);
    rig.state().wheel.omega = 5.0;
    rig.set(rig.position, kClutch, 0.0);
    rig.plugin->inputs().fill(0, 1, -5.0f);
    rig.run(480);
    EXPECT_EQ(rig.state().wheel.omega, 5.0);
}

TEST(Block, OutputsAreSanitised) {
    // States only reachable from inside: a ring far beyond full scale, then a NaN wheel.
    Rig rig;
    rig.state().wheel.card[0].im[0] = 100;
    rig.run(1);
    EXPECT_EQ(rig.recording.left[0], 4.0f);
    EXPECT_EQ(rig.recording.right[0], 4.0f);
    rig.state().wheel.omega = std::nan("");
    rig.run(64);
    for (size_t j = 1; j < 65; ++j) {
        EXPECT_EQ(rig.recording.tach[j], 0.0f);
        EXPECT_FALSE(std::isnan(rig.recording.left[j]));
        EXPECT_FALSE(std::isnan(rig.recording.right[j]));
    }
}

TEST(Block, PublishesTheWheelForTheEditor) {
    Rig rig(frictionless({{kSpokes, 12}}));
    rig.noteOn(0, 60, 1.0);
    rig.run(48000);
    const GuiState& gui = rig.state().guiState;
    EXPECT_EQ(gui.omega, rig.state().wheel.omega);
    EXPECT_EQ(gui.angleRev, rig.state().wheel.angleRev);
    EXPECT_NEAR(gui.spokeHz, 12 * 4.0 / (2 * std::numbers::pi), 1e-9);
    EXPECT_NEAR(gui.tachVolts, 4.0, 1e-9);
    EXPECT_GT(gui.flash, 0.0);
    EXPECT_LT(gui.flash, 1.0);
}

TEST(Block, HandSpinIsTakenOnceAndSyncRestartsTheAngle) {
    Rig rig(frictionless());
    rig.state().guiState.kickImpulse = 3.0;
    rig.run(64);
    EXPECT_EQ(rig.state().guiState.kickImpulse.load(), 0.0);
    EXPECT_NEAR(rig.state().wheel.omega, 3.0, 1e-12);
    rig.run(64);
    EXPECT_NEAR(rig.state().wheel.omega, 3.0, 1e-12);

    rig.run(4800);
    rig.set(rig.position, kSync, 1);
    rig.run(1); // the edge is seen at the next block start
    rig.run(64);
    const double oneBlock = 3.0 / (2 * std::numbers::pi) * 64 / 48000;
    EXPECT_NEAR(rig.state().wheel.angleRev, oneBlock, 1e-9);
    rig.run(64); // Sync still on: no second restart
    EXPECT_NEAR(rig.state().wheel.angleRev, 2 * oneBlock, 1e-9);
}

TEST(Block, GearChangeStartsAShiftOnlyAfterTheFirstBlock) {
    // Reset and a new activation keep the remembered gear: a change across them still shifts.
    const std::pair<const char*, std::function<void(claphost::PluginInstance&)>> between[] = {
        {"nothing", [](auto&) {}},
        {"reset", [](auto& p) { p.reset(); }},
        {"reactivation", [](auto& p) {
             p.stopProcessing();
             p.deactivate();
             p.activate(48000);
         }}};
    for (const auto& [name, action] : between) {
        Rig rig;
        rig.run(64);
        EXPECT_EQ(rig.state().playing.shiftCountdown, 0) << name;
        action(*rig.plugin);
        rig.set(rig.position, kRatio, 7);
        rig.run(64); // the change is seen at the next block start
        EXPECT_EQ(rig.state().playing.shiftCountdown, 0) << name;
        rig.run(64);
        EXPECT_EQ(rig.state().playing.shiftCountdown, 5280 - 64) << name;
    }
}

struct BrakeSumCase {
    const char* name;
    float volts;      // side-chain brake voltage
    double brake;     // Brake parameter
    double lever;     // Brake Lever
    double sameBrake; // the Brake parameter alone that must act the same
};

// The brake is the sum of voltage, Brake, brake key and lever, held to 0..2.
TEST(Block, BrakeSumsAreHeldBetweenZeroAndTwo) {
    const BrakeSumCase cases[] = {{"NegativeVoltsCancelNoMore", -5, 0.5, 0, 0},
                                  {"AboveTwoActsAsTwo", 3, 1, 1, 2},
                                  {"VoltsAddToTheLever", 0.25, 0, 1, 1.25}};
    for (const BrakeSumCase& c : cases) {
        // The reference reaches a sum above 1 through the hold brake, which has no cap of 1.
        Rig summed(frictionless({{kBrake, c.brake}, {kBrakeLever, c.lever}}));
        Rig alone(frictionless({{kBrake, std::min(c.sameBrake, 1.0)}}));
        alone.state().guiState.holdBrake = std::max(c.sameBrake - 1, 0.0);
        summed.plugin->inputs().fill(0, 1, c.volts);
        for (Rig* rig : {&summed, &alone}) {
            rig->state().wheel.omega = 20;
            rig->run(9600);
        }
        EXPECT_EQ(summed.recording.tach, alone.recording.tach) << c.name;
        if (c.sameBrake > 0) {
            EXPECT_LT(summed.recording.tach.back(), 19.8f) << c.name;
        } else {
            EXPECT_FLOAT_EQ(summed.recording.tach.back(), 20.0f) << c.name;
        }
    }
}

} // namespace
} // namespace trovane::processing
