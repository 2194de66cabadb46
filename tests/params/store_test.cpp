/*
 * Checks that Params starts with every value at its row's default. It also checks that store
 * conforms a value to its row before keeping it. Values are clamped to min..max and rounded half
 * away from zero on stepped rows. NaN and ids at or beyond kParamCount are refused with false and
 * change nothing. Defaults must already be fixed points of conformValue.
 */
#include "params/params.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace trovane {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Params, StartAtDefaults) {
    const Params params;
    for (uint32_t id = 0; id < kParamCount; ++id)
        EXPECT_EQ(params.values[id], kParamDescs[id].defaultValue) << kParamDescs[id].name;
}

// A default outside its range, or fractional on a stepped row, would change when stored back.
TEST(Params, DefaultsAlreadySatisfyTheStoreRule) {
    for (uint32_t id = 0; id < kParamCount; ++id)
        EXPECT_EQ(conformValue(id, kParamDescs[id].defaultValue), kParamDescs[id].defaultValue)
            << kParamDescs[id].name;
}

TEST(StoreRule, ClampsAndRoundsSteppedValues) {
    struct Case {
        uint32_t id;
        double value;
        double stored;
    };
    // Stepped rows round halves away from zero and stay in range: Theme 3.6 rounds to 4 and ends
    // at its maximum 3, while continuous rows such as Wobble are only clamped.
    const Case cases[] = {
        {kSpokes, 2.5, 3},         // halves away from zero
        {kSpokes, 0.4, 1},         // clamped to the minimum, then rounded
        {kBrakeKey, -0.5, -1},     // away from zero below zero too
        {kBrakeKey, 126.5, 127},   //
        {kTheme, 3.6, 3},          // rounds to 4, clamped to 3
        {kRatio, 4.5, 5},          //
        {kRatio, 5.49, 5},         //
        {kFriction, 7.0, 0.05},    // clamped to the maximum
        {kWobble, 0.1234, 0.1234}, // continuous: never rounded
        {kInTrim, -0.5, -0.3},     //
        {kPitch, kInf, 3000},      //
        {kPitch, -kInf, 120},      //
        {kSpokes, -1e300, 1},      //
        {kSpacing, 0.5, 0.5},      // the last id
        {kInertia, 0.01, 0.01},    // the first id, at its minimum
    };
    for (const Case& c : cases) {
        // A fresh Params per case keeps earlier stores from affecting later ones.
        Params params;
        // store reports true even when it had to clamp or round.
        EXPECT_TRUE(params.store(c.id, c.value));
        EXPECT_EQ(params.values[c.id], c.stored) << kParamDescs[c.id].name << " " << c.value;
    }
}

TEST(StoreRule, NanLeavesEveryParameterAsItWas) {
    Params params;
    for (uint32_t id = 0; id < kParamCount; ++id) {
        const double before = params.values[id];
        EXPECT_FALSE(params.store(id, std::nan("")));
        EXPECT_EQ(params.values[id], before) << kParamDescs[id].name;
    }
}

TEST(StoreRule, IgnoresIdsBeyondTheTable) {
    Params params;
    const Params untouched;
    EXPECT_FALSE(params.store(kParamCount, 1.0));
    // The largest uint32_t checks that ids far past the table are refused as well.
    EXPECT_FALSE(params.store(0xffffffffu, 1.0));
    for (uint32_t id = 0; id < kParamCount; ++id)
        EXPECT_EQ(params.values[id], untouched.values[id]);
}

TEST(StoreRule, EveryStoredValueIsInRangeAndWholeWhenStepped) {
    const double probes[] = {-1e9, -1.5, -0.5, -0.25, 0, 0.25, 0.5, 1.5, 2.5, 47.5, 99.5, 1e9};
    Params params;
    for (uint32_t id = 0; id < kParamCount; ++id) {
        const ParamDesc& d = kParamDescs[id];
        for (double v : probes) {
            // Each probe overwrites the previous one on the same Params; the return value is not
            // checked because every probe is finite.
            params.store(id, v);
            const double stored = params.values[id];
            EXPECT_GE(stored, d.min) << d.name << " " << v;
            EXPECT_LE(stored, d.max) << d.name << " " << v;
            if (d.stepped) {
                EXPECT_EQ(stored, std::trunc(stored)) << d.name << " " << v;
            }
        }
    }
}

TEST(Params, CopiesValues) {
    Params a;
    a.store(kPitch, 440.0);
    const Params b = a;
    EXPECT_EQ(b.values[kPitch], 440.0);
}

} // namespace
} // namespace trovane
