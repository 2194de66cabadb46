// Processing through the VST3 library against the CLAP library: the same score gives the same
// audio, spoke hits and notes out; controllers reach the plug-in as MIDI (only the sustain
// pedal acts); parameter points act at their own sample.

#include "score_rig.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace trovane::vst3test {
namespace {

constexpr int32 kLevel = 18, kWobble = 7, kPedal = 4, kBrake = 3, kMidiOut = 22, kPitch = 9,
                kSync = 55, kGovernorSrc = 57, kSpokes = 1;

std::vector<int32> blocks(std::initializer_list<int32> pattern, int repeats) {
    std::vector<int32> out;
    for (int r = 0; r < repeats; ++r) out.insert(out.end(), pattern);
    return out;
}

// A parameter's value as a saved state holds it.
double savedValue(const std::vector<uint8_t>& state, int32 id) {
    const std::string text(state.begin(), state.end());
    std::string line = "\n";
    line += std::to_string(id);
    line += ' ';
    const std::size_t at = text.find(line);
    return at == std::string::npos ? -1 : std::strtod(text.c_str() + at + line.size(), nullptr);
}

double energy(const std::vector<float>& channel, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    const std::size_t end = std::min(to, channel.size());
    double sum = 0;
    for (std::size_t i = from; i < end; ++i) sum += channel[i] * channel[i];
    return sum;
}

// A spinning wheel playing notes out, a kick, a retune, the host's transport and the lock.
const std::vector<ScoreItem> kGroove = {
    {ScoreItem::Param, 0, kMidiOut, 1},      {ScoreItem::Param, 0, kPedal, 0.6},
    {ScoreItem::Param, 0, kSync, 1},         {ScoreItem::Param, 0, kGovernorSrc, 3},
    {ScoreItem::NoteOn, 300, 60, 0.9},       {ScoreItem::NoteOff, 5000, 60, 0},
    {ScoreItem::Param, 12001, kPitch, 1500}, {ScoreItem::Param, 20017, kSpokes, 7},
    {ScoreItem::NoteOn, 30000, 67, 0.5},
};

class Processing : public Vst3Test {};

TEST_F(Processing, TheSameScoreGivesTheSameAudioHitsAndNotesAsTheClapLibrary) {
    ScoreRig rig(*instance, blocks({256, 100, 37, 1024, 1, 511}, 30), Transport{});
    const Render vst3 = rig.renderVst3(kGroove);
    const Render clap = rig.renderClap(kGroove);
    ASSERT_EQ(vst3.channels.size(), clap.channels.size());
    for (std::size_t ch = 0; ch < 4; ++ch) {
        ASSERT_EQ(vst3.channels[ch].size(), clap.channels[ch].size());
        std::size_t first = 0;
        while (first < vst3.channels[ch].size() &&
               vst3.channels[ch][first] == clap.channels[ch][first])
            ++first;
        EXPECT_EQ(first, vst3.channels[ch].size()) << "channel " << ch;
    }
    EXPECT_GT(energy(vst3.channels[0]), 0.0);
    EXPECT_GT(energy(vst3.channels[3]), 0.0); // the gate of each spoke hit
    EXPECT_GT(vst3.notes.size(), 4u);
    EXPECT_EQ(vst3.notes, clap.notes);
}

TEST_F(Processing, OnlyTheSustainPedalControllerActs) {
    const std::vector<ScoreItem> base = {{ScoreItem::NoteOn, 0, 60, 1.0}};
    auto with = [&](std::vector<ScoreItem> extra) {
        std::vector<ScoreItem> score = base;
        score.insert(score.end(), extra.begin(), extra.end());
        return score;
    };
    // Sustain's default makes the pedal a brake lever.
    const auto sustained = with({{ScoreItem::Controller, 4000, 64, 127}});
    const auto modWheel =
        with({{ScoreItem::Controller, 4000, 1, 127}, {ScoreItem::Controller, 4100, 7, 20}});
    const auto all = blocks({512}, 40);

    const Render plain = ScoreRig(*instance, all).renderVst3(base);
    std::string error;
    auto second = Instance::create(*module, 0, &error);
    auto third = Instance::create(*module, 0, &error);
    ASSERT_TRUE(second && third) << error;
    const Render braked = ScoreRig(*second, all).renderVst3(sustained);
    const Render modded = ScoreRig(*third, all).renderVst3(modWheel);

    EXPECT_TRUE(plain.channels[2] != braked.channels[2]); // the tachometer slows sooner
    EXPECT_TRUE(plain.channels == modded.channels);
    // The pedal arrives as the controller message the CLAP library reads.
    EXPECT_TRUE(braked.channels == ScoreRig(*second, all).renderClap(sustained).channels);
}

TEST_F(Processing, ParameterPointsActAtTheirOwnSample) {
    // The brake is read at every sample; three points in one block, none at its start.
    const std::vector<ScoreItem> spin = {{ScoreItem::Param, 0, kPedal, 1.0}};
    std::vector<ScoreItem> braking = spin;
    for (int64_t at : {4096 + 100, 4096 + 200, 4096 + 300})
        braking.push_back(
            {ScoreItem::Param, at, kBrake, 0.3 * static_cast<double>(at - 4096) / 100});
    const auto all = blocks({512}, 12);

    std::string error;
    auto second = Instance::create(*module, 0, &error);
    ASSERT_TRUE(second) << error;
    const Render free = ScoreRig(*instance, all).renderVst3(spin);
    ScoreRig rig(*second, all);
    const Render braked = rig.renderVst3(braking);
    EXPECT_TRUE(braked.channels == rig.renderClap(braking).channels);

    // The tachometer follows the wheel: untouched before the first point, slower after it.
    const auto& tachFree = free.channels[2];
    const auto& tachBraked = braked.channels[2];
    for (std::size_t i = 0; i < 4096 + 100; ++i) ASSERT_EQ(tachFree[i], tachBraked[i]) << i;
    EXPECT_LT(tachBraked[4096 + 500], tachFree[4096 + 500]);
}

TEST_F(Processing, LevelChangesInsideABlockMatchTheClapLibrary) {
    const std::vector<ScoreItem> score = {{ScoreItem::NoteOn, 0, 60, 1.0},
                                          {ScoreItem::Param, 3000, kLevel, 0.1},
                                          {ScoreItem::Param, 3333, kLevel, 0.9},
                                          {ScoreItem::Param, 7777, kLevel, 0.4}};
    ScoreRig rig(*instance, blocks({1000, 24}, 10));
    EXPECT_TRUE(rig.renderVst3(score).channels == rig.renderClap(score).channels);
}

TEST_F(Processing, BlocksLongerThanTheActivatedMaximumArePlayedAsSlicesOfIt) {
    // A host that passes more frames than it promised: the plug-in sees slices of at most the
    // promised size, with the events of each slice, as a host with small blocks would give.
    ScoreRig longBlocks(*instance, blocks({1000}, 6), {}, 64);
    std::vector<int32> slices;
    for (int b = 0; b < 6; ++b) {
        for (int s = 0; s < 15; ++s) slices.push_back(64);
        slices.push_back(40);
    }
    ScoreRig shortBlocks(*instance, slices);
    EXPECT_TRUE(longBlocks.renderVst3(kGroove).channels ==
                shortBlocks.renderClap(kGroove).channels);
}

TEST_F(Processing, SilentOutputBusesAreFlaggedAndSoundingOnesAreNot) {
    ASSERT_TRUE(instance->prepare(48000, 512));
    int silent[2] = {}, sounding[2] = {};
    for (int b = 0; b < 60; ++b) {
        if (b == 10) { // a kick and the pedal set the wheel turning
            instance->inChanges().add(kPedal, 100, 1.0);
            instance->inEvents().noteOn(100, 60, 1.0f);
        }
        if (b == 30) instance->inChanges().add(kPedal, 0, 0.0).add(kBrake, 0, 1.0);
        ASSERT_EQ(instance->process(512), kResultOk);
        for (int32 bus = 0; bus < 2; ++bus) {
            bool quiet = true;
            for (int32 c = 0; c < 2; ++c)
                for (int32 i = 0; i < 512; ++i) quiet = quiet && instance->output(bus, c)[i] == 0;
            // Flags stay from the block before unless the layer writes them: a stale flag shows.
            EXPECT_EQ(instance->silenceFlags(bus), quiet ? 0x3u : 0u)
                << "block " << b << ", bus " << bus;
            ++(quiet ? silent : sounding)[bus];
        }
    }
    for (int32 bus = 0; bus < 2; ++bus) {
        EXPECT_GT(silent[bus], 0) << bus;
        EXPECT_GT(sounding[bus], 0) << bus;
    }
}

// Bit c when channel c of the bus is silent throughout the block's frames.
uint64 silentChannels(Instance& in, int32 bus, int32 frames) {
    uint64 flags = 0;
    for (int32 c = 0; c < 2; ++c)
        if (std::all_of(in.output(bus, c), in.output(bus, c) + frames,
                        [](float v) { return v == 0; }))
            flags |= uint64{1} << c;
    return flags;
}

// A bus carries silence flags exactly when every channel of it is silent, each bus on its own:
// one silent channel flags nothing while the other sounds. Two cards half a spoke apart on a
// light wheel: card B, struck first, sounds on the right before card A does on the left; braked
// to a stop, the cards ring on over a still tachometer and gate.
TEST_F(Processing, OneSilentChannelFlagsNothingAndEachBusIsFlaggedOnItsOwn) {
    constexpr int32 kCards = 52, kSpread = 53, kInertia = 0, kBrakeLever = 13;
    struct Silent {
        uint64 main, cv; // bit c: channel c
        auto operator<=>(const Silent&) const = default;
    };
    const Silent wanted[] = {
        {0b01, 0b10}, // card B alone sounds, on the right; the tachometer moves, the gate is shut
        {0b10, 0b11}, // card A rings on alone, on the left, over a stopped wheel
        {0b00, 0b11}, // both cards ring over a stopped wheel
        {0b11, 0b10}, // the wheel turns before any strike
    };
    ASSERT_TRUE(instance->prepare(48000, 256));
    Vst::IEditController* c = instance->controller();
    for (const auto& [id, plain] :
         {std::pair{kCards, 1.0}, {kSpread, 0.5}, {kWobble, 0.0}, {kSpokes, 4.0}, {kInertia, 0.05}})
        instance->inChanges().add(id, 0, c->plainParamToNormalized(id, plain));
    ASSERT_EQ(instance->process(256), kResultOk);
    instance->inEvents().noteOn(0, 60, 1.0f);
    std::set<Silent> seen;
    for (int b = 0; b < 375; ++b) {
        if (b == 140) instance->inChanges().add(kBrake, 0, 1.0).add(kBrakeLever, 0, 1.0);
        ASSERT_EQ(instance->process(256), kResultOk);
        const Silent silent = {silentChannels(*instance, 0, 256),
                               silentChannels(*instance, 1, 256)};
        // Flags stay from the block before unless the layer writes them: a stale flag shows.
        EXPECT_EQ(instance->silenceFlags(0), silent.main == 0b11 ? 0b11u : 0u) << "block " << b;
        EXPECT_EQ(instance->silenceFlags(1), silent.cv == 0b11 ? 0b11u : 0u) << "block " << b;
        seen.insert(silent);
    }
    for (const Silent& f : wanted)
        EXPECT_TRUE(seen.count(f)) << "main " << f.main << ", CV " << f.cv;
}

// Silence flags the host sets on one side-chain channel leave the other channel acting, exactly
// as without them: the drive on the left, the brake on the right.
TEST_F(Processing, ASideChainChannelFlaggedSilentLeavesTheOtherActing) {
    constexpr int32 kClutch = 19, kFriction = 5, kDrag = 6;
    const auto tachometer = [&](int32 channel, float volts, uint64 flags) {
        std::string error;
        auto in = Instance::create(*module, 0, &error);
        EXPECT_TRUE(in) << error;
        std::vector<float> tach;
        if (!in || !in->prepare(48000, 512)) return tach;
        Vst::IEditController* c = in->controller();
        for (const auto& [id, plain] :
             {std::pair{kClutch, 1.0}, {kFriction, 0.0}, {kDrag, 0.0}, {kWobble, 0.0}})
            in->inChanges().add(id, 0, c->plainParamToNormalized(id, plain));
        in->inEvents().noteOn(0, 60, 1.0f);
        std::fill_n(in->input(0, channel), 512, volts);
        in->setInputSilenceFlags(0, flags);
        for (int b = 0; b < 40; ++b) {
            EXPECT_EQ(in->process(512), kResultOk);
            tach.insert(tach.end(), in->output(1, 0), in->output(1, 0) + 512);
        }
        return tach;
    };
    const std::vector<float> free = tachometer(0, 0, 0);
    for (const auto& [channel, volts] : {std::pair{0, 3.0f}, std::pair{1, 0.5f}}) {
        SCOPED_TRACE(channel == 0 ? "drive" : "brake");
        const std::vector<float> unflagged = tachometer(channel, volts, 0);
        EXPECT_TRUE(unflagged != free);
        EXPECT_TRUE(tachometer(channel, volts, uint64{1} << (1 - channel)) == unflagged);
    }
}

TEST_F(Processing, TheMainOutputSoundsTheSameWhicheverAuxiliaryBusesAreActive) {
    const auto all = blocks({512, 100, 1024}, 12);
    const Render reference = ScoreRig(*instance, all).renderVst3(kGroove);
    ASSERT_GT(energy(reference.channels[0]), 0.0);
    ASSERT_GT(energy(reference.channels[2]), 0.0);
    const auto zeros = std::vector<float>(reference.channels[0].size(), 0.0f);

    // Each combination of side-chain, main and tachometer buses, with and without buffers for
    // the inactive ones; and a host that leaves every bus as it starts, giving all of them
    // buffers, where only the main buses play. The host's side-chain carries a brake voltage
    // that only an active side-chain bus may pass on. Each also with output buffers that hold
    // NaN or an old pattern before every block: inactive buses come back silent, active ones
    // with the plug-in's output alone.
    struct Case {
        Instance::BusChoice choice;
        bool sideChain, main, tach;
        std::optional<float> fill;
    };
    std::vector<Case> cases;
    for (std::optional<float> fill :
         {std::optional<float>{}, std::optional{std::nanf("")}, std::optional{-0.75f}}) {
        for (int mask = 0; mask < 8; ++mask) {
            for (bool buffersForInactive : {false, true}) {
                const bool sideChain = mask & 1, main = mask & 2, tach = mask & 4;
                cases.push_back(
                    {{{sideChain}, {main, tach}, buffersForInactive}, sideChain, main, tach, fill});
            }
        }
        cases.push_back({{{}, {}, true, true}, false, true, false, fill});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "side-chain " << c.sideChain << ", main " << c.main << ", tachometer "
                     << c.tach << ", buffers " << c.choice.buffersForInactive << ", as they start "
                     << c.choice.asTheyStart << ", outputs filled with "
                     << (c.fill ? std::to_string(*c.fill) : "zeros"));
        std::string error;
        auto in = Instance::create(*module, 0, &error);
        ASSERT_TRUE(in) << error;
        in->busChoice = c.choice;
        in->outputFill = c.fill;
        ScoreRig rig(*in, all);
        ASSERT_TRUE(in->prepare(ScoreRig::kRate, ScoreRig::kMaxBlock, 1024));
        in->stop();
        std::fill_n(in->input(0, 1), 1024, c.sideChain ? 0.0f : 9.0f);
        const Render r = rig.renderVst3(kGroove);
        EXPECT_TRUE(r.channels[0] == (c.main ? reference.channels[0] : zeros));
        EXPECT_TRUE(r.channels[1] == (c.main ? reference.channels[1] : zeros));
        EXPECT_TRUE(r.channels[2] == (c.tach ? reference.channels[2] : zeros));
        EXPECT_TRUE(r.channels[3] == (c.tach ? reference.channels[3] : zeros));
        EXPECT_EQ(r.notes, reference.notes);
        if (!c.main) {
            EXPECT_EQ(in->silenceFlags(0), c.choice.buffersForInactive ? 0x3u : 0u);
        }
        if (!c.tach && c.choice.buffersForInactive) {
            EXPECT_EQ(in->silenceFlags(1), 0x3u);
        }
    }

