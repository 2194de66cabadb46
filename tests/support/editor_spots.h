#pragma once

// Where tests that drive the built editor with a pointer find what they press: spots in the
// editor's logical pixels at its default size (980 x 714 at scale 1), and the parameter the
// Kick knob there edits.

#include <cstdint>

namespace trovane::testing::editor_spots {

inline constexpr double kLogicalWidth = 980.0;
inline constexpr std::uint32_t kKickId = 2;
inline constexpr double kKickDefault = 4.0;
inline constexpr double kKickX = 170.0;
inline constexpr double kKickY = 490.0;

} // namespace trovane::testing::editor_spots
