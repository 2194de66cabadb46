#pragma once

#include <algorithm>
#include <cmath>

// The wheel's mechanical laws as pure formulas: the engine runs on them and the editor's
// readouts predict with them, so both give the same numbers. No other engine header here.
// Torques are in one consistent unit; nothing is scaled to SI. Where a law needs a sine or
// cosine of the wheel's angle, the caller passes it in, so the engine decides how it is made.

namespace trovane {

// The drive gearing, the motor's winding resistance and the crank gearing are taken as at
// least this.
inline constexpr double kMinGearing = 0.1;
// The effective inertia is taken as at least this.
inline constexpr double kMinInertia = 0.001;

// The crank's gear over the Ratio gear.
inline constexpr double kCrankGearPerRatio = 1.6;
// The share of the flywheel's inertia the crank adds, per square of its gear.
inline constexpr double kCrankInertiaShare = 0.1;
// The share of the bearing friction full grease takes off.
inline constexpr double kGreaseRelief = 0.88;

// The crank's peak torque at full pedal effort, before its gearing.
inline constexpr double kCrankPeakTorque = 6;
// The crank pushes twice per crank turn, ...
inline constexpr double kCrankPushesPerTurn = 2;
// ... with this share of its peak following the push and never less than the rest.
inline constexpr double kCrankPushShare = 0.75;
inline constexpr double kCrankFloorShare = 0.25;
// It gives nothing once the wheel turns this many times the crank gearing, in rad/s.
inline constexpr double kCrankTopSpeed = 13;

// Host phase lock: the response time its strength is scaled by, and the weights of its speed
// term and its spring toward the host's angle.
inline constexpr double kLockResponseTime = 0.5866;
inline constexpr double kLockSpeedGain = 0.8;
inline constexpr double kLockPhaseGain = 0.65;

// Drum brake: the self-servo share grows with the brake amount (capped below 1, where it would
// lock), on shoes that give this share of a disc's torque.
inline constexpr double kDrumServo = 0.6;
inline constexpr double kDrumServoCap = 0.99;
inline constexpr double kDrumShoeShare = 0.4;
// Regenerative brake: torque per rad/s of the wheel's speed.
inline constexpr double kRegenPerOmega = 0.6;

// Brake fade: heat gained per unit of braking power, heat lost per second per unit of heat,
// and how strongly heat takes away the brake's grip.
inline constexpr double kFadeHeating = 0.35;
inline constexpr double kFadeCooling = 0.8;
inline constexpr double kFadeSensitivity = 6;

// Rim imbalance: the lever its weight hangs on.
inline constexpr double kImbalanceArm = 0.6;

// Stiction holds a wheel slower than this, in rad/s, ...
inline constexpr double kStictionSpeed = 0.03;
// ... while the net torque stays below (this x stiction + 1) x friction.
inline constexpr double kStictionBreakaway = 4;

// The shortest card spring-back time, in seconds.
inline constexpr double kMinReturnSec = 1e-5;

// The crank's gear as the wheel sees it, from the Ratio gear.
constexpr double pedalGearOf(double gear) noexcept {
    return gear * kCrankGearPerRatio + 1;
}

// The inertia the wheel turns with: the crank and pedals add 0.1 x pedalGear^2 of it.
constexpr double effectiveInertia(double inertia, double pedalGear) noexcept {
    return (kCrankInertiaShare * pedalGear * pedalGear + 1) * inertia;
}

// Bearing friction with grease, which takes up to 88 % of it off.
constexpr double greasedFriction(double friction, double grease) noexcept {
    return friction * (1 - kGreaseRelief * grease);
}

// The drive voltage as the motor sees it through the drive gearing.
inline double gearedDrive(double driveV, double gearRatio) noexcept {
    return driveV / std::max(kMinGearing, gearRatio);
}

// DC motor through the clutch: the geared drive minus the back voltage kv x omega, over the
// winding resistance, as torque kv per unit of current. With the clutch engaged and no drive
// the back voltage brakes the wheel.
inline double motorTorque(double geared, double omega, double motorKv, double clutch,
                          double motorR) noexcept {
    return (geared - motorKv * omega) * (clutch * motorKv / std::max(kMinGearing, motorR));
}

// Pedal crank at gear g (already at least kMinGearing); pushSine is sin(2 pi x pushes x
// crank phase).
inline double crankTorque(double pedal, double pushSine, double omega, double g) noexcept {
    return pedal * kCrankPeakTorque *
           (std::max(pushSine, 0.0) * kCrankPushShare + kCrankFloorShare) *
           std::clamp(1 - std::abs(omega) / g / kCrankTopSpeed, 0.0, 1.0) / g;
}

// Host phase lock toward lockOmega and the host's angle; phaseSine is sin(2 pi x (target
// angle - wheel angle)).
inline double lockTorque(double lockOn, double inertia, double lockOmega, double omega,
                         double phaseSine) noexcept {
    const double c = lockOn * inertia / kLockResponseTime;
    return (lockOmega - omega) * kLockSpeedGain * c + phaseSine * kLockPhaseGain * c;
}

// The brake's holding torque (before its direction) from the brake amount 0..2 and the
// efficiency the fade left: 1 drum, 2 regenerative, anything else disc.
inline double brakeTorque(double brake, int brakeType, double strength, double efficiency,
                          double omega) noexcept {
    if (brakeType == 1) {
        return brake / (1 - kDrumServo * std::min(brake, kDrumServoCap)) * kDrumShoeShare *
               strength * efficiency;
    }
    const double h = brake * strength * efficiency;
    return brakeType == 2 ? h * (kRegenPerOmega * std::abs(omega)) : h;
}

// Bearing friction: constant, against the motion; none at rest.
inline double bearingFriction(double omega, double friction) noexcept {
    return (omega > 0 ? 1.0 : (omega < 0 ? -1.0 : 0.0)) * friction;
}

// Aerodynamic drag, against the motion, growing with the square of the speed.
inline double airDrag(double omega, double drag) noexcept {
    return drag * omega * std::abs(omega);
}

// The brake's heat after a step of dt at the given speed and holding torque.
inline double brakeHeatAfter(double heat, double omega, double holding, double dt) noexcept {
    return heat + (std::abs(omega) * holding * kFadeHeating - kFadeCooling * heat) * dt;
}

// The brake's grip at the given heat, 1 when cold.
inline double brakeEfficiency(double fade, double heat) noexcept {
    return 1 / (fade * kFadeSensitivity * heat + 1);
}

// Rim imbalance: its weight's torque at the angle whose cosine is given.
inline double imbalanceTorque(double cosAngle, double imbalance) noexcept {
    return cosAngle * imbalance * kImbalanceArm;
}

// Stiction holds a nearly still wheel against a net torque it can resist.
inline bool stictionHolds(double stiction, double omega, double friction, double net) noexcept {
    return stiction > 0 && std::abs(omega) < kStictionSpeed &&
           (stiction * kStictionBreakaway + 1) * friction > std::abs(net);
}

// The change of speed a net torque makes in a step of the given length. The speed's next value
// waits for this, so the step over the inertia is divided out first, off that path.
inline double speedChange(double net, double inertia, double step) noexcept {
    return net * (step / std::max(kMinInertia, inertia));
}

} // namespace trovane
