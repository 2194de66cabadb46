#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "support/double_rounding.h"

// Sine and cosine of angles in revolutions, the same bits on every platform and compiler: only
// IEEE double additions and multiplications in a fixed order (the build turns off contraction
// into fused multiply-adds), none of the C runtime's trigonometry, whose last bits differ between
// libraries. The wheel asks for these every sample, so they are inline and branch only on the
// rare huge or non-finite angle.
//
// Error: within 3e-16 of the true sin or cos(2 pi r) for the double r given, and within 5e-16
// of it relatively (a wheel's torque from it is off by far less than 1e-12 of itself); the angle
// is reduced exactly, so this holds for any number of turns.

namespace trovane {

struct SinCos {
    double sin;
    double cos;
};

namespace revtrig {

// Fitted on an eighth of a turn either side of 0, in u = f^2 (f in revolutions):
// sin(2 pi f) = f P(u) and cos(2 pi f) = Q(u), each within 2e-17 of the truth.
inline SinCos eighthTurn(double f) noexcept {
    const double u = f * f;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    // Estrin's scheme: short dependency chains, since the wheel's next speed waits for these.
    const double p01 = 0x1.921fb54442d18p+2 + -0x1.4abbce625be41p+5 * u;
    const double p23 = 0x1.466bc677587f8p+6 + -0x1.32d2cce2e5b19p+6 * u;
    const double p45 = 0x1.50782fda12d96p+5 + -0x1.e30071afc3e59p+3 * u;
    const double p6 = 0x1.e3f38399551bfp+1;
    const double p = p01 + u2 * p23 + u4 * (p45 + u2 * p6);
    const double q01 = 1.0 + -0x1.3bd3cc9be45dep+4 * u;
    const double q23 = 0x1.03c1f081b5aacp+6 + -0x1.55d3c7e3c90f8p+6 * u;
    const double q45 = 0x1.e1f5068355e15p+5 + -0x1.a6d1ec7906c20p+4 * u;
    const double q67 = 0x1.f9cc41140bb60p+2 + -0x1.b264ba152378ap+0 * u;
    const double q = q01 + u2 * q23 + u4 * (q45 + u2 * q67);
    return {f * p, q};
}

// Angles of 2^49 turns and more are whole eighths of a turn; they and non-finite ones take
// this way, which brings the angle into [0, 1) exactly first.
[[gnu::cold, gnu::noinline]] SinCos hugeAngle(double r) noexcept;

} // namespace revtrig

// sin and cos of 2 pi r. r is split exactly into a whole number of quarter turns q and a rest
// f of at most an eighth of a turn; the quarter turns swap and negate the rest's pair.
inline SinCos sinCosRev(double r) noexcept {
    const double quarters = 4 * r; // exact
    if (!(std::abs(quarters) < 0x1p51)) return revtrig::hugeAngle(r);
    // Adding 1.5 x 2^52 rounds to a whole number, which lands in the low bits of the sum.
    constexpr double kRounder = 0x1.8p52;
    const double sum = quarters + kRounder;
    const double q = sum - kRounder;
    const double f = r - q * 0.25; // exact: both are on r's grid and |f| <= |r|
    std::uint64_t bits;
    std::memcpy(&bits, &sum, sizeof bits);
    const SinCos e = revtrig::eighthTurn(f);
    switch (bits & 3) {
    case 0:
        return e;
    case 1:
        return {e.cos, -e.sin};
    case 2:
        return {-e.sin, -e.cos};
    default:
        return {-e.cos, e.sin};
    }
}

inline double sinRev(double r) noexcept {
    return sinCosRev(r).sin;
}

inline double cosRev(double r) noexcept {
    return sinCosRev(r).cos;
}

} // namespace trovane
