#include "support/portable_math.h"

#include "support/double_rounding.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace trovane {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ln 2 in two parts: k x kLn2Hi is exact for |k| < 2^20 (kLn2Hi has 32 significant bits).
constexpr double kLn2Hi = 0x1.62e42fee00000p-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// Nearest whole number (ties to even) for |x| < 2^51.
double roundToWhole(double x) noexcept {
    constexpr double kRounder = 0x1.8p52;
    return (x + kRounder) - kRounder;
}

// 2^k for a whole k in the normal range [-1022, 1023], made from its bits.
double twoTo(std::int64_t k) noexcept {
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// e^r for |r| <= 0.35: Taylor to r^13, whose rest is below 5e-18 of the value.
double expSmall(double r) noexcept {
    constexpr double c[] = {1.0,
                            1.0,
                            1.0 / 2,
                            1.0 / 6,
                            1.0 / 24,
                            1.0 / 120,
                            1.0 / 720,
                            1.0 / 5040,
                            1.0 / 40320,
                            1.0 / 362880,
                            1.0 / 3628800,
                            1.0 / 39916800,
                            1.0 / 479001600,
                            1.0 / 6227020800};
    double p = c[13];
    for (int i = 12; i >= 0; --i) p = c[i] + r * p;
    return p;
}

// m x 2^k for k in [-1077, 1025]; in two steps where 2^k alone is out of the normal range, so
// that the result overflows or underflows as the true value does.
double scaled(double m, std::int64_t k) noexcept {
    if (k > 1023) return m * twoTo(1023) * twoTo(k - 1023);
    if (k < -1022) return m * twoTo(-1022) * twoTo(k + 1022);
    return m * twoTo(k);
}

} // namespace

double portableExp(double x) noexcept {
    if (x != x) return x;
    if (x > 710) return kInf;
    if (x < -746) return 0;
    const double k = roundToWhole(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    return scaled(expSmall(r), static_cast<std::int64_t>(k));
}

double portableExp2(double x) noexcept {
    if (x != x) return x;
    if (x > 1025) return kInf;
    if (x < -1077) return 0;
    const double k = roundToWhole(x);
    const double r = x - k; // exact; 0 for whole numbers, so their powers are exact
    return scaled(expSmall(r * kLn2), static_cast<std::int64_t>(k));
}

double portableLog(double x) noexcept {
    if (x != x || x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (x == kInf) return kInf;
    std::int64_t e = 0;
    if (x < 0x1p-1022) { // subnormal: make it normal first
        x *= 0x1p54;
        e = -54;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    e += static_cast<std::int64_t>((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1023} << 52);
    double m;
    std::memcpy(&m, &bits, sizeof m); // x = m x 2^e, m in [1, 2)
    if (m > 0x1.6a09e667f3bcdp+0) {   // sqrt(2): keep m within [sqrt(1/2), sqrt(2)]
        m *= 0.5;
        ++e;
    }
    // log m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...), |s| <= 0.1716; the terms to s^21 leave
    // less than 1e-18 of the value.
    const double s = (m - 1) / (m + 1); // m - 1 is exact
    const double s2 = s * s;
    constexpr double c[] = {2.0 / 3,  2.0 / 5,  2.0 / 7,  2.0 / 9,  2.0 / 11,
                            2.0 / 13, 2.0 / 15, 2.0 / 17, 2.0 / 19, 2.0 / 21};
    double p = c[9];
    for (int i = 8; i >= 0; --i) p = c[i] + s2 * p;
    const double logM = 2 * s + s * s2 * p;
    const double k = static_cast<double>(e);
    return k * kLn2Hi + (logM + k * kLn2Lo);
}

double portablePow(double base, double exponent) noexcept {
    if (exponent == 0) return 1;
    if (base != base || exponent != exponent || base < 0) return kNaN;
    if (base == 0) return exponent > 0 ? 0.0 : kInf;
    if (base == kInf) return exponent > 0 ? kInf : 0.0;
    if (base == 1) return 1;
    return portableExp(exponent * portableLog(base));
}

} // namespace trovane
