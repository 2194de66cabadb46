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

    // The highest k with k + J(k) <= p. |J| < 0.5, so only floor(p) - 1 .. floor(p) + 1
    // can qualify. A position beyond the index range (or NaN, which tick does not filter)
    // maps to 0 rather than to an undefined conversion.
    [[gnu::always_inline]] std::int32_t indexOf(double p) const noexcept {
        if (!(p >= -1999999999.0 && p < 2.0e9)) return 0;
        const std::int32_t i = floorIndex(p);
        if (!(spacing > 0)) return i;
        const double f = p - i;
        const std::int32_t spoke = spokeOf(i, n); // one modulo for both neighbours
        const std::int32_t next = spoke + 1 == n ? 0 : spoke + 1;
        return i + 1 - (f < jitterOfSpoke(spoke) ? 1 : 0) - (f < 1 + jitterOfSpoke(next) ? 1 : 0);
    }

    // Whether lo and hi (lo <= hi) have the same boundary index, written to e. The same
    // arithmetic as indexOf, sharing the spoke lookup when both lie in one spoke.
    [[gnu::always_inline]] bool sameIndex(double lo, double hi, std::int32_t& e) const noexcept {
        if (!(lo >= -1999999999.0 && hi < 2.0e9)) {
            e = indexOf(lo);
            return e == indexOf(hi);
        }
        const std::int32_t i = floorIndex(lo);
        if (i != floorIndex(hi)) {
            e = indexOf(lo);
            return e == indexOf(hi);
        }
        e = i;
        if (!(spacing > 0)) return true;
        const std::int32_t spoke = spokeOf(i, n);
        const std::int32_t next = spoke + 1 == n ? 0 : spoke + 1;
        const double here = jitterOfSpoke(spoke);
        const double ahead = 1 + jitterOfSpoke(next);
        const double fLo = lo - i;
        const double fHi = hi - i;
        e = i + 1 - (fLo < here ? 1 : 0) - (fLo < ahead ? 1 : 0);
        return e == i + 1 - (fHi < here ? 1 : 0) - (fHi < ahead ? 1 : 0);
    }
};

} // namespace trovane
