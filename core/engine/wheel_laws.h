#pragma once

// The wheel's mechanical laws as pure formulas: the engine runs on them and the editor's
// readouts predict with them, so both give the same numbers. No other engine header here.

namespace trovane {

// The crank's gear as the wheel sees it, from the Ratio gear.
constexpr double pedalGearOf(double gear) noexcept {
    return gear * 1.6 + 1;
}

// The inertia the wheel turns with: the crank and pedals add 0.1 x pedalGear^2 of it.
constexpr double effectiveInertia(double inertia, double pedalGear) noexcept {
    return (0.1 * pedalGear * pedalGear + 1) * inertia;
}

// Bearing friction with grease, which takes up to 88 % of it off.
constexpr double greasedFriction(double friction, double grease) noexcept {
    return friction * (1 - 0.88 * grease);
}

} // namespace trovane
