#pragma once

#include <numbers>

namespace trovane {

// One turn in radians: the engine's phases, the plug-in's tempo arithmetic, the drawn wheel.
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The same turn for float drawing arithmetic (the nearest float, 6.2831855f).
inline constexpr float kTwoPiF = static_cast<float>(kTwoPi);

} // namespace trovane
