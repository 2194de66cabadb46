#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace trovane {

// Index arithmetic of the spoke boundaries, shared by the wheel's tick and its tests. Kept
// inline: it runs once or twice per card and sample.

// Spoke counts up to this take the remainder below by multiplication; an integer division
// would cost more than the rest of a card's spoke lookup together.
inline constexpr std::int32_t kMultiplyModMax = 64;

// ceil(2^64 / d) for each divisor d (0 for d = 1, which wraps and gives remainder 0).
inline constexpr auto kModMultipliers = [] {
    std::array<std::uint64_t, kMultiplyModMax + 1> m{};
    for (std::uint64_t d = 1; d <= kMultiplyModMax; ++d) m[d] = ~std::uint64_t{0} / d + 1;
    return m;
}();

// a mod d for every 32-bit a, from the fraction a / d held in 64 bits.
inline std::uint32_t multiplyMod(std::uint32_t a, std::uint32_t d,
                                 std::uint64_t multiplier) noexcept {
    __extension__ using Wide = unsigned __int128;
    const std::uint64_t fraction = multiplier * a;
    return static_cast<std::uint32_t>((static_cast<Wide>(fraction) * d) >> 64);
}

// k mod n in 0..n-1, also for negative k.
inline std::int32_t spokeOf(std::int32_t k, std::int32_t n) noexcept {
    if (n < 1 || n > kMultiplyModMax) {
        const std::int32_t r = k % n;
        return r < 0 ? r + n : r;
    }
    const std::uint64_t multiplier = kModMultipliers[static_cast<std::size_t>(n)];
    const auto d = static_cast<std::uint32_t>(n);
    if (k >= 0)
        return static_cast<std::int32_t>(multiplyMod(static_cast<std::uint32_t>(k), d, multiplier));
    // -1 - k is 0 or more and fits: k = -1 is spoke n - 1, k = -n spoke 0
    return n - 1 -
           static_cast<std::int32_t>(
               multiplyMod(static_cast<std::uint32_t>(-1 - k), d, multiplier));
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
