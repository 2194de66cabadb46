#include "card_sound.h"

#include "engine/materials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace trovane::test {
namespace {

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
    EXPECT_NEAR(test::measureFrequency(left, c.fs), c.pitch, c.pitch * 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RingPitch,
                         ::testing::Values(PitchCase{0, 950, 48000}, PitchCase{2, 120, 44100},
                                           PitchCase{3, 3000, 96000}, PitchCase{1, 2000, 32000},
                                           PitchCase{4, 440, 48000}));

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
        const double stretched = test::componentAt(left, std::pow(ratio, 1.3) * 300, fs);
        const double plain = test::componentAt(left, ratio * 300, fs);
        EXPECT_GT(stretched, 20 * plain) << "mode " << m;
    }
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

    const double fA = test::measureFrequency(left, fs);
    const double fB = test::measureFrequency(right, fs);
    EXPECT_NEAR(fA, 950, 1);
    EXPECT_NEAR(fB / fA, 1.06, 1e-3);

    // -60 dB times from the envelope drop between 5 ms and 155 ms
    const size_t w = 240, later = 7200;
    const double dropA = std::log(test::peak(left, later, w) / test::peak(left, w, w));
    const double dropB = std::log(test::peak(right, later, w) / test::peak(right, w, w));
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
            WheelParams p = test::testParams();
            p.material = material;
            p.ring = ring;
            Wheel wheel = readyWheel(p);
            EXPECT_GE(wheel.ringKeep, 0);
            EXPECT_LE(wheel.ringKeep, 0.99);
        }
    }
    WheelParams metal = test::testParams();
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

} // namespace
} // namespace trovane::test
