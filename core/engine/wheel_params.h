#pragma once

#include "engine/wheel_laws.h"
#include "params/param_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace trovane {

struct Params;

// The rules from parameter values to the wheel's settings where a value is more than copied;
// makeWheelParams and the member defaults below both follow them.
constexpr std::int32_t truncatedSetting(double v) noexcept {
    return truncClamped(v, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
}
constexpr double gearOf(double v) noexcept {
    return kGearTable[gearIndex(v)];
}
constexpr double driveGearing(double inTrim, double ratio) noexcept {
    return (inTrim + 1) * gearOf(ratio);
}
constexpr double tachScaleOf(double tach, double outTrim, double send) noexcept {
    return tach / std::max(1e-6, (outTrim + 1) * gearOf(send));
}
constexpr std::int32_t materialOf(double v) noexcept {
    return truncClamped(v, 0, 4);
}
constexpr bool voiceOnOf(double voice) noexcept {
    return voice >= 0.5;
}
constexpr double returnSecOf(double returnMs) noexcept {
    return returnMs * 0.001;
}
constexpr std::int32_t cardsOf(double cards) noexcept {
    return cards >= 0.5 ? 2 : 1;
}

constexpr double paramDefault(ParamId id) noexcept {
    return kParamDescs[id].defaultValue;
}

// The wheel's settings in engine units, one snapshot per block. The block processing
// rewrites the per-sample fields (lockTargetRev, clutch, pedal, shifting) before each tick
// and the per-block ones (governorOmega, lockOn, lockOmega) from the transport. The member
// defaults are the default patch, taken from the parameter table by makeWheelParams' rules;
// the fields no parameter sets hold the engine's own values.
struct WheelParams {
    double inertia = paramDefault(kInertia);
    // back voltage per rad/s, torque per unit current, tach volts per rad/s
    double motorKv = paramDefault(kMotorKv);
    double motorR = paramDefault(kMotorR);
    double friction = greasedFriction(paramDefault(kFriction), paramDefault(kGrease));
    double drag = paramDefault(kDrag);
    double brakeStrength = 0.8; // no parameter sets it
    // 0 disc, 1 drum, 2 regenerative
    std::int32_t brakeType = truncatedSetting(paramDefault(kBrakeType));
    double brakeFade = paramDefault(kBrakeFade); // 0 switches the heat model off
    double kick = paramDefault(kKick); // carried for the note input; the wheel never reads it
    // the drive voltage is divided by it
    double gearRatio = driveGearing(paramDefault(kInTrim), paramDefault(kRatio));
    double governorOmega = 0; // speed cap in rad/s; 0 = none
    double lockOn = 0;
    double lockOmega = 0;
    double lockTargetRev = 0;
    double tachScale =
        tachScaleOf(paramDefault(kTach), paramDefault(kOutTrim), paramDefault(kSend));
    double clutch = paramDefault(kClutch);
    double pedal = paramDefault(kPedal);
    double wobble = paramDefault(kWobble);
    double spokeVar = paramDefault(kSpokeVar);
    double spacing = paramDefault(kSpacing);
    double pitch = paramDefault(kPitch);
    double decay = paramDefault(kDecay); // ring time to -60 dB in seconds
    double level = paramDefault(kLevel);
    std::int32_t spokes = truncatedSetting(paramDefault(kSpokes));
    std::int32_t material = materialOf(paramDefault(kMaterial));
    double pedalGear = pedalGearOf(gearOf(paramDefault(kRatio)));
    bool shifting = false; // a gear change is under way: the crank gives no torque
    double bright = paramDefault(kBright);
    double drift = paramDefault(kDrift);
    bool voiceOn = voiceOnOf(paramDefault(kVoice));
    double stretch = paramDefault(kStretch);
    double strikePos = paramDefault(kStrikePos); // 0.001 or less = the whole card
    std::int32_t modes = truncatedSetting(paramDefault(kModes));
    double contact = paramDefault(kContact);
    double ring = paramDefault(kRing);
    double load = paramDefault(kLoad);
    double imbalance = paramDefault(kImbalance);
    double returnSec = returnSecOf(paramDefault(kReturn));
    double stiction = paramDefault(kStiction);
    std::int32_t cards = cardsOf(paramDefault(kCards));
    double spread = paramDefault(kSpread); // card B's offset behind card A, in spokes
    double cardVar = paramDefault(kCardVar);
};

// The one rule from parameter values to wheel settings, shared by block processing and
// activation. The per-block and per-sample fields other than clutch and pedal keep their
// defaults; clutch and pedal are the Clutch and Pedal parameters alone.
WheelParams makeWheelParams(const Params& params);

} // namespace trovane
