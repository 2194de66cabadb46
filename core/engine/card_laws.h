#pragma once

#include "support/portable_math.h"
#include "support/rev_trig.h"

#include <algorithm>
#include <array>
#include <cmath>

// The card's modal laws as pure formulas: the engine tunes with them and the editor draws
// the partials with them, so both give the same numbers. No other engine header here.

namespace trovane {

// A strike at position strikePos along the card weights mode m by |sin((m + 1) pi t)|,
// the strongest mode at 1; 0.001 or less strikes the whole card (every weight 1).
inline std::array<double, 3> strikeWeights(double strikePos) noexcept {
    std::array<double, 3> weight = {1, 1, 1};
    if (strikePos > 0.001) {
        const double t = std::clamp(strikePos, 0.02, 0.98);
        double v[3];
        for (int m = 0; m < 3; ++m) v[m] = std::abs(sinRev((m + 1) * 0.5 * t));
        const double top = std::max({v[0], v[1], v[2], 1e-6});
        for (int m = 0; m < 3; ++m) weight[m] = v[m] / top;
    }
    return weight;
}

// Each mode's gain at a strike: its weight times the material's gain, the modes beyond
// Modes silent.
inline std::array<double, 3> strikeGains(const std::array<double, 3>& weight,
                                         const double (&materialGain)[3], int modes) noexcept {
    return {weight[0] * materialGain[0], modes >= 2 ? weight[1] * materialGain[1] : 0.0,
            modes >= 3 ? weight[2] * materialGain[2] : 0.0};
}

// A mode's frequency over the card's pitch: the material's ratio bent by Stretch.
inline double stretchedRatio(double ratio, double stretch) noexcept {
    return portablePow(ratio, 1 + std::clamp(stretch, -0.6, 0.6));
}

} // namespace trovane
