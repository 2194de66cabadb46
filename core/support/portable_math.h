#pragma once

// exp, log and powers of our own, the same bits on every platform: the C runtimes round these
// differently in the last bit, and the engine's tuning must not depend on which one is linked.
// Only IEEE double operations in a fixed order. Each is within a few units in the last place
// of the true value; none is meant for a per-sample path.

#include "support/double_rounding.h"

namespace trovane {

// e^x; 0 below about -745, infinity above about 709.78, NaN for NaN.
double portableExp(double x) noexcept;

// 2^x, exact where x is a whole number.
double portableExp2(double x) noexcept;

// Natural logarithm; -infinity at 0, NaN below 0 and for NaN.
double portableLog(double x) noexcept;

// base^exponent for base >= 0 (exp(exponent x log(base))); 1 when exponent is 0, NaN for a
// negative base.
double portablePow(double base, double exponent) noexcept;

} // namespace trovane
