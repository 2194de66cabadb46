/*
 * Checks the numbers the engine gets from the patch: the default patch, both through
 * makeWheelParams on a default Params and as the member defaults of WheelParams, then single
 * parameters stored and read back through makeWheelParams. It also checks the helpers that
 * setSampleRate derives from the rate, the per-spoke tables filled by fillSpokeTables, and what
 * clearMotion and clearCards reset. The mapping and rate tests are table-driven, so a new
 * parameter or rate is one more case row.
 */
#include "engine/wheel.h"
#include "engine/wheel_params.h"
#include "params/params.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace trovane {
namespace {

// The default patch in engine units.
void expectDefaultPatch(const WheelParams& w) {
    // Most fields are compared exactly, so they must reach the record as stored. pedalGear and
    // returnSec are computed (see the ratio and return cases below), so they get DOUBLE_EQ's
    // few-ulp tolerance.
    EXPECT_EQ(w.inertia, 0.35);
    EXPECT_EQ(w.motorKv, 1);
    EXPECT_EQ(w.motorR, 2);
    EXPECT_EQ(w.friction, 0.006);
    EXPECT_EQ(w.drag, 8e-5);
    EXPECT_EQ(w.brakeStrength, 0.8);
    EXPECT_EQ(w.brakeType, 0);
    EXPECT_EQ(w.brakeFade, 0);
    EXPECT_EQ(w.kick, 4);
    EXPECT_EQ(w.gearRatio, 1);
    EXPECT_EQ(w.governorOmega, 0);
    EXPECT_EQ(w.lockOn, 0);
    EXPECT_EQ(w.lockOmega, 0);
    EXPECT_EQ(w.lockTargetRev, 0);
    EXPECT_EQ(w.tachScale, 1);
    EXPECT_EQ(w.clutch, 0);
    EXPECT_EQ(w.pedal, 0);
    EXPECT_EQ(w.wobble, 0.15);
    EXPECT_EQ(w.spokeVar, 0.3);
    EXPECT_EQ(w.spacing, 0);
    EXPECT_EQ(w.pitch, 950);
    EXPECT_EQ(w.decay, 0.06);
    EXPECT_EQ(w.level, 0.5);
    EXPECT_EQ(w.spokes, 10);
    EXPECT_EQ(w.material, 0);
    EXPECT_DOUBLE_EQ(w.pedalGear, 2.6);
    EXPECT_FALSE(w.shifting);
    EXPECT_EQ(w.bright, 0.35);
    EXPECT_EQ(w.drift, 0.15);
    EXPECT_TRUE(w.voiceOn);
    EXPECT_EQ(w.stretch, 0);
    EXPECT_EQ(w.strikePos, 0);
    EXPECT_EQ(w.modes, 3);
    EXPECT_EQ(w.contact, 1);
    EXPECT_EQ(w.ring, 0);
    EXPECT_EQ(w.load, 0);
    EXPECT_EQ(w.imbalance, 0);
    EXPECT_DOUBLE_EQ(w.returnSec, 0.0005);
    EXPECT_EQ(w.stiction, 0);
    EXPECT_EQ(w.cards, 1);
    EXPECT_EQ(w.spread, 0.5);
    EXPECT_EQ(w.cardVar, 0.15);
}

// From the parameter table's defaults, and as the member defaults of a fresh record.
TEST(WheelParamsFromParams, DefaultPatch) {
    // A default-constructed Params holds each parameter's table default, so both sources must give
    // the same record.
    const Params params;
    expectDefaultPatch(makeWheelParams(params));
    expectDefaultPatch(WheelParams{});
}

// name becomes the test-name suffix through the generator lambda at the end of the instantiation.
// values are stored in order before the check runs on the result of makeWheelParams.
struct MappingCase {
    const char* name;
    std::vector<std::pair<ParamId, double>> values;
    std::function<void(const WheelParams&)> check;
};

class WheelParamsMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WheelParamsMapping, FollowsTheParameters) {
    const MappingCase& c = GetParam();
    Params params;
    // A rejected store would leave the default in place and the check would then test the wrong
    // input, so a failing store stops the case at once.
    for (const auto& [id, value] : c.values) ASSERT_TRUE(params.store(id, value));
    c.check(makeWheelParams(params));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelParamsMapping,
    ::testing::Values(
        MappingCase{"greaseCutsFriction",
                    {{kFriction, 0.01}, {kGrease, 1}},
                    [](const WheelParams& w) { EXPECT_NEAR(w.friction, 0.0012, 1e-15); }},
        MappingCase{"ratioAndTrimGearTheDrive",
                    {{kRatio, 10}, {kInTrim, 0.3}},
                    [](const WheelParams& w) {
                        // Ratio 10 maps to a gear of 4, and the trim of 0.3 multiplies it by 1 +
                        // 0.3.
                        EXPECT_DOUBLE_EQ(w.gearRatio, 1.3 * 4);
                        // The pedal gear is built from the untrimmed gear: 4 × 1.6 + 1 = 7.4. The
                        // default gear of 1 gives the default 1 × 1.6 + 1 = 2.6.
                        EXPECT_DOUBLE_EQ(w.pedalGear, 4 * 1.6 + 1);
                    }},
        MappingCase{"lowestRatio",
                    {{kRatio, 1}},
                    [](const WheelParams& w) {
                        // Ratio 1 is the lowest step and gives a third; with no trim the factor
                        // stays 1.
                        EXPECT_DOUBLE_EQ(w.gearRatio, 1.0 / 3);
                        // 1/3 × 1.6 + 1 ≈ 1.533.
                        EXPECT_DOUBLE_EQ(w.pedalGear, 1.0 / 3 * 1.6 + 1);
                    }},
        MappingCase{"sendAndTrimScaleTheTach",
                    {{kTach, 2}, {kSend, 1}, {kOutTrim, -0.3}},
                    [](const WheelParams& w) { EXPECT_DOUBLE_EQ(w.tachScale, 2 / (0.7 / 3)); }},
        MappingCase{"twoCardsAndVoiceOff",
                    {{kCards, 1}, {kVoice, 0}},
                    [](const WheelParams& w) {
                        // The stored card value counts from zero, so 1 means two cards; voice 0
                        // turns the voice off.
                        EXPECT_EQ(w.cards, 2);
                        EXPECT_FALSE(w.voiceOn);
                    }},
        MappingCase{
            "voiceTwoIsOn", {{kVoice, 2}}, [](const WheelParams& w) { EXPECT_TRUE(w.voiceOn); }},
        MappingCase{"steppedFieldsTruncate",
                    {{kSpokes, 48}, {kMaterial, 4}, {kModes, 1}, {kBrakeType, 2}},
                    [](const WheelParams& w) {
                        // Stepped parameters stored as whole numbers come through as the same
                        // integers.
                        EXPECT_EQ(w.spokes, 48);
                        EXPECT_EQ(w.material, 4);
                        EXPECT_EQ(w.modes, 1);
                        EXPECT_EQ(w.brakeType, 2);
                    }},
        MappingCase{"returnInSeconds",
                    {{kReturn, 200}},
                    [](const WheelParams& w) { EXPECT_DOUBLE_EQ(w.returnSec, 0.2); }},
        MappingCase{"clutchAndPedalPassThrough",
                    {{kClutch, 0.7}, {kPedal, 0.25}, {kSpacing, 1}, {kImbalance, 0.4}},
                    [](const WheelParams& w) {
                        // These four are copied unchanged, hence exact comparison.
                        EXPECT_EQ(w.clutch, 0.7);
                        EXPECT_EQ(w.pedal, 0.25);
                        EXPECT_EQ(w.spacing, 1);
                        EXPECT_EQ(w.imbalance, 0.4);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// gateLen and motionSteps are the values setSampleRate must derive from fs.
struct RateCase {
    double fs;
    std::int32_t gateLen;
    std::int32_t motionSteps;
};

class SampleRate : public ::testing::TestWithParam<RateCase> {};

// Activation helpers: gate of 1 ms (at least two samples, so that it shows), motion steps of at
// most 1/2000 s (the whole sample from 2 kHz up), spring-back recomputed, fixed per-spoke tables.
TEST_P(SampleRate, ActivationHelpers) {
    const RateCase c = GetParam();
    Wheel wheel;
    // Any value other than -1 here, so the test shows that setSampleRate resets it.
    wheel.lastReturn = 0.0005;
    wheel.setSampleRate(c.fs);
    EXPECT_EQ(wheel.fs, c.fs);
    EXPECT_EQ(wheel.dt, 1 / c.fs);
    // gateLen is fs / 1000 truncated, with a floor of 2. For example 44100 gives 44, 2000 gives 2,
    // and 1999 gives 1 before the floor raises it to 2.
    EXPECT_EQ(wheel.gateLen, c.gateLen);
    // The smallest step count that keeps each step at or below 1/2000 s. 1999 Hz needs 2 steps,
    // and so does 1000 Hz, where 1/1000 ÷ 2 is exactly 1/2000.
    EXPECT_EQ(wheel.motionSteps, c.motionSteps);
    // Exact equality: the steps must add back to the whole sample without rounding drift.
    EXPECT_EQ(wheel.motionDt * c.motionSteps, wheel.dt);
    EXPECT_LE(wheel.motionDt, 1 / 2000.0);
    EXPECT_EQ(wheel.lastReturn, -1);

    wheel.fillSpokeTables();
    // A second, independent wheel must get identical tables, so the tables depend on nothing in
    // the instance.
    Wheel again;
    again.fillSpokeTables();
    for (int i = 0; i < Wheel::kMaxSpokes; ++i) {
        // spokeRand lies in [-0.5, 0.5) and spokeGain in [0.75, 1.25).
        EXPECT_GE(wheel.spokeRand[i], -0.5);
        EXPECT_LT(wheel.spokeRand[i], 0.5);
        EXPECT_GE(wheel.spokeGain[i], 0.75);
        EXPECT_LT(wheel.spokeGain[i], 1.25);
        EXPECT_EQ(wheel.spokeRand[i], again.spokeRand[i]);
        EXPECT_EQ(wheel.spokeGain[i], again.spokeGain[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleRate,
                         ::testing::Values(RateCase{44100, 44, 1}, RateCase{48000, 48, 1},
                                           RateCase{96000, 96, 1}, RateCase{22050, 22, 1},
                                           RateCase{2000, 2, 1}, RateCase{1999, 2, 2},
                                           RateCase{1234.5678, 2, 2}, RateCase{1000, 2, 2},
                                           RateCase{1.6e6, 1600, 1}));

// Clearing stops the wheel and silences the cards, each with its own noise seed; the last
// position is kept for the next sample to overwrite.
TEST(WheelClear, MotionAndCards) {
    Wheel wheel;
    wheel.omega = 3;
    wheel.angleRev = 7.5;
    wheel.brakeEff = 0.4;
    wheel.gateCountdown = 9;
    wheel.spokeEvent = true;
    wheel.card[1].im[2] = 0.3;
    wheel.card[1].lastSpoke = 12;
    wheel.card[1].lastPos = 12.5;
    wheel.card[0].noiseRng = 77;
    // Both calls are needed: motion and card state are reset separately.
    wheel.clearMotion();
    wheel.clearCards();
    EXPECT_EQ(wheel.omega, 0);
    EXPECT_EQ(wheel.angleRev, 0);
    // The brake efficiency returns to 1, not 0.
    EXPECT_EQ(wheel.brakeEff, 1);
    EXPECT_EQ(wheel.gateCountdown, 0);
    EXPECT_FALSE(wheel.spokeEvent);
    EXPECT_EQ(wheel.card[1].im[2], 0);
    // lastSpoke -1 marks a card without a reference position.
    EXPECT_EQ(wheel.card[1].lastSpoke, -1);
    // lastPos keeps its old value; the next sample writes a new one.
    EXPECT_EQ(wheel.card[1].lastPos, 12.5);
    // Each card gets its own fixed seed back, whatever value it held before.
    EXPECT_EQ(wheel.card[0].noiseRng, 0x1234567u);
    EXPECT_EQ(wheel.card[1].noiseRng, 0x9E3779B9u);
}

} // namespace
} // namespace trovane
