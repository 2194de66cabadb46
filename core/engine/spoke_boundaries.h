#pragma once

#include <cstdint>

namespace trovane {

// Index arithmetic of the spoke boundaries, shared by the wheel's tick and its tests. Kept
// inline: it runs once or twice per card and sample.

// k mod n in 0..n-1, also for negative k.
inline std::int32_t spokeOf(std::int32_t k, std::int32_t n) noexcept {
    const std::int32_t r = k % n;
    return r < 0 ? r + n : r;
}

// floor(p) by truncation and a correction: cheaper than floor on the per-sample path, the
// same value. The caller keeps p within the index range.
[[gnu::always_inline]] inline std::int32_t floorIndex(double p) noexcept {
    const std::int32_t i = static_cast<std::int32_t>(p);
    return i > p ? i - 1 : i;
}

// The two boundaries that can end the unit interval [i, i + 1): i's own at i + here and the
// next one at i + ahead. A card stays in one interval for many samples; keeping the pair
// spares the lookup (an integer division) until it moves on or the layout changes.
struct BoundaryPair {
    std::int32_t i = 0;
    std::int32_t n = 0; // 0: nothing looked up yet
    double spacing = 0;
    double here = 0;
    double ahead = 1;
};

// Uneven spacing: boundary k lies at k + J(k), always the same shift for the same spoke.
struct SpokeBoundaries {
    const double* spokeRand;
    std::int32_t n;
    double spacing;
    double maxShift; // 0.35 x spacing: the largest shift of a boundary, in spokes

    SpokeBoundaries(const double* spokeRand, std::int32_t n, double spacing) noexcept
        : spokeRand(spokeRand), n(n), spacing(spacing), maxShift(0.35 * spacing) {}

    double jitterOfSpoke(std::int32_t spoke) const noexcept {
        return spacing > 0 ? maxShift * spokeRand[spoke] : 0.0;
    }
    double jitter(std::int32_t k) const noexcept { return jitterOfSpoke(spokeOf(k, n)); }

    // The boundaries of interval i: those pair holds when it is still that interval of this
    // layout, else looked up into it (one modulo for both neighbours).
    const BoundaryPair& pairOf(std::int32_t i, BoundaryPair& pair) const noexcept {
        if (pair.i != i || pair.n != n || pair.spacing != spacing) {
            const std::int32_t spoke = spokeOf(i, n);
            const std::int32_t next = spoke + 1 == n ? 0 : spoke + 1;
            pair = {i, n, spacing, jitterOfSpoke(spoke), 1 + jitterOfSpoke(next)};
        }
        return pair;
    }

    // The index of p within interval i (i = floor(p)) with that interval's boundaries.
    static std::int32_t indexWithin(double p, std::int32_t i, const BoundaryPair& b) noexcept {
        const double f = p - i;
        return i + 1 - (f < b.here ? 1 : 0) - (f < b.ahead ? 1 : 0);
    }

    // The highest k with k + J(k) <= p. |J| < 0.5, so only floor(p) - 1 .. floor(p) + 1
    // can qualify. A position beyond the index range (or NaN, which tick does not filter)
    // maps to 0 rather than to an undefined conversion. pair keeps the lookup for the next
    // position.
    [[gnu::always_inline]] std::int32_t indexOf(double p, BoundaryPair& pair) const noexcept {
        if (!(p >= -1999999999.0 && p < 2.0e9)) return 0;
        const std::int32_t i = floorIndex(p);
        if (!(spacing > 0)) return i;
        return indexWithin(p, i, pairOf(i, pair));
    }
    std::int32_t indexOf(double p) const noexcept {
        BoundaryPair none;
        return indexOf(p, none);
    }

    // Whether lo and hi (lo <= hi) have the same boundary index, written to e. The same
    // arithmetic as indexOf, sharing the lookup when both lie in one interval.
    [[gnu::always_inline]] bool sameIndex(double lo, double hi, std::int32_t& e,
                                          BoundaryPair& pair) const noexcept {
        if (!(lo >= -1999999999.0 && hi < 2.0e9)) {
            e = indexOf(lo, pair);
            return e == indexOf(hi, pair);
        }
        const std::int32_t i = floorIndex(lo);
        if (i != floorIndex(hi)) {
            e = indexOf(lo, pair);
            return e == indexOf(hi, pair);
        }
        e = i;
        if (!(spacing > 0)) return true;
        const BoundaryPair& b = pairOf(i, pair);
        e = indexWithin(lo, i, b);
        return e == indexWithin(hi, i, b);
    }
    bool sameIndex(double lo, double hi, std::int32_t& e) const noexcept {
        BoundaryPair none;
        return sameIndex(lo, hi, e, none);
    }
};

} // namespace trovane