    // An active side-chain does reach the plug-in.
    std::string error;
    auto driven = Instance::create(*module, 0, &error);
    ASSERT_TRUE(driven) << error;
    ScoreRig rig(*driven, all);
    ASSERT_TRUE(driven->prepare(ScoreRig::kRate, ScoreRig::kMaxBlock, 1024));
    driven->stop();
    std::fill_n(driven->input(0, 1), 1024, 9.0f);
    EXPECT_FALSE(rig.renderVst3(kGroove).channels[2] == reference.channels[2]);
}

// Points at one sample act in the host's order, so that each parameter ends on its queue's
// last point, among notes at the same sample.
TEST_F(Processing, PointsAtOneSampleActInTheHostsOrder) {
    ASSERT_TRUE(instance->prepare(48000, 1024));
    for (int n = 0; n < 24; ++n) {
        if (n % 2 == 0)
            instance->inEvents().noteOn(100, static_cast<int16>(40 + n), 0.5f);
        else
            instance->inEvents().noteOff(100, static_cast<int16>(39 + n));
    }
    for (int i = 0; i < 40; ++i)
        instance->inChanges().add(kLevel, 100, i == 39 ? 0.25 : 0.6 + 0.01 * i);
    for (int i = 0; i < 30; ++i)
        instance->inChanges().add(kWobble, 100, i == 29 ? 0.75 : 0.1 + 0.01 * i);
    ASSERT_EQ(instance->process(1024), kResultOk);
    EXPECT_NEAR(instance->controller()->getParamNormalized(kLevel), 0.25, 1e-12);
    EXPECT_NEAR(instance->controller()->getParamNormalized(kWobble), 0.75, 1e-12);
}

