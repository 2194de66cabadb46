#pragma once

#include <cstdint>

namespace trovane {

// The editor's design is 980 x 714 units: its default window is that many logical pixels, a
// host keeps that aspect ratio, and the panel scales every rectangle by width / 980.
inline constexpr std::uint32_t kDesignWidth = 980;
inline constexpr std::uint32_t kDesignHeight = 714;

} // namespace trovane
