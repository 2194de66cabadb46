#include "card_sound.h"

#include "engine/materials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace trovane::test {
namespace {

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

// A hit whose note pitch was not finite mutes the card for that hit only: the next finite
// pitch retunes it at once, with or without a glide (which starts afresh from it).
TEST(Cards, ANonFinitePitchDoesNotStopTheRetuning) {
    const double bad[] = {HUGE_VAL, -HUGE_VAL, std::nan("")};
    for (const double glideSec : {0.0, 0.06}) {
        for (const double pitch : bad) {
            WheelParams p = freeParams();
            p.drift = 0;
            Wheel wheel = readyWheel(p);
            wheel.glideSec = glideSec;
            wheel.notePitch = pitch;
            wheel.refreshTuning(p);
            wheel.notePitch = 500;
            wheel.refreshTuning(p);
            EXPECT_TRUE(std::isfinite(wheel.glidedPitch)) << pitch << " glide " << glideSec;
            EXPECT_EQ(wheel.tunedPitch, wheel.glidedPitch) << pitch << " glide " << glideSec;
            for (int i = 0; i < 6; ++i) {
                EXPECT_TRUE(std::isfinite(wheel.cosK[i]) && std::isfinite(wheel.sinK[i]));
            }
        }
    }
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
} // namespace trovane::test
