// What drives and holds the wheel from outside: kicks, gear-mode notes, the tempo governor and
// the host phase lock, measured on the outputs a host receives.

#include "engine/wheel_params.h"
#include "params/host_limits.h"
#include "rig.h"
#include "support/portable_math.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace trovane::processing {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Clicks per second from the gate, over the edges after the given sample.
double clickRate(const Recording& r, int64_t from, double fs = 48000) {
    std::vector<int64_t> edges;
    for (int64_t e : r.gateEdges())
        if (e >= from) edges.push_back(e);
    if (edges.size() < 2) return 0;
    return double(edges.size() - 1) * fs / double(edges.back() - edges.front());
}

struct KickCase {
    double spokes, kick, velocity;
};

class KickedWheel : public ::testing::TestWithParam<KickCase> {};

TEST_P(KickedWheel, ClicksAtTheRateItsSpeedPredicts) {
    const auto [spokes, kick, velocity] = GetParam();
    Rig rig(frictionless({{kSpokes, spokes}, {kKick, kick}}));
    rig.noteOn(0, 60, velocity);
    const Recording& r = rig.run(2 * 48000);
    const double omega = kick * velocity;
    EXPECT_NEAR(r.tach.back(), omega, 1e-5 * omega);
    const double predicted = spokes * omega / (2 * kPi);
    EXPECT_NEAR(clickRate(r, 0), predicted, 0.002 * predicted);
    EXPECT_NEAR(double(r.gateEdges().size()), 2 * predicted, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, KickedWheel,
                         ::testing::Values(KickCase{10, 4, 1.0}, KickCase{24, 10, 0.5},
                                           KickCase{48, 30, 1.0}, KickCase{1, 12, 0.8}));

// Every card A strike opens the gate output, read on its own channel, at every rate the
// plug-in takes: the strike's own sample is high, and the gate of a coasting wheel closes
// before the next strike, so it rises once per strike.
class GateAtEveryRate : public ::testing::TestWithParam<double> {};

TEST_P(GateAtEveryRate, RisesOnceAtEachStrike) {
    const double fs = GetParam();
    Rig rig({{kInertia, 0.08}, {kFriction, 0.05}, {kDrag, 0.002}, {kKick, 6}}, fs, 1);
    for (double at : {0.0, 0.45, 0.85}) {
        rig.noteOn(std::llround(at * fs), 60, 1.0);
        rig.noteOff(std::llround((at + 0.08) * fs), 60);
    }
    std::uint64_t strikes = 0;
    int unseen = 0;
    rig.run(std::llround(3 * fs), [&](int64_t) { // one sample a block
        if (rig.state().spokeHits == strikes) return;
        strikes = rig.state().spokeHits;
        if (!(rig.recording.gate.back() > 0.4f)) ++unseen;
    });
    ASSERT_GT(strikes, 20u);
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(rig.recording.gateEdges().size(), strikes);
}

INSTANTIATE_TEST_SUITE_P(Rates, GateAtEveryRate,
                         ::testing::Values(1000, 1234.5678, 1500, 1999, 2000, 44100, 96000));

struct GearCase {
    int key;
    double spokes;
};

class GearMode : public ::testing::TestWithParam<GearCase> {};

// The motor chases the speed at which the spokes pass at the note's frequency.
TEST_P(GearMode, HoldsTheClickRateAtTheNotesFrequency) {
    const auto [key, spokes] = GetParam();
    Rig rig(frictionless({{kKeyMode, 1}, {kSpokes, spokes}, {kInertia, 0.01}}));
    rig.noteOn(0, key, 0.9);
    const Recording& r = rig.run(48000);
    const double hz = 440 * std::exp2((key - 69) / 12.0);
    EXPECT_NEAR(clickRate(r, 24000), hz, 0.002 * hz);
}

INSTANTIATE_TEST_SUITE_P(Notes, GearMode,
                         ::testing::Values(GearCase{33, 10}, GearCase{45, 10}, GearCase{57, 24},
                                           GearCase{40, 48}));

struct GearDriveCase {
    int key;
    double spokes, motorKv, ratio, inTrim;
};

// The drive of a gear note, evaluated as written: the note's frequency, times 2 pi per spoke,
// times the motor constant and the gear ratio. A copy of the wheel fed that drive by hand must
// move exactly as the plug-in's does.
TEST(GearMode, DrivesTheMotorWithTheNotesSpokeSpeedInVolts) {
    const GearDriveCase cases[] = {{45, 10, 1, 5, 0},
                                   {57, 24, 0.37, 8, 0.13},
                                   {40, 7, 2.2, 2, -0.3},
                                   {81, 48, 0.2, 10, 0.3},
                                   {23, 1, 3, 1, 0.05}};
    for (const GearDriveCase& c : cases) {
        Rig rig(frictionless({{kKeyMode, 1},
                              {kSpokes, c.spokes},
                              {kMotorKv, c.motorKv},
                              {kRatio, c.ratio},
                              {kInTrim, c.inTrim}}));
        rig.run(64); // the first block only remembers the gear
        Wheel reference = rig.state().wheel;
        WheelParams wp = makeWheelParams(rig.state().params);
        rig.noteOn(rig.position, c.key, 0.9);
        const Recording& r = rig.run(512);
        ASSERT_TRUE(r.gateEdges().empty()) << c.key; // no spoke hit: nothing else moves

        const double g = std::fabs(wp.gearRatio) < 0.02 ? 1.0 : wp.gearRatio;
        const double drive = 440 * portableExp2((c.key - 69) / 12.0) * 2 * kPi /
                             std::max(wp.spokes, 1) * wp.motorKv * g;
        wp.clutch = std::max(0.9, wp.clutch);
        for (int j = 0; j < 512; ++j) {
            double left = 0;
            double right = 0;
            reference.tick(wp, drive, 0.0, left, right);
        }
        EXPECT_GT(reference.omega, 0.0) << c.key;
        EXPECT_EQ(rig.state().wheel.omega, reference.omega) << c.key;
        EXPECT_EQ(rig.state().wheel.angleRev, reference.angleRev) << c.key;
    }
}

TEST(GearMode, FollowsThePriorityPickAndLetsGoWhenAllKeysAreUp) {
    Rig rig(frictionless({{kKeyMode, 1}, {kInertia, 0.01}, {kPriority, 1}}));
    rig.noteOn(0, 45);
    rig.noteOn(0, 40);
    rig.noteOn(0, 52);
    rig.noteOff(24000, 52);
    rig.noteOff(48000, 45);
    rig.noteOff(48000, 40);
    const Recording& r = rig.run(72000);
    const auto hz = [](int key) { return 440 * std::exp2((key - 69) / 12.0); };
    std::vector<int64_t> all = r.gateEdges();
    const auto rateBetween = [&](int64_t a, int64_t b) {
        std::vector<int64_t> e;
        for (int64_t x : all)
            if (x >= a && x < b) e.push_back(x);
        return double(e.size() - 1) * 48000 / double(e.back() - e.front());
    };
    EXPECT_NEAR(rateBetween(12000, 24000), hz(52), 0.003 * hz(52));
    EXPECT_NEAR(rateBetween(36000, 48000), hz(45), 0.003 * hz(45));
    EXPECT_EQ(rig.state().playing.gearNote, -1);
}

struct GovernorCase {
    const char* name;
    double src, governorBpm, mult;
    claphost::TransportSettings transport;
    bool withTransport;
    double cap; // rad/s
};

class Governor : public ::testing::TestWithParam<GovernorCase> {};

TEST_P(Governor, CapsTheSpeed) {
    const GovernorCase& c = GetParam();
    Rig rig(frictionless({{kGovernorSrc, c.src},
                          {kGovernor, c.governorBpm},
                          {kGovernorMult, c.mult},
                          {kKick, 30},
                          {kChord, 0}}));
    if (c.withTransport) rig.transport(c.transport);
    rig.noteOn(0, 60, 1.0);
    rig.noteOn(100, 62, 1.0);
    const Recording& r = rig.run(24000);
    const float top = *std::max_element(r.tach.begin(), r.tach.end());
    EXPECT_NEAR(top, c.cap, 1e-5 * c.cap);
    EXPECT_NEAR(r.tach.back(), c.cap, 1e-5 * c.cap);
}

claphost::TransportSettings tempo(double bpm, uint16_t num, uint16_t denom, bool playing = false) {
    claphost::TransportSettings t;
    t.tempo = bpm;
    t.beats = 0;
    t.tsigNum = num;
    t.tsigDenom = denom;
    t.playing = playing;
    return t;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Governor,
    ::testing::Values(
        GovernorCase{"HostTempo120", 1, 120, 5, tempo(120, 4, 4), true, kPi},
        GovernorCase{"HostTempo120TimesTwo", 1, 120, 8, tempo(120, 4, 4), true, 2 * kPi},
        GovernorCase{"HostTempoIn3over4", 1, 120, 5, tempo(90, 3, 4), true, kPi},
        GovernorCase{"Free60", 2, 60, 5, {}, false, kPi / 2},
        GovernorCase{"Free60In6over8", 2, 60, 5, tempo(200, 6, 8), true, 2 * kPi / 3},
        GovernorCase{"HostLockStopped", 3, 60, 5, tempo(120, 4, 4, false), true, kPi}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Governor, OffOrWithoutHostTempoLeavesTheSpeedFree) {
    for (double src : {0.0, 1.0}) {
        Rig rig(frictionless({{kGovernorSrc, src}, {kKick, 30}}));
        rig.noteOn(0, 60, 1.0);
        rig.run(4800);
        EXPECT_NEAR(rig.recording.tach.back(), 30.0, 1e-4) << src;
        EXPECT_EQ(rig.state().guiState.tempoBpm, 0.0);
    }
}

TEST(HostLock, PullsTheWheelIntoPhaseWithTheBeat) {
    Rig rig({{kGovernorSrc, 3}, {kGovernorMult, 5}, {kWobble, 0}});
    claphost::TransportSettings t = tempo(120, 4, 4, true);
    t.beats = 1.3; // a third of a bar ahead of the wheel at angle 0
    rig.transport(t);
    std::vector<double> errors;
    rig.run(12 * 48000, [&](int64_t) { errors.push_back(rig.state().guiState.lockError); });

    EXPECT_NEAR(errors.front(), 1.3 / 4 - 0 - std::floor(1.3 / 4 + 0.5), 1e-9);
    // The largest error within each second, which shrinks as the lock pulls the wheel in.
    const size_t blocksPerSecond = 48000 / 64;
    const auto worstInSecond = [&](size_t second) {
        double worst = 0;
        for (size_t i = second * blocksPerSecond; i < (second + 1) * blocksPerSecond; ++i) {
            worst = std::max(worst, std::fabs(errors[i]));
        }
        return worst;
    };
    EXPECT_GT(worstInSecond(1), worstInSecond(3));
    EXPECT_GT(worstInSecond(3), worstInSecond(5));
    EXPECT_GT(worstInSecond(5), worstInSecond(9));
    EXPECT_LT(worstInSecond(11), 0.005);             // what bearing friction and drag leave
    EXPECT_NEAR(rig.state().wheel.omega, kPi, 0.05); // one revolution per bar

    const GuiState& gui = rig.state().guiState;
    EXPECT_EQ(gui.tempoBpm, 120.0);
    EXPECT_EQ(gui.beatsPerBar, 4.0);
    EXPECT_GE(gui.lockPhase, 0.0);
    EXPECT_LT(gui.lockPhase, 1.0);

    // While locked nothing caps the speed: the lock only pulls it back, gradually.
    rig.state().wheel.omega = 10;
    rig.run(64);
    EXPECT_GT(rig.state().wheel.omega, 9.0);

    // Stopping the transport ends the lock and caps the speed at one revolution per bar.
    t.playing = false;
    rig.transport(t, false);
    rig.run(64);
    EXPECT_EQ(gui.lockError, 2.0);
    EXPECT_EQ(gui.lockPhase, -1.0);
    rig.state().wheel.omega = 10;
    rig.run(64);
    EXPECT_NEAR(rig.state().wheel.omega, kPi, 1e-4);
}

struct MeterCase {
    uint16_t num, denom;
    bool withTransport;
    double beatsPerBar;
};

TEST(Transport, BeatsPerBarFollowTheTimeSignature) {
    // A zero numerator counts as 4 beats of the denominator's note, a zero denominator as 4;
    // {0, 0} sends no time signature at all.
    const MeterCase cases[] = {{4, 4, true, 4},   {3, 4, true, 3}, {6, 8, true, 3},
                               {7, 8, true, 3.5}, {0, 8, true, 2}, {3, 0, true, 3},
                               {5, 2, true, 10},  {0, 0, true, 4}, {0, 0, false, 4}};
    for (const MeterCase& c : cases) {
        Rig rig;
        if (c.withTransport) rig.transport(tempo(100, c.num, c.denom));
        rig.run(64);
        EXPECT_EQ(rig.state().guiState.beatsPerBar, c.beatsPerBar) << c.num << "/" << c.denom;
    }
}

// A tempo no host can mean (not finite, below 1 or far above any host's range) is no tempo:
// the lock lets go, and the wheel and every output stay finite.
TEST(Transport, NonFiniteTinyOrAbsurdTempoIsNoTempo) {
    const double absurd[] = {std::nan(""), double(INFINITY), 0.5, 1e45, 3e307, 1.7e308, 2e4};
    for (double bpm : absurd) {
        Rig rig({{kGovernorSrc, 3}, {kGovernorMult, 10}});
        claphost::TransportSettings t = tempo(120, 4, 4, true);
        rig.transport(t);
        rig.state().guiState.kickImpulse = 20.0;
        rig.run(64);
        clap_event_transport raw = claphost::makeTransport(t);
        raw.tempo = bpm;
        rig.plugin->setTransport(raw);
        for (int block = 0; block < 50; ++block) {
            raw.song_pos_beats += CLAP_BEATTIME_FACTOR;
            rig.plugin->setTransport(raw);
            rig.plugin->process(64);
            for (const auto& [port, ch] : {std::pair{0u, 0u}, {0u, 1u}, {1u, 0u}, {1u, 1u}}) {
                const float* out = rig.plugin->outputs().channel(port, ch);
                for (int j = 0; j < 64; ++j) ASSERT_TRUE(std::isfinite(out[j])) << bpm;
            }
        }
        EXPECT_EQ(rig.state().guiState.tempoBpm, 0.0) << bpm;
        EXPECT_EQ(rig.state().guiState.lockError, 2.0) << bpm;
        EXPECT_TRUE(std::isfinite(rig.state().wheel.omega)) << bpm;
    }
}

// No patch diverges under a flood of kicks at the lowest rate the plug-in accepts or at the
// validators' uneven rates: random patches, a third of them with every value at one end of
// its range; the wheel's state and every output stay finite. (Without the wheel's sub-steps
// some of these run away to infinity below about 800 Hz.) Fewer and shorter runs at the high
// rates, where the wheel's steps are small.
struct RateRun {
    double rate;
    int patches;
    double seconds;
};

class LowestRate : public ::testing::TestWithParam<RateRun> {};

TEST_P(LowestRate, NoPatchRunsAway) {
    const auto [rate, patches, seconds] = GetParam();
    std::mt19937 rng(7);
    for (int patch = 0; patch < patches; ++patch) {
        std::map<ParamId, double> s;
        for (uint32_t id = 0; id < kParamCount; ++id) {
            if (id == kTheme || id == kPage) continue; // the editor's alone
            const ParamDesc& d = kParamDescs[id];
            s[ParamId(id)] = patch % 3 == 0
                                 ? ((rng() & 1) ? d.min : d.max)
                                 : std::uniform_real_distribution<double>(d.min, d.max)(rng);
        }
        s[kKick] = 30;
        s[kChord] = 0;
        s[kKeyMode] = 0;
        s[kBrakeKey] = -1;
        Rig rig(s, rate, 16);
        const int64_t samples = int64_t(rate * seconds);
        // A key every 8 ms, as at 2 kHz in blocks of 16.
        const int64_t every = std::max<int64_t>(2, int64_t(rate * 0.008));
        for (int64_t t = 0, k = 0; t < samples; t += every, ++k) {
            rig.noteOn(t, 60 + int(k % 8), 1.0);
            rig.noteOff(t + every / 2, 60 + int(k % 8));
        }
        rig.state().guiState.kickImpulse = 80;
        bool finite = true;
        rig.run(samples, [&](int64_t) {
            const Wheel& w = rig.state().wheel;
            finite = finite && std::isfinite(w.omega) && std::isfinite(w.angleRev) &&
                     std::isfinite(w.card[0].re[0]) && std::isfinite(w.card[1].re[0]);
        });
        const Recording& r = rig.recording;
        for (const std::vector<float>* channel : {&r.left, &r.right, &r.tach, &r.gate})
            for (float v : *channel) finite = finite && std::isfinite(v);
        EXPECT_TRUE(finite) << "patch " << patch << " at " << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, LowestRate,
                         ::testing::Values(RateRun{kMinSampleRate, 300, 2},
                                           RateRun{1234.5678, 300, 2}, RateRun{2000, 100, 2},
                                           RateRun{12345.678, 30, 1}, RateRun{45678.901, 10, 1},
                                           RateRun{123456.78, 6, 0.5}, RateRun{1234567.8, 3, 0.1}),
                         [](const ::testing::TestParamInfo<RateRun>& info) {
                             return "At" + std::to_string(int64_t(info.param.rate)) + "Hz";
                         });

} // namespace
} // namespace trovane::processing
