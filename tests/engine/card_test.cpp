#include "engine_test_util.h"

#include "core/engine/materials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace trovane {
namespace {

using test::freeParams;
using test::readyWheel;
using test::step;

// Clean sinusoids: the first mode alone, no contact noise.
WheelParams pureParams() {
    WheelParams p = freeParams();
    p.modes = 1;
    p.contact = 0;
    p.decay = 0.4;
    return p;
}

// Strikes the card at full speed with the wheel then brought to rest, so that no spoke
// strikes it again, and returns n samples of its sound (left = card A, right = card B).
void strikeAndRecord(Wheel& wheel, const WheelParams& p, int n, std::vector<double>& left,
                     std::vector<double>& right) {
    wheel.omega = 15;
    wheel.strike(p, 1, 0, wheel.card[0], 0, 0);
    if (p.cards >= 2) wheel.strike(p, 1, 0, wheel.card[1], 1, 0);
    wheel.omega = 0;
    left.clear();
    right.clear();
    for (int i = 0; i < n; ++i) {
        const test::Sample s = step(wheel, p);
        left.push_back(s.left);
        right.push_back(s.right);
    }
}

// Frequency from the rising zero crossings, interpolated to a fraction of a sample.
double measureFrequency(const std::vector<double>& x, double fs) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0;
    return (count - 1) / (last - first) * fs;
}

double peak(const std::vector<double>& x, size_t from, size_t length) {
    double m = 0;
    for (size_t i = from; i < from + length && i < x.size(); ++i) m = std::max(m, std::abs(x[i]));
    return m;
}

struct PitchCase {
    std::int32_t material;
    double pitch;
    double fs;
};

class RingPitch : public ::testing::TestWithParam<PitchCase> {};

