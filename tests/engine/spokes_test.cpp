#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace trovane {
namespace {

using test::freeParams;
using test::readyWheel;
using test::step;

int wrap(int k, int n) {
    return ((k % n) + n) % n;
}

struct DirectionCase {
    double omega;
    int spokes;
};

class SpokeNumber : public ::testing::TestWithParam<DirectionCase> {};

// Crossing boundary k forward strikes spoke k; crossing it backward strikes spoke k - 1:
// the spoke between the boundaries, the same in both directions of travel.
TEST_P(SpokeNumber, NamesTheSpokeEntered) {
    const DirectionCase c = GetParam();
    WheelParams p = freeParams();
    p.spokes = c.spokes;
    Wheel wheel = readyWheel(p);
    wheel.angleRev = 0.37;
    wheel.omega = c.omega;
    step(wheel, p); // the first sample only records the position

    // long enough for a dozen strikes or more
    const double perSecond = std::abs(c.omega) * c.spokes / test::kTwoPi;
    const int samples = static_cast<int>((12 / perSecond + 1) * 48000);
    const int strikes =
        test::forEachStrike(wheel, p, samples, [&](double before, double after, int strike) {
            const int boundary = static_cast<int>(std::floor(std::max(before, after)));
            const int expected =
                c.omega > 0 ? wrap(boundary, c.spokes) : wrap(boundary - 1, c.spokes);
            ASSERT_EQ(wheel.spokeIndex, expected) << "strike " << strike;
        });
    EXPECT_GE(strikes, 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpokeNumber,
                         ::testing::Values(DirectionCase{9, 10}, DirectionCase{-9, 10},
                                           DirectionCase{-25, 48}, DirectionCase{4, 1},
                                           DirectionCase{-4, 3}));

// Uneven spacing moves the boundary of each spoke by 0.35 x spacing x spokeRand of a
// spoke, the same shift on every revolution.
TEST(Spokes, SpacingShiftsEachBoundaryByItsOwnAmount) {
    WheelParams p = freeParams();
    p.spokes = 10;
    p.spacing = 1;
    Wheel wheel = readyWheel(p);
    wheel.omega = 1.5; // about 2.4 spokes per second: a fine position resolution
    step(wheel, p);

    double largest = 0;
    const int strikes =
        test::forEachStrike(wheel, p, 12 * 48000, [&](double before, double after, int) {
            // the boundary lies between the two positions
            const int k = static_cast<int>(std::round(after));
            const double shift = 0.35 * wheel.spokeRand[wrap(k, p.spokes)];
            ASSERT_LE(before, k + shift);
            ASSERT_GE(after, k + shift);
            ASSERT_EQ(wheel.spokeIndex, wrap(k, p.spokes));
            largest = std::max(largest, std::abs(after - k));
        });
    EXPECT_GE(strikes, 25); // more than two revolutions
    EXPECT_LE(largest, 0.175 + 1e-3);
    EXPECT_GT(largest, 0.02); // the boundaries did move
}

struct SpreadCase {
    double spread;
    double expectedOffset; // card B's strike after card A's, in strike periods
};

class TwoCards : public ::testing::TestWithParam<SpreadCase> {};

// Card B is struck spread spokes behind card A; only card A raises the gate and the event.
TEST_P(TwoCards, SecondCardFollowsBySpread) {
    const SpreadCase c = GetParam();
    WheelParams p = freeParams();
    p.spokes = 12;
    p.cards = 2;
    p.spread = c.spread;
    Wheel wheel = readyWheel(p);
    wheel.omega = 5; // 9.5 strikes per second, 5026 samples apart
    step(wheel, p);

    std::vector<int> hitsA, hitsB;
    for (int i = 0; i < 3 * 48000; ++i) {
        step(wheel, p);
        const bool a = wheel.spokeEvent;
        const bool b = wheel.card[1].deflection == 1; // set by this sample's strike only
        wheel.spokeEvent = false;
        if (a) hitsA.push_back(i);
        if (b) hitsB.push_back(i);
        ASSERT_EQ(wheel.gateCountdown == wheel.gateLen - 1, a) << "gate at sample " << i;
    }
    ASSERT_GE(hitsA.size(), 20u);
    ASSERT_GE(hitsB.size(), 20u);
    const double period = test::kTwoPi / (wheel.omega * p.spokes) * 48000;
    for (int b : hitsB) {
        // the nearest card A strike at or before b
        int a = -1;
        for (int x : hitsA)
            if (x <= b) a = x;
        if (a < 0) continue;
        EXPECT_NEAR((b - a) / period, c.expectedOffset, 1.5 / period) << "B strike at " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoCards,
                         ::testing::Values(SpreadCase{0, 0}, SpreadCase{0.5, 0.5},
                                           SpreadCase{0.25, 0.25}));

// Voice off: silent outputs while the cards still ring and the tachometer still reads.
TEST(Spokes, VoiceOffSilencesOnlyTheSound) {
    WheelParams p = freeParams();
    p.voiceOn = false;
    p.cards = 2;
    Wheel wheel = readyWheel(p);
    wheel.omega = 10;
    double ring = 0;
    for (int i = 0; i < 48000; ++i) {
        const test::Sample s = step(wheel, p);
        ASSERT_EQ(s.left, 0);
        ASSERT_EQ(s.right, 0);
        ASSERT_DOUBLE_EQ(s.tach, p.motorKv * wheel.omega * p.tachScale);
        ring = std::max(ring, std::abs(wheel.card[0].im[0]) + std::abs(wheel.card[1].im[0]));
    }
    EXPECT_GT(ring, 1e-3);
}

// Faster than one boundary per sample: each card is struck once per sample at most.
TEST(Spokes, SeveralBoundariesInOneSampleGiveOneStrike) {
    WheelParams p = freeParams();
    p.spokes = 48;
    p.returnSec = 1e-5; // springs back within a sample
    p.cards = 2;
    Wheel wheel = readyWheel(p);
    wheel.omega = 3.2 * test::kTwoPi * 48000 / p.spokes; // 3.2 boundaries per sample
    step(wheel, p);

    const int n = 1000;
    const std::int32_t firstSpoke = wheel.card[0].lastSpoke;
    const int strikes = test::countStrikes(wheel, p, n);
    EXPECT_EQ(strikes, n);
    EXPECT_NEAR(wheel.card[0].lastSpoke - firstSpoke, 3.2 * n, 2);
    for (int m = 0; m < 3; ++m) EXPECT_TRUE(std::isfinite(wheel.card[0].im[m]));
}

// Turning backwards from angle 0 passes boundary index -1 like any other: every spoke
// strikes, the first one included.
TEST(Spokes, BackwardFromZeroStrikesEverySpoke) {
    WheelParams p = freeParams();
    p.spokes = 10;
    Wheel wheel = readyWheel(p);
    wheel.omega = -test::kTwoPi / p.spokes * 48000 / 1000.0; // a spoke every 1000 samples
    std::vector<int> spokes;
    for (int i = 0; i < 5500; ++i) {
        step(wheel, p);
        if (wheel.spokeEvent) spokes.push_back(wheel.spokeIndex);
        wheel.spokeEvent = false;
    }
    // boundaries -1 .. -5 crossed (the first sample only records boundary -1)
    EXPECT_EQ(spokes, (std::vector<int>{8, 7, 6, 5, 4}));
}

// A card without reference only records where it is; a wheel at rest on entry to the sample
// strikes nothing, even when the drive sets it moving across a boundary.
TEST(Spokes, NoStrikeWithoutReferenceOrFromRest) {
    WheelParams p = freeParams();
    p.spokes = 10;
    Wheel wheel = readyWheel(p);
    wheel.angleRev = 0.0999999; // just below boundary 1
    wheel.omega = 5;
    step(wheel, p);
    EXPECT_FALSE(wheel.spokeEvent);
    EXPECT_EQ(wheel.card[0].lastSpoke, 1);

    Wheel rest = readyWheel(p);
    rest.angleRev = 0.0999999;
    step(rest, p); // records boundary 0
    p.clutch = 1;
    step(rest, p, 1e6); // a huge drive crosses boundary 1 in this very sample
    EXPECT_GT(rest.omega, 0);
    EXPECT_EQ(rest.card[0].lastSpoke, 1);
    EXPECT_FALSE(rest.spokeEvent);
}

// Each card A strike opens a gate of gateLen samples (counting down from this sample).
TEST(Spokes, GatePulseLength) {
    WheelParams p = freeParams();
    p.spokes = 4;
    Wheel wheel = readyWheel(p, 44100);
    ASSERT_EQ(wheel.gateLen, 44);
    wheel.omega = 20;
    step(wheel, p);
    int open = 0, strikes = 0;
    for (int i = 0; i < 44100; ++i) {
        step(wheel, p);
        if (wheel.spokeEvent) ++strikes;
        wheel.spokeEvent = false;
        if (wheel.gateCountdown > 0) ++open;
    }
    ASSERT_GT(strikes, 0);
    EXPECT_NEAR(open, strikes * 43, 43);
}

// The first rising zero crossing at or after sample from, interpolated.
double risingZero(const std::vector<double>& x, size_t from) {
    for (size_t i = from + 1; i < x.size(); ++i)
        if (x[i - 1] < 0 && x[i] >= 0) return (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
    return -1;
}

// A crossing later within the sample rings later by the same fraction: the click is timed
// to a fraction of a sample, not to the sample grid.
TEST(Spokes, SubSampleStrikeTiming) {
    WheelParams p = freeParams();
    p.spokes = 8;
    p.modes = 1;
    p.contact = 0;
    p.decay = 0.4;
    const double omega = 10;
    const double perSample = omega / test::kTwoPi / 48000 * p.spokes; // spokes per sample
    for (double shift : {0.1, 0.3, 0.5, 0.85}) {
        std::vector<double> out[2];
        for (int k = 0; k < 2; ++k) {
            Wheel wheel = readyWheel(p);
            // boundary 1 is crossed 10.05 (+ shift) samples after the start
            wheel.angleRev = (1 - (10.05 + (k ? shift : 0)) * perSample) / p.spokes;
            wheel.omega = omega;
            for (int i = 0; i < 400; ++i) out[k].push_back(step(wheel, p).left);
        }
        const double delay = risingZero(out[1], 12) - risingZero(out[0], 12);
        EXPECT_NEAR(delay, shift, 0.01) << "shift " << shift;
    }
}

} // namespace
} // namespace trovane
