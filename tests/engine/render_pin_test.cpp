#include "core/engine/wheel.h"
#include "core/engine/wheel_params.h"
#include "core/params/params.h"
#include "engine_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace trovane {
namespace {

// FNV-1a over the exact bits of every output, so that any change of result shows.
struct BitHash {
    std::uint64_t h = 1469598103934665603ull;
    void add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

struct Render {
    const char* name;
    void (*patch)(Params&);
    double fs;
    std::uint64_t expected;
};

void defaultPatch(Params&) {}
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

class RenderPin : public ::testing::TestWithParam<Render> {};

// A fixed score (motor run-up, brake, coast, backwards drive) through the whole model.
// The checksum pins the exact output: a change that moves it must be intended. It is
// made with this platform's libm; another libm may round sin or exp differently.
TEST_P(RenderPin, OutputBitsArePinned) {
    const Render& r = GetParam();
    Params params;
    r.patch(params);
    WheelParams wp = makeWheelParams(params);
    Wheel wheel;
    wheel.setSampleRate(r.fs);
    wheel.fillSpokeTables();
    wheel.clearMotion();
    wheel.clearCards();
    wheel.tuneCardAt(wp, wheel.tuningPitch(wp));

    BitHash hash;
    const int n = static_cast<int>(r.fs); // one second per phase
    for (int phase = 0; phase < 4; ++phase) {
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
    hash.add(wheel.omega);
    hash.add(wheel.angleRev);
    std::printf("%s: 0x%016llx\n", r.name, static_cast<unsigned long long>(hash.h));
    EXPECT_EQ(hash.h, r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Renders, RenderPin,
    ::testing::Values(Render{"defaultPatch", defaultPatch, 48000, 0xff7e60569dc77a9full},
                      Render{"everything", everything, 44100, 0xcbe8bf09bd5d3447ull}),
    [](const auto& info) { return std::string(info.param.name); });

// Spoke layout, wobble, cards and drive change from block to block, the wheel turning both
// ways and at times faster than a spoke per sample.
TEST(RenderPin, SettingsChangingEveryBlock) {
    const double wobbles[] = {0, 0.15, 1, 0.5};
    const std::int32_t spokes[] = {10, 48, 3, 24, 7};
    const double spreads[] = {0, 0.5, 0.3};
    const double spacings[] = {0, 1, 0.4};
    const double drives[] = {20, -20, 0, 30000, -6, 300};
    WheelParams wp = test::testParams();
    wp.clutch = 1;
    wp.inertia = 0.02;
    wp.friction = 0.01;
    Wheel wheel;
    wheel.setSampleRate(48000);
    wheel.fillSpokeTables();
    wheel.clearMotion();
    wheel.clearCards();
    wheel.tuneCardAt(wp, wheel.tuningPitch(wp));

    BitHash hash;
    for (int block = 0; block < 600; ++block) {
        wp.wobble = wobbles[block % 4];
        wp.spokes = spokes[block % 5];
        wp.spread = spreads[block % 3];
        wp.spacing = spacings[(block / 2) % 3];
        wp.cards = block % 7 < 4 ? 2 : 1;
        const double drive = drives[(block / 25) % 6];
        for (int i = 0; i < 480; ++i) {
            double l = 0, r = 0;
            hash.add(wheel.tick(wp, drive, 0, l, r));
            hash.add(l);
            hash.add(r);
            if (wheel.spokeEvent) {
                wheel.spokeEvent = false;
                hash.add(wheel.spokeIndex);
                hash.add(wheel.spokeIntensity);
            }
        }
    }
    std::printf("settingsChanging: 0x%016llx\n", static_cast<unsigned long long>(hash.h));
    EXPECT_EQ(hash.h, 0x74f60ed943ca8720ull);
}

} // namespace
} // namespace trovane
