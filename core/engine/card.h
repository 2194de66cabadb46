#pragma once

#include <cstdint>

namespace trovane {

// A card held in the spokes: three damped modes (complex states rotated each sample by the
// wheel's coefficients) plus a burst of low-passed contact noise at each hit.
struct Card {
    static constexpr std::uint32_t kNoiseSeedA = 0x1234567;
    static constexpr std::uint32_t kNoiseSeedB = 0x9E3779B9;

    double re[3] = {0, 0, 0};
    double im[3] = {0, 0, 0}; // the card's sound is the sum of these
    double lastAmp[3] = {0, 0, 0};
    double deflection = 0; // 1 right after a strike attempt, springs back toward 0
    std::uint32_t noiseRng = kNoiseSeedA;
    double noiseAmp = 0;
    double noiseState = 0;
    // Boundary index of the previous sample; -1 = no reference yet (index -1 itself is
    // recorded as INT32_MIN).
    std::int32_t lastSpoke = -1;
    // Spoke position of the previous sample. While the wobble is on the wheel may hold it
    // back (Wheel::deferredPos) until a strike needs it.
    double lastPos = 0;

    // Silences the card and forgets its reference position (lastPos is overwritten at the
    // next sample anyway, so it is kept).
    void clear(std::uint32_t noiseSeed) noexcept {
        for (int m = 0; m < 3; ++m) {
            re[m] = 0;
            im[m] = 0;
            lastAmp[m] = 0;
        }
        deflection = 0;
        noiseRng = noiseSeed;
        noiseAmp = 0;
        noiseState = 0;
        lastSpoke = -1;
    }
};

} // namespace trovane
