// Our own sine, cosine, exp, log and powers: close to the true values (long double references
// computed on the exactly reduced angle), exact where they must be, and the same bits on every
// platform (a pinned checksum that the Linux and the Windows build both check).

#include "support/portable_math.h"
#include "support/rev_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

namespace trovane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A fixed stream of doubles in [-1, 1), the same on every platform.
struct Draw {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    double next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * 0x1p-52 - 1;
    }
};

// sin and cos of 2 pi r in long double, from r split exactly into quarter turns and a rest of
// at most an eighth of a turn, where the long double functions are accurate.
void reference(double r, long double& sinL, long double& cosL) {
    const double q = std::nearbyint(4 * r);
    const double f = r - q * 0.25;
    const long double x = 2 * std::numbers::pi_v<long double> * f;
    const long double s = std::sin(x);
    const long double c = std::cos(x);
    double quadrant = std::fmod(q, 4.0);
    if (quadrant < 0) quadrant += 4;
    const int turn = static_cast<int>(quadrant);
    sinL = turn == 0 ? s : turn == 1 ? c : turn == 2 ? -s : -c;
    cosL = turn == 0 ? c : turn == 1 ? -s : turn == 2 ? -c : s;
}

struct AngleRange {
    const char* name;
    double scale; // angles drawn in [-scale, scale)
};

// Fractions of a turn, whole turns, and the revolution counts of a wheel that has been
// turning for hours, days and longer, where the fraction keeps only a few bits.
constexpr AngleRange kRanges[] = {
    {"tiny", 1e-9},      {"eighth", 0.125},     {"turn", 1},
    {"hundreds", 300},   {"millions", 3e6},     {"billions", 4e9},
    {"trillions", 5e12}, {"near 2^49", 0x1p49}, {"beyond 2^52", 0x1p60},
};

TEST(RevTrig, WithinAFewUnitsInTheLastPlaceOfTheTruthAtAnyRevolutionCount) {
    Draw draw;
    for (const AngleRange& range : kRanges) {
        double worstAbs = 0, worstRel = 0, worstStd = 0;
        for (int i = 0; i < 200000; ++i) {
            const double r = draw.next() * range.scale;
            long double sinL, cosL;
            reference(r, sinL, cosL);
            const SinCos got = sinCosRev(r);
            const long double errors[] = {std::fabs(got.sin - sinL), std::fabs(got.cos - cosL)};
            const long double truths[] = {sinL, cosL};
            for (int k = 0; k < 2; ++k) {
                worstAbs = std::max(worstAbs, static_cast<double>(errors[k]));
                if (truths[k] != 0)
                    worstRel =
                        std::max(worstRel, static_cast<double>(errors[k] / std::fabs(truths[k])));
            }
            // The C runtime on the same exactly reduced angle, for comparison.
            const double turnFraction = r - std::nearbyint(r);
            const double x = 2 * std::numbers::pi * turnFraction;
            worstStd = std::max(
                {worstStd, std::fabs(got.sin - std::sin(x)), std::fabs(got.cos - std::cos(x))});
        }
        EXPECT_LE(worstAbs, 3e-16) << range.name;
        EXPECT_LE(worstRel, 5e-16) << range.name;
        EXPECT_LE(worstStd, 6e-16) << range.name;
    }
}

TEST(RevTrig, ExactAtWholeAndQuarterTurnsAndNaNForNonFiniteAngles) {
    struct Case {
        double r, sin, cos;
    };
    const Case cases[] = {
        {0, 0, 1},          {0.25, 1, 0},   {0.5, 0, -1},          {0.75, -1, 0},
        {-0.25, -1, 0},     {1, 0, 1},      {-7.5, 0, -1},         {1e15 + 0.25, 1, 0},
        {0x1p52 + 1, 0, 1}, {0x1p60, 0, 1}, {0x1p49 + 0.5, 0, -1}, {-0x1p50 - 0.75, 1, 0},
    };
    for (const Case& c : cases) {
        const SinCos got = sinCosRev(c.r);
        EXPECT_EQ(got.sin, c.sin) << c.r;
        EXPECT_EQ(got.cos, c.cos) << c.r;
        EXPECT_EQ(sinRev(c.r), c.sin) << c.r;
        EXPECT_EQ(cosRev(c.r), c.cos) << c.r;
    }
    for (double bad : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(sinRev(bad))) << bad;
        EXPECT_TRUE(std::isnan(cosRev(bad))) << bad;
    }
    // Tiny angles keep their relative accuracy: sin(2 pi r) is 2 pi r there.
    EXPECT_DOUBLE_EQ(sinRev(1e-300), 2 * std::numbers::pi * 1e-300);
    EXPECT_DOUBLE_EQ(sinRev(0.5 - 0x1p-40) / (2 * std::numbers::pi * 0x1p-40), 1.0);
    EXPECT_DOUBLE_EQ(cosRev(0.25 + 0x1p-40) / (-2 * std::numbers::pi * 0x1p-40), 1.0);
}

