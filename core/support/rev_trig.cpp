#include "support/rev_trig.h"

#include "support/double_rounding.h"

namespace trovane::revtrig {

SinCos hugeAngle(double r) noexcept {
    if (!std::isfinite(r)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // The fraction of a double is exact, and floor rounds nothing.
    return sinCosRev(r - std::floor(r));
}

} // namespace trovane::revtrig