// A struck card rings at the pitch it was tuned to, whatever the material and rate.
TEST_P(RingPitch, SoundsAtTunedFrequency) {
    const PitchCase c = GetParam();
    WheelParams p = pureParams();
    p.material = c.material;
    p.pitch = c.pitch;
    Wheel wheel = readyWheel(p, c.fs);
    std::vector<double> left, right;
    strikeAndRecord(wheel, p, static_cast<int>(20 / c.pitch * c.fs), left, right);
    EXPECT_NEAR(measureFrequency(left, c.fs), c.pitch, c.pitch * 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingPitch,
                         ::testing::Values(PitchCase{0, 950, 48000}, PitchCase{2, 120, 44100},
                                           PitchCase{3, 3000, 96000}, PitchCase{1, 2000, 32000},
                                           PitchCase{4, 440, 48000}));

// Magnitude of the component at frequency f (one DFT bin, Goertzel's recurrence).
double componentAt(const std::vector<double>& x, double f, double fs) {
    const double k = 2 * std::cos(test::kTwoPi * f / fs);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / x.size();
}

// Stretch moves the upper modes to ratio^(1 + stretch): the sound has its energy there and
// not at the plain ratios.
TEST(Cards, StretchMovesUpperModes) {
    WheelParams p = freeParams();
    p.contact = 0;
    p.pitch = 300;
    p.decay = 0.4;
    p.stretch = 0.3;
    const double fs = 48000;
    Wheel wheel = readyWheel(p, fs);
    std::vector<double> left, right;
    strikeAndRecord(wheel, p, 4800, left, right);
    for (int m = 1; m < 3; ++m) {
        const double ratio = kMaterialSpecs[0].ratio[m];
        const double stretched = componentAt(left, std::pow(ratio, 1.3) * 300, fs);
        const double plain = componentAt(left, ratio * 300, fs);
        EXPECT_GT(stretched, 20 * plain) << "mode " << m;
    }
}

// Each hit starts a burst of contact noise that falls by 60 dB in 2 ms and then stops;
// the two cards' noise differs.
TEST(Cards, ContactNoiseBurst) {
    WheelParams p = freeParams();
    p.cards = 2;
    p.modes = 1;
    p.strikePos = 0.5; // keeps the tone small beside the noise
    Wheel wheel = readyWheel(p);
    wheel.omega = 15;
    wheel.strike(p, 1, 0, wheel.card[0], 0, 0);
    wheel.strike(p, 1, 0, wheel.card[1], 1, 0);
    const double start = wheel.card[0].noiseAmp;
    EXPECT_DOUBLE_EQ(start, wheel.contactNoiseGain * wheel.spokeIntensity);
    wheel.omega = 0;
    for (int i = 0; i < 96; ++i) step(wheel, p);
    EXPECT_NEAR(wheel.card[0].noiseAmp / start, 1e-3, 1e-5);
    EXPECT_NE(wheel.card[0].noiseState, wheel.card[1].noiseState);
    for (int i = 0; i < 200; ++i) step(wheel, p);
    const std::uint32_t rng = wheel.card[0].noiseRng;
    step(wheel, p);
    EXPECT_EQ(wheel.card[0].noiseRng, rng); // below 1e-6 the noise is no longer computed
}

// Card Var 1 makes card B 6 % sharp and 18 % shorter; Card Var 0 makes the cards identical.
TEST(Cards, CardVarDetunesAndShortensCardB) {
    WheelParams p = pureParams();
    p.cards = 2;
    p.decay = 0.2;
    p.cardVar = 1;
    const double fs = 48000;
    Wheel wheel = readyWheel(p, fs);
    std::vector<double> left, right;
    strikeAndRecord(wheel, p, 12000, left, right);

    const double fA = measureFrequency(left, fs);
    const double fB = measureFrequency(right, fs);
    EXPECT_NEAR(fA, 950, 1);
    EXPECT_NEAR(fB / fA, 1.06, 1e-3);

    // -60 dB times from the envelope drop between 5 ms and 155 ms
    const size_t w = 240, later = 7200;
    const double dropA = std::log(peak(left, later, w) / peak(left, w, w));
    const double dropB = std::log(peak(right, later, w) / peak(right, w, w));
    EXPECT_NEAR(dropA / dropB, 0.82, 0.01);

    p.cardVar = 0;
    Wheel same = readyWheel(p, fs);
    strikeAndRecord(same, p, 4800, left, right);
    EXPECT_EQ(left, right);
}

struct NyquistCase {
    const char* name;
    std::int32_t material;
    double pitch;
    double fs;
    double cardVar;
    bool muted[6]; // card A modes 1-3, card B modes 1-3
};

class NyquistGuard : public ::testing::TestWithParam<NyquistCase> {};

// A mode at or above 0.45 fs is silenced instead of folding back as an alias.
TEST_P(NyquistGuard, MutesModesNearNyquist) {
    const NyquistCase c = GetParam();
    WheelParams p = freeParams();
    p.material = c.material;
    p.pitch = c.pitch;
    p.cardVar = c.cardVar;
    p.cards = 2;
    Wheel wheel = readyWheel(p, c.fs);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(wheel.decayK[i] == 0, c.muted[i]) << "mode " << i;
        EXPECT_TRUE(std::isfinite(wheel.cosK[i]) && std::isfinite(wheel.sinK[i]));
    }
    std::vector<double> left, right;
    strikeAndRecord(wheel, p, 1, left, right);
    for (int cardNo = 0; cardNo < 2; ++cardNo) {
        for (int m = 0; m < 3; ++m) {
            const Card& card = wheel.card[cardNo];
            const bool silent = card.re[m] == 0 && card.im[m] == 0;
            EXPECT_EQ(silent, c.muted[3 * cardNo + m]) << "card " << cardNo << " mode " << m;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NyquistGuard,
    ::testing::Values(
        // 5.4 x 3000 = 16200 Hz >= 14400 Hz
        NyquistCase{"metalAt32k", 2, 3000, 32000, 0, {false, false, true, false, false, true}},
        NyquistCase{"cardAt48k", 0, 950, 48000, 0, {false, false, false, false, false, false}},
        // 6.267 x 3000 = 18801 Hz passes at 44.1 kHz; card B's 6 % more does not
        NyquistCase{"cardBSharper", 0, 3000, 44100, 1, {false, false, true, false, true, true}},
        NyquistCase{"rubberLow", 4, 120, 48000, 1, {false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StrikePosCase {
    const char* name;
    double strikePos;
    std::int32_t modes;
    double weight[3];
};

class StrikeWeights : public ::testing::TestWithParam<StrikePosCase> {};

// Striking at a node of a mode leaves it out; Modes switches the upper modes off.
TEST_P(StrikeWeights, WeighModesByShapeAndCount) {
    const StrikePosCase c = GetParam();
    WheelParams p = freeParams();
    p.strikePos = c.strikePos;
    p.modes = c.modes;
    p.material = 1;
    Wheel wheel = readyWheel(p);
    for (int m = 0; m < 3; ++m)
        EXPECT_NEAR(wheel.gain[m], c.weight[m] * kMaterialSpecs[1].gain[m], 1e-12) << m;
    for (int i = 0; i < 6; ++i) EXPECT_GT(wheel.decayK[i], 0) << "coefficients of mode " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrikeWeights,
    ::testing::Values(
        StrikePosCase{"wholeCard", 0, 3, {1, 1, 1}},
        StrikePosCase{"atThreshold", 0.001, 3, {1, 1, 1}},
        StrikePosCase{"centre", 0.5, 3, {1, 0, 1}},
        StrikePosCase{"quarter", 0.25, 3, {std::sqrt(0.5), 1, std::sqrt(0.5)}},
        // clamped to 0.98, near the end where the third mode is strongest
        StrikePosCase{"edgeClamped",
                      1,
                      3,
                      {std::sin(0.02 * std::numbers::pi) / std::sin(0.06 * std::numbers::pi),
                       std::sin(0.04 * std::numbers::pi) / std::sin(0.06 * std::numbers::pi), 1}},
        StrikePosCase{"oneMode", 0, 1, {1, 0, 0}}, StrikePosCase{"twoModes", 0, 2, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ring kept at a new hit never exceeds 0.99, whatever the material and Ring.
TEST(Cards, RingKeepStaysWithinBounds) {
    for (std::int32_t material = 0; material < kMaterialCount; ++material) {
        for (double ring : {-0.5, 0.0, 0.5}) {
            WheelParams p;
            p.material = material;
            p.ring = ring;
            Wheel wheel = readyWheel(p);
            EXPECT_GE(wheel.ringKeep, 0);
            EXPECT_LE(wheel.ringKeep, 0.99);
        }
    }
    WheelParams metal;
    metal.material = 2;
    metal.ring = 0.5;
    EXPECT_EQ(readyWheel(metal).ringKeep, 0.99);
}

// The member defaults are the "card" material's coefficients at Pitch 950.
TEST(Cards, DefaultsAreTheCardMaterial) {
    const Wheel fresh;
    Wheel tuned = readyWheel(WheelParams{});
    for (int m = 0; m < 3; ++m) EXPECT_DOUBLE_EQ(tuned.gain[m], fresh.gain[m]);
    EXPECT_DOUBLE_EQ(tuned.contactNoiseGain, fresh.contactNoiseGain);
    EXPECT_NEAR(tuned.noiseLP, fresh.noiseLP, 1e-15);
    EXPECT_DOUBLE_EQ(tuned.ringKeep, fresh.ringKeep);
    EXPECT_DOUBLE_EQ(tuned.tunedPitch, fresh.tunedPitch);
}

struct HoldOffCase {
    double deflection;
    bool struck;
};

class SpringBack : public ::testing::TestWithParam<HoldOffCase> {};

// A card still bent back above 0.96 is not struck; a partly free one gives a weaker click.
TEST_P(SpringBack, HoldsOffWhileBentBack) {
    const HoldOffCase c = GetParam();
    WheelParams p = freeParams();
    Wheel wheel = readyWheel(p);
    wheel.omega = 15;
    wheel.card[0].im[0] = 0.25;
    wheel.card[0].deflection = c.deflection;
    const bool struck = wheel.strike(p, 1, 3, wheel.card[0], 0, 0);
    EXPECT_EQ(struck, c.struck);
    EXPECT_EQ(wheel.card[0].deflection, 1);
    EXPECT_EQ(wheel.spokeEvent, c.struck);
    if (c.struck) {
        EXPECT_NEAR(wheel.spokeIntensity, 0.6 * (1 - c.deflection), 1e-12);
        EXPECT_EQ(wheel.spokeIndex, 3);
    } else {
        EXPECT_EQ(wheel.card[0].im[0], 0.25);
        EXPECT_EQ(wheel.card[0].noiseAmp, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpringBack,
                         ::testing::Values(HoldOffCase{0, true}, HoldOffCase{0.5, true},
                                           HoldOffCase{0.96, true}, HoldOffCase{0.97, false},
                                           HoldOffCase{1, false}));

struct ReturnCase {
    const char* name;
    double returnSec;
    double boundaryEvery; // samples
    bool everyBoundary;   // else only the first
};

class ReturnTime : public ::testing::TestWithParam<ReturnCase> {};

// Every attempt bends the card back again, so spokes that keep arriving before it springs
// back past 0.96 (about 8 ms at Return 200 ms) never strike it.
TEST_P(ReturnTime, SpokesWhileBentBackAreSkipped) {
    const ReturnCase c = GetParam();
    WheelParams p = freeParams();
    p.spokes = 48;
    p.returnSec = c.returnSec;
    Wheel wheel = readyWheel(p);
    wheel.omega = test::kTwoPi * 48000 / (48 * c.boundaryEvery);
    step(wheel, p);
    const std::int32_t first = wheel.card[0].lastSpoke;
    const int strikes = test::countStrikes(wheel, p, 48000);
    const int boundaries = wheel.card[0].lastSpoke - first;
    ASSERT_GT(boundaries, 20);
    EXPECT_EQ(strikes, c.everyBoundary ? boundaries : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReturnTime,
                         ::testing::Values(ReturnCase{"shortReturnFastSpokes", 0.0005, 50, true},
                                           ReturnCase{"longReturnSlowSpokes", 0.2, 500, true},
                                           ReturnCase{"longReturnFastSpokes", 0.2, 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GlideCase {
    const char* name;
    double glideSec;
    double start;
    double expectedShare; // of the distance to the target covered by one hit
};

class Glide : public ::testing::TestWithParam<GlideCase> {};

// The glide moves once per spoke hit: 40 x glideSec hits make one time constant.
TEST_P(Glide, StepsOncePerHit) {
    const GlideCase c = GetParam();
    WheelParams p = freeParams();
    p.drift = 0;
    Wheel wheel = readyWheel(p);
    wheel.notePitch = 1000;
    wheel.glideSec = c.glideSec;
    wheel.glidedPitch = c.start;
    wheel.refreshTuning(p);
    const double expected = c.start + (1000 - c.start) * c.expectedShare;
    EXPECT_NEAR(wheel.glidedPitch, c.start > 0 ? expected : 1000, 1e-9);
    EXPECT_EQ(wheel.tunedPitch, wheel.glidedPitch); // far from 950: retuned
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Glide,
    ::testing::Values(GlideCase{"slide60ms", 0.06, 500, 1 - std::exp(-1 / 2.4)},
                      GlideCase{"shortSlideOneOverE", 0.01, 500, 1 - std::exp(-1.0)},
                      GlideCase{"noGlide", 0, 500, 1}, GlideCase{"fromNothing", 0.06, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Pitch rises with speed by drift; small moves keep the coefficients, timbre changes retune.
TEST(Cards, DriftAndRetuneThreshold) {
    WheelParams p = freeParams();
    p.drift = 1;
    Wheel wheel = readyWheel(p);
    wheel.omega = 15;
    wheel.refreshTuning(p);
    const double fast = wheel.glidedPitch;
    EXPECT_NEAR(fast, 950 * 1.09, 1e-9);
    EXPECT_EQ(wheel.tunedPitch, fast);

    wheel.omega = 15 * (1 - 0.003 / 0.09 * 1.09); // about 0.3 % lower
    wheel.refreshTuning(p);
    EXPECT_LT(wheel.glidedPitch, fast);
    EXPECT_EQ(wheel.tunedPitch, fast);

    p.ring = 0.1;
    wheel.refreshTuning(p);
    EXPECT_EQ(wheel.tunedPitch, wheel.glidedPitch);
    EXPECT_EQ(wheel.tunedRing, 0.1);
}

struct LoadCase {
    const char* name;
    double load;
    double inertia;
    double strength;
    bool stops;
};

class Load : public ::testing::TestWithParam<LoadCase> {};

// Each strike takes its energy from the wheel; a light wheel can be stopped by one.
TEST_P(Load, StrikeEnergyComesFromTheWheel) {
    const LoadCase c = GetParam();
    WheelParams p = freeParams();
    p.load = c.load;
    p.inertia = c.inertia;
    p.pedalGear = 0;
    Wheel wheel = readyWheel(p);
    wheel.omega = -15;
    ASSERT_TRUE(wheel.strike(p, c.strength, 0, wheel.card[0], 0, 0.5));
    if (c.stops) {
        EXPECT_EQ(wheel.omega, 0);
    } else if (c.load > 0) {
        EXPECT_GT(wheel.omega, -15);
        EXPECT_LT(wheel.omega, 0);
    } else {
        EXPECT_EQ(wheel.omega, -15);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Load,
                         ::testing::Values(LoadCase{"none", 0, 0.12, 1, false},
                                           LoadCase{"heavyWheel", 0.5, 0.12, 1, false},
                                           LoadCase{"lightWheel", 1, 0.001, 1.4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A strike in the sample the wheel stopped has size 0 but still chokes the ring.
TEST(Cards, StrikeAtStandstillChokesSilently) {
    WheelParams p = freeParams();
    Wheel wheel = readyWheel(p);
    wheel.card[0].im[0] = 0.5;
    wheel.omega = 0;
    ASSERT_TRUE(wheel.strike(p, 1, 2, wheel.card[0], 0, 0));
    EXPECT_DOUBLE_EQ(wheel.card[0].im[0], 0.5 * wheel.ringKeep);
    EXPECT_TRUE(wheel.spokeEvent);
    EXPECT_EQ(wheel.spokeIntensity, 0);
    EXPECT_EQ(wheel.card[0].deflection, 1);
}

} // namespace
} // namespace trovane

namespace trovane {
namespace {

// A dying ring, the spring-back and the noise end at exact zeros, never in denormals.
TEST(Cards, DecayEndsAtExactZero) {
    WheelParams p = test::freeParams();
    p.decay = 0.005;
    p.cards = 2;
    Wheel wheel = test::readyWheel(p);
    wheel.omega = 15;
    wheel.strike(p, 1, 0, wheel.card[0], 0, 0);
    wheel.strike(p, 1, 0, wheel.card[1], 1, 0);
    wheel.omega = 0;
    for (int i = 0; i < 48000; ++i) test::step(wheel, p);
    for (const Card& card : wheel.card) {
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(card.re[m], 0);
            EXPECT_EQ(card.im[m], 0);
        }
        EXPECT_EQ(card.deflection, 0);
        EXPECT_LE(card.noiseAmp, 1e-6);
    }
}

} // namespace
} // namespace trovane
