#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace trovane {
namespace {

using test::freeParams;
using test::readyWheel;
using test::step;

struct FreeRunCase {
    double omega;
    int spokes;
    double wobble;
};

class FreeRun : public ::testing::TestWithParam<FreeRunCase> {};

// Without losses or drive the speed stays exactly constant and card A is struck
// omega x n / 2 pi times per second, in either direction, with or without wobble.
TEST_P(FreeRun, KeepsSpeedAndStrikesAtSpokeRate) {
    const FreeRunCase c = GetParam();
    WheelParams p = freeParams();
    p.spokes = c.spokes;
    p.wobble = c.wobble;
    Wheel wheel = readyWheel(p);
    wheel.omega = c.omega;

    const int seconds = 4;
    const int strikes = test::countStrikes(wheel, p, seconds * 48000);

    EXPECT_EQ(wheel.omega, c.omega);
    const double expected = std::abs(c.omega) * c.spokes / test::kTwoPi * seconds;
    EXPECT_NEAR(strikes, expected, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeRun,
                         ::testing::Values(FreeRunCase{10, 24, 0}, FreeRunCase{-7, 10, 0},
                                           FreeRunCase{30, 48, 0}, FreeRunCase{3, 1, 0},
                                           FreeRunCase{12.5, 36, 1.0}, FreeRunCase{-20, 17, 0.5}));

struct CoastCase {
    const char* name;
    double friction;
    double drag;
    double brake;
    std::int32_t brakeType;
    double omega;
};

class CoastDown : public ::testing::TestWithParam<CoastCase> {};

// Friction and brake bring the wheel to exactly 0 and it stays there: no swing back.
TEST_P(CoastDown, StopsAtExactlyZeroAndStays) {
    const CoastCase c = GetParam();
    WheelParams p = freeParams();
    p.friction = c.friction;
    p.drag = c.drag;
    p.brakeType = c.brakeType;
    p.inertia = 0.01; // a light wheel: stops within seconds
    Wheel wheel = readyWheel(p);
    wheel.omega = c.omega;

    const double dir = c.omega > 0 ? 1 : -1;
    int stoppedAt = -1;
    for (int i = 0; i < 20 * 48000; ++i) {
        step(wheel, p, 0, c.brake);
        ASSERT_GE(wheel.omega * dir, 0) << "reversed at sample " << i;
        if (wheel.omega == 0 && stoppedAt < 0) stoppedAt = i;
    }
    ASSERT_GE(stoppedAt, 0) << "never stopped";
    EXPECT_EQ(wheel.omega, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoastDown,
                         ::testing::Values(CoastCase{"friction", 0.004, 0, 0, 0, 3},
                                           CoastCase{"frictionBackwards", 0.01, 0, 0, 0, -5},
                                           CoastCase{"frictionAndDrag", 0.006, 8e-5, 0, 0, 5},
                                           CoastCase{"discBrake", 0, 0, 0.5, 0, 10},
                                           CoastCase{"drumBrake", 0, 0, 1, 1, -10},
                                           CoastCase{"regenBrakeAndFriction", 0.002, 0, 1, 2, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

// An imbalance torque stronger than friction at the reversal lets the wheel rock back.
TEST(Motion, StrongImbalanceSwingsBack) {
    WheelParams p = freeParams();
    p.friction = 0.004;
    p.imbalance = 0.5;
    Wheel wheel = readyWheel(p);
    wheel.omega = 0.5; // too slow to pass over the heavy side
    double lowest = 0;
    for (int i = 0; i < 4 * 48000; ++i) {
        step(wheel, p);
        lowest = std::min(lowest, wheel.omega);
    }
    EXPECT_LT(lowest, -0.1);
}

struct StictionCase {
    double stiction;
    double omega;
    double imbalance;
    bool stuck;
};

class Stiction : public ::testing::TestWithParam<StictionCase> {};

// Below 0.03 rad/s a net torque under (4 x stiction + 1) x friction stops the wheel dead.
TEST_P(Stiction, StopsDeadBelowBreakaway) {
    const StictionCase c = GetParam();
    WheelParams p = freeParams();
    p.friction = 0.004;
    p.stiction = c.stiction;
    p.imbalance = c.imbalance;
    Wheel wheel = readyWheel(p);
    wheel.angleRev = 0.1;
    wheel.omega = c.omega;
    bool alwaysZero = true;
    for (int i = 0; i < 48000; ++i) {
        step(wheel, p);
        alwaysZero = alwaysZero && wheel.omega == 0;
    }
    EXPECT_EQ(alwaysZero, c.stuck);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stiction,
                         ::testing::Values(
                             // 0.012 breakaway against friction 0.004 alone
                             StictionCase{0.5, 0.02, 0, true}, StictionCase{0.5, -0.029, 0, true},
                             // imbalance 0.01 gives at most 0.006: held
                             StictionCase{0.5, 0, 0.01, true},
                             // no stiction: the same imbalance nudges the wheel at rest
                             StictionCase{0, 0, 0.01, false},
                             // imbalance 0.1 gives up to 0.06: breaks away
                             StictionCase{0.5, 0, 0.1, false},
                             // too fast to stick at once
                             StictionCase{0.5, 0.5, 0, false}));

struct BrakeCase {
    const char* name;
    std::int32_t brakeType;
    double brake;
    double omega;
    double torque; // expected brake torque
};

class BrakeTorque : public ::testing::TestWithParam<BrakeCase> {};

// The brake torque read back from one sample's deceleration of a lossless wheel.
TEST_P(BrakeTorque, MatchesTheBrakeLaw) {
    const BrakeCase c = GetParam();
    WheelParams p = freeParams();
    p.brakeType = c.brakeType;
    Wheel wheel = readyWheel(p);
    wheel.omega = c.omega;
    step(wheel, p, 0, c.brake);
    const double inertia = (0.1 * p.pedalGear * p.pedalGear + 1) * p.inertia;
    const double torque = (c.omega - wheel.omega) * inertia / wheel.dt;
    EXPECT_NEAR(torque, c.torque, 1e-9 * std::max(1.0, c.torque));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrakeTorque,
                         ::testing::Values(BrakeCase{"discFull", 0, 1, 10, 0.8},
                                           BrakeCase{"discDouble", 0, 2, 10, 1.6},
                                           BrakeCase{"drumDouble", 1, 2, 10, 2 / 0.406 * 0.4 * 0.8},
                                           BrakeCase{"drumHalf", 1, 0.5, 10, 0.5 / 0.7 * 0.4 * 0.8},
                                           BrakeCase{"regenFast", 2, 1, 10, 0.8 * 6},
                                           BrakeCase{"regenSlow", 2, 1, 1, 0.8 * 0.6},
                                           BrakeCase{"unknownTypeIsDisc", 7, 1, 10, 0.8},
                                           BrakeCase{"atRestNoTorque", 0, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fading brake loses grip as it heats, and is cold again as soon as fade is off.
TEST(Motion, BrakeFadeWeakensThenResets) {
    WheelParams p = freeParams();
    p.brakeFade = 1;
    p.governorOmega = 0;
    Wheel wheel = readyWheel(p);
    for (int i = 0; i < 48000; ++i) {
        wheel.omega = 20; // hold the speed: the brake keeps heating
        step(wheel, p, 0, 1);
    }
    EXPECT_GT(wheel.brakeHeat, 0);
    EXPECT_LT(wheel.brakeEff, 0.9);

    p.brakeFade = 0;
    step(wheel, p, 0, 1);
    EXPECT_EQ(wheel.brakeHeat, 0);
    EXPECT_EQ(wheel.brakeEff, 1);
}

// With the clutch engaged the motor runs up toward drive / kV; its back voltage brakes a
// wheel spun faster than that even at zero drive. The governor caps the speed.
TEST(Motion, MotorGovernorAndTachometer) {
    WheelParams p = freeParams();
    p.clutch = 1;
    p.motorKv = 1.5;
    p.tachScale = 0.5;
    Wheel wheel = readyWheel(p);
    test::Sample s;
    for (int i = 0; i < 10 * 48000; ++i) s = step(wheel, p, 12);
    EXPECT_NEAR(wheel.omega, 12 / 1.5, 1e-3);
    EXPECT_DOUBLE_EQ(s.tach, 1.5 * wheel.omega * 0.5);

    wheel.omega = 30;
    for (int i = 0; i < 10 * 48000; ++i) step(wheel, p, 0);
    EXPECT_LT(std::abs(wheel.omega), 1e-3);

    p.governorOmega = 4;
    for (int i = 0; i < 48000; ++i) {
        step(wheel, p, 12);
        ASSERT_LE(wheel.omega, 4);
    }
    EXPECT_EQ(wheel.omega, 4);
}

// The crank drives a resting wheel, gives nothing while shifting and nothing past 13 x g.
TEST(Motion, PedalCrank) {
    WheelParams p = freeParams();
    p.pedal = 1;
    Wheel wheel = readyWheel(p);
    for (int i = 0; i < 48000; ++i) step(wheel, p);
    EXPECT_GT(wheel.omega, 1);

    WheelParams shifting = p;
    shifting.shifting = true;
    const double before = wheel.omega;
    for (int i = 0; i < 4800; ++i) step(wheel, shifting);
    EXPECT_EQ(wheel.omega, before);

    wheel.omega = 13 * p.pedalGear + 1;
    const double fast = wheel.omega;
    for (int i = 0; i < 4800; ++i) step(wheel, p);
    EXPECT_EQ(wheel.omega, fast);
}

// The host lock pulls the wheel to the lock speed and its angle onto the target.
TEST(Motion, LockPullsSpeedAndPhase) {
    WheelParams p = freeParams();
    p.friction = 0.004;
    p.lockOn = 1;
    p.lockOmega = test::kTwoPi; // one revolution per second
    Wheel wheel = readyWheel(p);
    wheel.angleRev = 0.3;
    const double startRev = 0.0;
    for (int i = 0; i < 20 * 48000; ++i) {
        p.lockTargetRev = startRev + i / 48000.0;
        step(wheel, p);
    }
    EXPECT_NEAR(wheel.omega, test::kTwoPi, 0.01);
    const double error = p.lockTargetRev - wheel.angleRev;
    EXPECT_NEAR(error - std::round(error), 0, 0.01);
}

// Out-of-range settings and a NaN drive are clamped or carried along, never undefined
// behaviour (the sanitizer build runs this too).
TEST(Motion, HostileInputsStayHarmless) {
    WheelParams p = test::testParams();
    p.spokes = 1000;
    p.material = 99;
    p.modes = 0;
    p.cards = 5;
    p.brakeType = -3;
    p.spacing = 1;
    p.wobble = 1;
    p.returnSec = -1;
    Wheel wheel = test::readyWheel(p);
    wheel.omega = 1e6;
    for (int i = 0; i < 1000; ++i) step(wheel, p, 0, 2);
    EXPECT_GE(wheel.card[0].lastSpoke, 0);

    wheel.angleRev = 1e12; // beyond the index range
    step(wheel, p);
    EXPECT_EQ(wheel.card[0].lastSpoke, 0);

    step(wheel, p, std::nan(""));
    p.clutch = 1;
    step(wheel, p, std::nan(""));
    for (int i = 0; i < 100; ++i) step(wheel, p);
    EXPECT_TRUE(std::isnan(wheel.omega));

    p.spokes = -4;
    Wheel zero = test::readyWheel(p);
    zero.omega = 5;
    for (int i = 0; i < 48000; ++i) step(zero, p);
    EXPECT_TRUE(std::isfinite(zero.angleRev));
}

struct SubStepCase {
    const char* name;
    void (*set)(WheelParams&);
    double omega, drive, brake;
};

class SubSteps : public ::testing::TestWithParam<SubStepCase> {};

// Below 2 kHz the wheel's motion runs in equal sub-steps of at most 1/2000 s: at 1 kHz it moves
// as at 2 kHz seen every other sample (the same law, the same steps), under every torque.
TEST_P(SubSteps, AtOneKilohertzTheWheelMovesAsAtTwo) {
    const SubStepCase c = GetParam();
    WheelParams p = test::testParams();
    c.set(p);
    Wheel slow = readyWheel(p, 1000);
    Wheel fast = readyWheel(p, 2000);
    slow.omega = fast.omega = c.omega;
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * (1 + std::abs(b));
    };
    for (int i = 0; i < 3000; ++i) {
        const double tach = step(slow, p, c.drive, c.brake).tach;
        step(fast, p, c.drive, c.brake);
        const double tachFast = step(fast, p, c.drive, c.brake).tach;
        ASSERT_TRUE(near(slow.omega, fast.omega)) << i << ": " << slow.omega << " " << fast.omega;
        ASSERT_TRUE(near(slow.angleRev, fast.angleRev)) << i;
        ASSERT_TRUE(near(slow.brakeHeat, fast.brakeHeat)) << i;
        ASSERT_TRUE(near(tach, tachFast)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Torques, SubSteps,
    ::testing::Values(
        SubStepCase{"motor", [](WheelParams& p) { p.clutch = 1; }, 0, 8, 0},
        SubStepCase{"fadingDisc", [](WheelParams& p) { p.brakeFade = 1; }, 40, 0, 0.5},
        SubStepCase{"drum", [](WheelParams& p) { p.brakeType = 1; }, 30, 0, 0.3},
        SubStepCase{"regenerative", [](WheelParams& p) { p.brakeType = 2; }, 30, 0, 0.3},
        SubStepCase{"imbalance", [](WheelParams& p) { p.imbalance = 0.8; }, 3, 0, 0},
        SubStepCase{"crank", [](WheelParams& p) { p.pedal = 1; }, 0, 0, 0},
        SubStepCase{"stiction",
                    [](WheelParams& p) {
                        p.stiction = 0.5;
                        p.imbalance = 0.1;
                    },
                    0.02, 0, 0},
        SubStepCase{"governor",
                    [](WheelParams& p) {
                        p.clutch = 1;
                        p.governorOmega = 10;
                    },
                    0, 30, 0},
        SubStepCase{"drag", [](WheelParams& p) { p.drag = 0.01; }, -60, 0, 0}),
    [](const ::testing::TestParamInfo<SubStepCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace trovane
