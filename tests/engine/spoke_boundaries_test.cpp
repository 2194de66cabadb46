#include "engine/spoke_boundaries.h"
#include "engine/wheel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace trovane {
namespace {

struct LayoutCase {
    std::int32_t spokes;
    double spacing;
};

class SpokeIndex : public ::testing::TestWithParam<LayoutCase> {};

// The boundary index of a position is the highest k whose boundary k + J(k) lies at or below
// it, found here by search; a range whose ends share an index reports that index. A lookup
// kept from the previous position gives the same answers.
TEST_P(SpokeIndex, IsTheLastBoundaryPassed) {
    const LayoutCase c = GetParam();
    Wheel wheel;
    wheel.fillSpokeTables();
    const SpokeBoundaries bounds{wheel.spokeRand, c.spokes, c.spacing};
    auto boundary = [&](std::int32_t k) { return k + bounds.jitter(k); };
    BoundaryPair kept;

    for (double p = -3 * c.spokes - 0.5; p < 3 * c.spokes + 0.5; p += 0.0137) {
        std::int32_t expected = static_cast<std::int32_t>(std::floor(p)) - 2;
        while (boundary(expected + 1) <= p) ++expected;
        ASSERT_EQ(bounds.indexOf(p), expected) << "p " << p;
        ASSERT_EQ(bounds.indexOf(p, kept), expected) << "p " << p;

        for (double width : {0.0, 0.004, 0.05, 0.3}) {
            std::int32_t e = -7;
            const bool same = bounds.sameIndex(p, p + width, e);
            ASSERT_EQ(same, bounds.indexOf(p + width) == expected) << "p " << p << " + " << width;
            if (same) {
                ASSERT_EQ(e, expected);
            }
            std::int32_t keptE = -7;
            ASSERT_EQ(bounds.sameIndex(p, p + width, keptE, kept), same);
            if (same) {
                ASSERT_EQ(keptE, expected);
            }
        }
    }
    // just past a boundary counts it, just short of it does not
    for (std::int32_t k = -5; k < 5; ++k) {
        EXPECT_EQ(bounds.indexOf(boundary(k) + 1e-9), k);
        EXPECT_EQ(bounds.indexOf(boundary(k) - 1e-9), k - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SpokeIndex,
                         ::testing::Values(LayoutCase{1, 0}, LayoutCase{10, 0}, LayoutCase{10, 1},
                                           LayoutCase{3, 0.4}, LayoutCase{48, 1},
                                           LayoutCase{64, 0.7}));

// A lookup kept under one layout is not taken for another's: spoke count and spacing
// change from block to block while the card stays in the same interval.
TEST(SpokeIndex, KeptLookupFollowsTheLayout) {
    Wheel wheel;
    wheel.fillSpokeTables();
    const SpokeBoundaries layouts[] = {{wheel.spokeRand, 10, 1},
                                       {wheel.spokeRand, 7, 1},
                                       {wheel.spokeRand, 7, 0.4},
                                       {wheel.spokeRand, 7, 0},
                                       {wheel.spokeRand, 10, 1}};
    BoundaryPair kept;
    for (int interval = -12; interval < 12; ++interval) {
        for (const SpokeBoundaries& bounds : layouts) {
            for (double f = 0; f < 1; f += 0.01) {
                const double p = interval + f;
                ASSERT_EQ(bounds.indexOf(p, kept), bounds.indexOf(p))
                    << bounds.n << " spokes, spacing " << bounds.spacing << ", p " << p;
            }
        }
    }
}

TEST(SpokeIndex, OutOfRangeAndNaNGiveZero) {
    Wheel wheel;
    wheel.fillSpokeTables();
    const SpokeBoundaries bounds{wheel.spokeRand, 10, 1};
    EXPECT_EQ(bounds.indexOf(std::nan("")), 0);
    EXPECT_EQ(bounds.indexOf(1e300), 0);
    EXPECT_EQ(bounds.indexOf(-1e300), 0);
    EXPECT_EQ(spokeOf(-1, 10), 9);
    EXPECT_EQ(spokeOf(-20, 10), 0);
    EXPECT_EQ(floorIndex(-0.5), -1);
    EXPECT_EQ(floorIndex(-2.0), -2);
    EXPECT_EQ(floorIndex(2.999), 2);
}

// The spoke of a boundary index is its remainder, negative indices counting back from the
// last spoke, for every spoke count and across the whole index range.
TEST(SpokeIndex, SpokeOfIsTheRemainder) {
    const std::int32_t ks[] = {0,
                               1,
                               2,
                               5,
                               47,
                               48,
                               63,
                               64,
                               65,
                               1000,
                               123456789,
                               INT32_MAX,
                               INT32_MAX - 1,
                               -1,
                               -2,
                               -5,
                               -47,
                               -48,
                               -63,
                               -64,
                               -65,
                               -1000,
                               -123456789,
                               INT32_MIN,
                               INT32_MIN + 1};
    for (std::int32_t n = 1; n <= 70; ++n) {
        for (std::int64_t k : ks) {
            const std::int64_t expected = ((k % n) + n) % n;
            ASSERT_EQ(spokeOf(static_cast<std::int32_t>(k), n), expected) << k << " mod " << n;
        }
        for (std::int32_t k = -3 * n - 2; k <= 3 * n + 2; ++k)
            ASSERT_EQ(spokeOf(k, n), ((k % n) + n) % n) << k << " mod " << n;
    }
}

} // namespace
} // namespace trovane
