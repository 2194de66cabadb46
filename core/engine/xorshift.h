#pragma once

#include <cstdint>

namespace trovane {

// The core's one pseudo-random generator (per-spoke tables, contact noise, arpeggiator).
// Advances the state in place and returns it; a state of 0 stays 0, so seeds are never 0.
inline std::uint32_t xorshift32(std::uint32_t& state) noexcept {
    std::uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

} // namespace trovane
