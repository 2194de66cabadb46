#pragma once

#include "engine_test_util.h"

#include <cmath>
#include <vector>

// Listening to a struck card: strike it, record it, measure its sound.
namespace trovane::test {

// Clean sinusoids: the first mode alone, no contact noise.
inline WheelParams pureParams() {
    WheelParams p = freeParams();
    p.modes = 1;
    p.contact = 0;
    p.decay = 0.4;
    return p;
}

// Strikes the card at full speed with the wheel then brought to rest, so that no spoke
// strikes it again, and returns n samples of its sound (left = card A, right = card B).
inline void strikeAndRecord(Wheel& wheel, const WheelParams& p, int n, std::vector<double>& left,
                            std::vector<double>& right) {
    wheel.omega = 15;
    wheel.strike(p, 1, 0, wheel.card[0], 0, 0);
    if (p.cards >= 2) wheel.strike(p, 1, 0, wheel.card[1], 1, 0);
    wheel.omega = 0;
    left.clear();
    right.clear();
    for (int i = 0; i < n; ++i) {
        const test::Sample s = step(wheel, p);
        left.push_back(s.left);
        right.push_back(s.right);
    }
}

// Frequency from the rising zero crossings, interpolated to a fraction of a sample.
inline double measureFrequency(const std::vector<double>& x, double fs) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0;
    return (count - 1) / (last - first) * fs;
}

inline double peak(const std::vector<double>& x, size_t from, size_t length) {
    double m = 0;
    for (size_t i = from; i < from + length && i < x.size(); ++i) m = std::max(m, std::abs(x[i]));
    return m;
}

// Magnitude of the component at frequency f (one DFT bin, Goertzel's recurrence).
inline double componentAt(const std::vector<double>& x, double f, double fs) {
    const double k = 2 * std::cos(test::kTwoPi * f / fs);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s0 = v + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / x.size();
}

} // namespace trovane::test
