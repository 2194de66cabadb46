#pragma once

#include <cmath>
#include <cstdint>

namespace trovane {

// Stepped values round to the nearest whole number with halves away from zero
// (-0.5 -> -1, 2.5 -> 3), which is what std::round does.
inline double roundHalfAway(double v) noexcept {
    return std::round(v);
}

// clamp(trunc(v), lo, hi) without undefined behaviour for values far outside int range:
// the comparison happens on the double before the conversion. NaN gives lo.
constexpr int32_t truncClamped(double v, int32_t lo, int32_t hi) noexcept {
    if (!(v > static_cast<double>(lo))) return lo; // also NaN
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<int32_t>(v); // converts toward zero
}

// Clamps v to lo..hi; NaN passes through unchanged (callers decide what NaN means).
constexpr double clampValue(double v, double lo, double hi) noexcept {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

} // namespace trovane