// Notes on and off in turn, eight to a sample from the block's start, count in all.
void addNotePairs(Instance& in, int count) {
    for (int n = 0; n < count; ++n) {
        const auto at = static_cast<int32>(n / 8);
        const auto key = static_cast<int16>(40 + n / 2 % 40);
        if (n % 2 == 0)
            in.inEvents().noteOn(at, key, 0.5f);
        else
            in.inEvents().noteOff(at, key);
    }
}

TEST_F(Processing, EveryParametersLastValueOutlivesABlockOfMoreEventsThanTheLayerHolds) {
    // Level's points rise and fall and end at 0.25; Wobble has one point, after them all.
    struct Row {
        const char* name;
        int notes;
        int points;
    };
    const Row rows[] = {{"9000 points of one parameter", 0, 9000},
                        {"8192 notes and three points", 8192, 3},
                        {"8192 notes and 9000 points", 8192, 9000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        auto in = Instance::create(*module, 0, &error);
        ASSERT_TRUE(in) << error;
        ASSERT_TRUE(in->prepare(48000, 1024));
        addNotePairs(*in, row.notes);
        for (int i = 0; i < row.points; ++i) {
            const auto at = static_cast<int32>(int64_t{i} * 1000 / row.points);
            in->inChanges().add(kLevel, at, i + 1 == row.points ? 0.25 : 0.6 + 0.3 * (i % 2));
        }
        in->inChanges().add(kWobble, 1001, 0.75);
        ASSERT_EQ(in->process(1024), kResultOk);
        EXPECT_NEAR(in->controller()->getParamNormalized(kLevel), 0.25, 1e-12);
        EXPECT_NEAR(in->controller()->getParamNormalized(kWobble), 0.75, 1e-12);
        const auto state = in->saveState();
        ASSERT_TRUE(state);
        EXPECT_NEAR(savedValue(*state, kLevel), 0.25, 1e-12);
        EXPECT_NEAR(savedValue(*state, kWobble), 0.75, 1e-12);
    }
}

// Some hosts send a parameter in more than one queue in a block. The parameter ends at the last
// queue's last point, also when the block holds more events than the layer has room for; a
// parameter in between keeps its own point.
TEST_F(Processing, AParameterSentInSeveralQueuesEndsAtTheLastQueuesLastPoint) {
    struct Queue {
        int points;
        int32 last; // the sample of its last point
    };
    struct Row {
        const char* name;
        int notes;
        std::vector<Queue> levels; // Level's queues in the host's order, Wobble's after the first
    };
    const Row rows[] = {
        {"room to spare", 0, {{3, 500}, {2, 800}}},
        {"room full of notes", 8192, {{3, 500}, {2, 800}}},
        {"room full of the first queue's points", 0, {{9000, 500}, {2, 800}}},
        {"room full, last points at one sample", 8192, {{3, 700}, {2, 700}}},
        {"room full, three queues", 8192, {{3, 300}, {4, 500}, {2, 900}}},
        {"room full, the second queue's points before the first's last",
         8192,
         {{2, 900}, {3, 950}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        auto in = Instance::create(*module, 0, &error);
        ASSERT_TRUE(in) << error;
        ASSERT_TRUE(in->prepare(48000, 1024));
        addNotePairs(*in, row.notes);
        for (std::size_t q = 0; q < row.levels.size(); ++q) {
            const Queue& queue = row.levels[q];
            const bool lastQueue = q + 1 == row.levels.size();
            in->inChanges().newQueue(kLevel);
            for (int i = 0; i < queue.points; ++i) {
                const bool last = i + 1 == queue.points;
                const auto at =
                    last ? queue.last : static_cast<int32>(int64_t{i} * queue.last / queue.points);
                in->inChanges().add(kLevel, at,
                                    last && lastQueue ? 0.25 : 0.6 + 0.05 * static_cast<int>(q));
            }
            if (q == 0) in->inChanges().add(kWobble, 400, 0.75);
        }
        ASSERT_EQ(in->process(1024), kResultOk);
        EXPECT_NEAR(in->controller()->getParamNormalized(kLevel), 0.25, 1e-12);
        EXPECT_NEAR(in->controller()->getParamNormalized(kWobble), 0.75, 1e-12);
        const auto state = in->saveState();
        ASSERT_TRUE(state);
        EXPECT_NEAR(savedValue(*state, kLevel), 0.25, 1e-12);
        EXPECT_NEAR(savedValue(*state, kWobble), 0.75, 1e-12);
    }
}

} // namespace
} // namespace trovane::vst3test
