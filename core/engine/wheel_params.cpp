/*
 * Builds the wheel's engine settings from one parameter snapshot. Each field is copied as is or
 * passed through the conversion rules in wheel_params.h and wheel_laws.h. The fields a block or
 * sample rewrites keep their WheelParams defaults.
 */
#include "engine/wheel_params.h"

#include "engine/wheel_laws.h"

#include "params/params.h"

#include <algorithm>
#include <limits>

namespace trovane {

WheelParams makeWheelParams(const Params& params) {
    double v[kParamCount];
    for (std::uint32_t id = 0; id < kParamCount; ++id) v[id] = params.values[id];

    WheelParams w;
    w.inertia = v[kInertia];
    w.motorKv = v[kMotorKv];
    w.motorR = v[kMotorR];
    // Grease is folded in here, so the engine only sees the result: friction 0.5 at full grease
    // gives 0.5 x (1 - 0.88) = 0.06.
    w.friction = greasedFriction(v[kFriction], v[kGrease]);
    w.drag = v[kDrag];
    w.brakeType = truncatedSetting(v[kBrakeType]);
    w.brakeFade = v[kBrakeFade];
    w.kick = v[kKick];
    // The Ratio gear feeds both the drive gearing here and the crank gear below, so changing it
    // moves both.
    w.gearRatio = driveGearing(v[kInTrim], v[kRatio]);
    w.tachScale = tachScaleOf(v[kTach], v[kOutTrim], v[kSend]);
    w.clutch = v[kClutch];
    w.pedal = v[kPedal];
    w.wobble = v[kWobble];
    w.spokeVar = v[kSpokeVar];
    w.spacing = v[kSpacing];
    w.pitch = v[kPitch];
    w.decay = v[kDecay];
    w.level = v[kLevel];
    w.spokes = truncatedSetting(v[kSpokes]);
    w.material = materialOf(v[kMaterial]);
    // The crank's gear is gear x 1.6 + 1, so a Ratio gear of 1 gives 2.6.
    w.pedalGear = pedalGearOf(gearOf(v[kRatio]));
    w.bright = v[kBright];
    w.drift = v[kDrift];
    w.voiceOn = voiceOnOf(v[kVoice]);
    w.stretch = v[kStretch];
    w.strikePos = v[kStrikePos];
    w.modes = truncatedSetting(v[kModes]);
    w.contact = v[kContact];
    w.ring = v[kRing];
    w.load = v[kLoad];
    w.imbalance = v[kImbalance];
    w.returnSec = returnSecOf(v[kReturn]);
    w.stiction = v[kStiction];
    w.cards = cardsOf(v[kCards]);
    w.spread = v[kSpread];
    w.cardVar = v[kCardVar];
    return w;
}

} // namespace trovane
