/*
 * Drives the whole wheel model through fixed and pseudo-random scores and folds every output
 * sample, tachometer value and final state into a 64-bit hash that must equal a pinned constant.
 * Each test builds WheelParams, readies a Wheel with test::readyWheel, then calls tick once per
 * sample. When tick raises spokeEvent, the test clears it and, in two of the tests, calls
 * refreshTuning as block processing does. Every run prints its hash, so a changed value can be
 * seen in the log.
 */
#include "engine/materials.h"
#include "engine/wheel.h"
#include "engine/wheel_params.h"
#include "engine/xorshift.h"
#include "engine_test_util.h"
#include "params/params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace trovane {
namespace {

// FNV-1a over the exact bits of every output, so that any change of result shows.
struct BitHash {
    std::uint64_t h = 1469598103934665603ull;
    // Hashes the double's 8-byte bit pattern, lowest byte first, through shifts. The order is
    // therefore the same on any host byte order, and +0 and -0 hash differently. memcpy reads the
    // bits without breaking aliasing rules.
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            // XOR comes before the multiply; swapping the two steps would change every pinned
            // value.
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

// One parameterised render: a patch applied to a default Params, the sample rate to run at, and
// the hash it must give.
struct Render {
    const char* name;
    void (*patch)(Params&);
    double fs;
    std::uint64_t expected;
};

void defaultPatch(Params&) {}
// Stores raw host values that makeWheelParams later converts, switching many optional features on
// at once so the one pin covers them.
void everything(Params& params) {
    params.store(kCards, 1);
    params.store(kSpacing, 1);
    params.store(kWobble, 1);
    params.store(kImbalance, 0.5);
    params.store(kPedal, 0.5);
    params.store(kBrakeFade, 0.5);
    params.store(kBrakeType, 1);
    params.store(kStiction, 0.5);
    params.store(kLoad, 0.2);
    params.store(kStrikePos, 0.3);
    params.store(kReturn, 3);
    params.store(kMaterial, 2);
    params.store(kSpokes, 36);
}

constexpr std::uint64_t kEverythingPin = 0xcafb0540208e7e64ull;
constexpr std::uint64_t kSettingsChangingPin = 0xeddcfb091714c341ull;
constexpr std::uint64_t kRandomSettingsPin = 0x1d4d1069def6d452ull;

class RenderPin : public ::testing::TestWithParam<Render> {};

// A fixed score (motor run-up, brake, coast, backwards drive) through the whole model.
// The checksum pins the exact output: a change that moves it must be intended. The engine's
// maths is its own (no C runtime's sin or exp), so every platform has the same pins.
TEST_P(RenderPin, OutputBitsArePinned) {
    const Render& r = GetParam();
    Params params;
    // The patch must be applied before the conversion, because wp is a snapshot of params taken at
    // that point.
    r.patch(params);
    WheelParams wp = makeWheelParams(params);
    Wheel wheel = test::readyWheel(wp, r.fs);

    BitHash hash;
    // One second of samples per phase at the case's own rate, so the "everything" case runs 44100
    // ticks per phase.
    const int n = static_cast<int>(r.fs); // one second per phase
    for (int phase = 0; phase < 4; ++phase) {
        // Phase 0 drives at 14 and phase 1 brakes at 0.6, both with the clutch in. Phase 2 coasts
        // with the clutch out, and phase 3 drives at -9 to turn the wheel backwards.
        const double drive = phase == 0 ? 14 : (phase == 3 ? -9 : 0);
        const double brake = phase == 1 ? 0.6 : 0;
        wp.clutch = phase == 2 ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            double l = 0, rr = 0;
            const double tach = wheel.tick(wp, drive, brake, l, rr);
            hash.add(l);
            hash.add(rr);
            hash.add(tach);
            if (wheel.spokeEvent) {
                wheel.spokeEvent = false;
                wheel.refreshTuning(wp);
            }
        }
    }
    // The final speed and angle are hashed too, so a drift that leaves the audio unchanged still
    // moves the pin.
    hash.add(wheel.omega);
    hash.add(wheel.angleRev);
    std::printf("%s: 0x%016llx\n", r.name, static_cast<unsigned long long>(hash.h));
    EXPECT_EQ(hash.h, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Renders, RenderPin,
                         ::testing::Values(Render{"defaultPatch", defaultPatch, 48000,
                                                  0xd738b54abc9b502dull},
                                           Render{"everything", everything, 44100, kEverythingPin}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spoke layout, wobble, cards and drive change from block to block, the wheel turning both
// ways and at times faster than a spoke per sample.
TEST(RenderPin, SettingsChangingEveryBlock) {
    // The table lengths differ (4, 5, 3, 3 and 6), so the settings fall into many different
    // combinations across the 600 blocks. Drive changes every 25 blocks, giving a 150-block cycle
    // that repeats four times. The 30000 drive spins the wheel past a spoke per sample.
    const double wobbles[] = {0, 0.15, 1, 0.5};
    const std::int32_t spokes[] = {10, 48, 3, 24, 7};
    const double spreads[] = {0, 0.5, 0.3};
    const double spacings[] = {0, 1, 0.4};
    const double drives[] = {20, -20, 0, 30000, -6, 300};
    WheelParams wp = test::testParams();
    wp.clutch = 1;
    wp.inertia = 0.02;
    wp.friction = 0.01;
    Wheel wheel = test::readyWheel(wp);

    BitHash hash;
    for (int block = 0; block < 600; ++block) {
        wp.wobble = wobbles[block % 4];
        wp.spokes = spokes[block % 5];
        wp.spread = spreads[block % 3];
        wp.spacing = spacings[(block / 2) % 3];
        // Two cards for 4 of every 7 blocks, one card otherwise.
        wp.cards = block % 7 < 4 ? 2 : 1;
        const double drive = drives[(block / 25) % 6];
        for (int i = 0; i < 480; ++i) {
            double l = 0, r = 0;
            hash.add(wheel.tick(wp, drive, 0, l, r));
            hash.add(l);
            hash.add(r);
            if (wheel.spokeEvent) {
                wheel.spokeEvent = false;
                // Index and intensity are only meaningful on a strike, so they enter the hash only
                // then.
                hash.add(wheel.spokeIndex);
                hash.add(wheel.spokeIntensity);
            }
        }
    }
    std::printf("settingsChanging: 0x%016llx\n", static_cast<unsigned long long>(hash.h));
    EXPECT_EQ(hash.h, kSettingsChangingPin);
}

// Every setting drawn afresh for each block from a fixed seed, the wheel driven, braked,
// pedalled and locked both ways, retuned as the block processing retunes it: a wide net for
// any change of result on the per-sample path.
TEST(RenderPin, RandomSettingsEveryBlock) {
    // Fixed seed: every run draws the same settings. Each draw advances the state, so adding,
    // removing or reordering a draw changes every later setting and the pin.
    std::uint32_t rng = 0x2545F491;
    const auto uniform = [&rng](double lo, double hi) {
        // Dividing by 2^32 maps the state to [0, 1), giving a value in [lo, hi).
        return lo + (hi - lo) * (xorshift32(rng) / 4294967296.0);
    };
    const auto pick = [&rng](std::int32_t count) {
        return static_cast<std::int32_t>(xorshift32(rng) % static_cast<std::uint32_t>(count));
    };
    const double wobbles[] = {0, 0.15, 0.5, 0.8, 1};
    WheelParams wp = test::testParams();
    Wheel wheel = test::readyWheel(wp);

    BitHash hash;
    double lockRev = 0;
    for (int block = 0; block < 800; ++block) {
        // Every third block draws a continuous wobble; the others pick one of the five listed
        // values.
        wp.wobble = block % 3 == 0 ? uniform(0, 1) : wobbles[pick(5)];
        wp.spacing = pick(3) == 0 ? 0 : uniform(0, 1);
        wp.imbalance = pick(3) == 0 ? 0 : uniform(0, 1);
        wp.spokes = 1 + pick(48);
        wp.cards = 1 + pick(2);
        wp.spread = uniform(0, 1);
        wp.cardVar = uniform(0, 1);
        wp.inertia = uniform(0.01, 2);
        wp.pedalGear = uniform(1.5, 7.4);
        wp.friction = uniform(0, 0.05);
        wp.drag = uniform(0, 0.002);
        wp.clutch = uniform(0, 1);
        wp.pedal = pick(3) == 0 ? uniform(0, 1) : 0;
        wp.shifting = pick(8) == 0;
        wp.brakeType = pick(3);
        wp.brakeFade = pick(2) == 0 ? 0 : uniform(0, 1);
        wp.stiction = pick(2) == 0 ? 0 : uniform(0, 1);
        wp.load = pick(2) == 0 ? 0 : uniform(0, 1);
        wp.strikePos = pick(2) == 0 ? 0 : uniform(0, 1);
        wp.stretch = uniform(-0.6, 0.6);
        wp.modes = 1 + pick(3);
        wp.material = pick(kMaterialCount);
        wp.ring = uniform(-0.5, 0.5);
        wp.contact = uniform(0, 2);
        wp.returnSec = uniform(0.0005, 0.2);
        wp.spokeVar = uniform(0, 1);
        wp.bright = uniform(0, 1);
        wp.governorOmega = pick(4) == 0 ? uniform(1, 40) : 0;
        wp.lockOn = pick(4) == 0 ? 1 : 0;
        wp.lockOmega = wp.lockOn > 0 ? uniform(1, 30) : 0;
        // About one block in 16 retunes the cards to a new pitch and decay, through the same call
        // readyWheel uses.
        if (pick(16) == 0) {
            wp.pitch = uniform(120, 3000);
            wp.decay = uniform(0.005, 0.4);
            wheel.tuneCardAt(wp, wheel.tuningPitch(wp));
        }
        const double drive = pick(4) == 0 ? 0 : uniform(-30, 30);
        const double brake = pick(3) == 0 ? uniform(0, 2) : 0;
        // About one block in 50 jumps the speed anywhere within ±400 rad/s.
        if (pick(50) == 0) wheel.omega = uniform(-400, 400);
        for (int i = 0; i < 480; ++i) {
            // Advances the lock target by lockOmega / 2π revolutions per second at the default 48
            // kHz. The target stays put while lockOmega is 0.
            lockRev += wp.lockOmega / test::kTwoPi / 48000;
            wp.lockTargetRev = lockRev;
            double l = 0, r = 0;
            hash.add(wheel.tick(wp, drive, brake, l, r));
            hash.add(l);
            hash.add(r);
            if (wheel.spokeEvent) {
                wheel.spokeEvent = false;
                hash.add(wheel.spokeIndex);
                hash.add(wheel.spokeIntensity);
                wheel.refreshTuning(wp);
            }
        }
        hash.add(wheel.angleRev);
        hash.add(wheel.omega);
    }
    std::printf("randomSettings: 0x%016llx\n", static_cast<unsigned long long>(hash.h));
    EXPECT_EQ(hash.h, kRandomSettingsPin);
}

} // namespace
} // namespace trovane