// Relative error of got against a long double truth.
double relError(double got, long double truth) {
    return static_cast<double>(std::fabs(got - truth) / std::fabs(truth));
}

TEST(PortableMath, WithinAFewUnitsInTheLastPlaceOfTheTruth) {
    Draw draw;
    double worstExp = 0, worstExp2 = 0, worstLog = 0, worstPow = 0;
    for (int i = 0; i < 200000; ++i) {
        // exp over the normal range of its results, and near 0 where the tuning uses it
        const double x = i % 2 ? draw.next() * 700 : draw.next() * 0.01;
        worstExp =
            std::max(worstExp, relError(portableExp(x), std::exp(static_cast<long double>(x))));
        const double y = draw.next() * 1000;
        worstExp2 =
            std::max(worstExp2, relError(portableExp2(y), std::exp2(static_cast<long double>(y))));
        const double z = std::exp(draw.next() * 700);
        if (z != 1)
            worstLog =
                std::max(worstLog, relError(portableLog(z), std::log(static_cast<long double>(z))));
        // powers as the tuning takes them: small bases to moderate exponents
        const double base = (draw.next() + 1) * 12;
        const double exponent = draw.next() * 4;
        if (base > 0) {
            const long double truth =
                std::pow(static_cast<long double>(base), static_cast<long double>(exponent));
            const double spread = 1 + std::fabs(exponent * std::log(base));
            worstPow = std::max(worstPow, relError(portablePow(base, exponent), truth) / spread);
        }
    }
    EXPECT_LE(worstExp, 4e-16);
    EXPECT_LE(worstExp2, 4e-16);
    EXPECT_LE(worstLog, 4e-16);
    // exp(e log b) passes log's error on multiplied by |e log b|
    EXPECT_LE(worstPow, 6e-16);
}

TEST(PortableMath, ExactAndSpecialValues) {
    struct Case {
        const char* what;
        double got, expected;
    };
    const Case cases[] = {
        {"exp 0", portableExp(0), 1},
        {"exp -inf", portableExp(-kInf), 0},
        {"exp inf", portableExp(kInf), kInf},
        {"exp 710", portableExp(710), kInf},
        {"exp -746", portableExp(-746), 0},
        {"exp2 10", portableExp2(10), 1024},
        {"exp2 -3", portableExp2(-3), 0.125},
        {"exp2 1023", portableExp2(1023), 0x1p1023},
        {"exp2 -1074", portableExp2(-1074), 0x1p-1074},
        {"exp2 1024", portableExp2(1024), kInf},
        {"log 1", portableLog(1), 0},
        {"log 0", portableLog(0), -kInf},
        {"log inf", portableLog(kInf), kInf},
        {"pow x^0", portablePow(3.7, 0), 1},
        {"pow 1^x", portablePow(1, 123.4), 1},
        {"pow 0^2", portablePow(0, 2), 0},
        {"pow 0^-1", portablePow(0, -1), kInf},
        {"pow inf^-1", portablePow(kInf, -1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(std::isnan(portableExp(kNaN)));
    EXPECT_TRUE(std::isnan(portableExp2(kNaN)));
    EXPECT_TRUE(std::isnan(portableLog(-1)));
    EXPECT_TRUE(std::isnan(portableLog(kNaN)));
    EXPECT_TRUE(std::isnan(portablePow(-2, 2)));
    EXPECT_TRUE(std::isnan(portablePow(2, kNaN)));
    // The smallest subnormal: log(2^-1074).
    EXPECT_NEAR(portableLog(0x1p-1074), -1074 * std::numbers::ln2, 1e-12);
}

// FNV-1a over the bits of many results: one expected value for every platform the library is
// built for, so a runtime's or compiler's rounding that slipped in shows here first.
TEST(PortableMath, TheSameBitsOnEveryPlatform) {
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            h ^= (bits >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    Draw draw;
    for (int i = 0; i < 20000; ++i) {
        const double r = draw.next() * (i % 3 == 0 ? 1.0 : 1e7);
        const SinCos sc = sinCosRev(r);
        add(sc.sin);
        add(sc.cos);
        add(portableExp(draw.next() * 50));
        add(portableExp2(draw.next() * 20));
        add(portableLog(std::fabs(draw.next()) * 1e3));
        add(portablePow(std::fabs(draw.next()) * 20, draw.next() * 3));
    }
    EXPECT_EQ(h, 0xce77db2369441144ull) << std::hex << h;
}

} // namespace
} // namespace trovane
