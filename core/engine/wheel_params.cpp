#include "engine/wheel_params.h"

#include "engine/wheel_laws.h"

#include "params/params.h"

#include <algorithm>
#include <limits>

namespace trovane {

namespace {

std::int32_t truncated(double v) noexcept {
    return truncClamped(v, std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max());
}

double gear(double v) noexcept {
    return kGearTable[gearIndex(v)];
}

} // namespace

WheelParams makeWheelParams(const Params& params) {
    double v[kParamCount];
    for (std::uint32_t id = 0; id < kParamCount; ++id) v[id] = params.values[id];

    WheelParams w;
    w.inertia = v[kInertia];
    w.motorKv = v[kMotorKv];
    w.motorR = v[kMotorR];
    w.friction = greasedFriction(v[kFriction], v[kGrease]);
    w.drag = v[kDrag];
    w.brakeType = truncated(v[kBrakeType]);
    w.brakeFade = v[kBrakeFade];
    w.kick = v[kKick];
    w.gearRatio = (v[kInTrim] + 1) * gear(v[kRatio]);
    w.tachScale = v[kTach] / std::max(1e-6, (v[kOutTrim] + 1) * gear(v[kSend]));
    w.clutch = v[kClutch];
    w.pedal = v[kPedal];
    w.wobble = v[kWobble];
    w.spokeVar = v[kSpokeVar];
    w.spacing = v[kSpacing];
    w.pitch = v[kPitch];
    w.decay = v[kDecay];
    w.level = v[kLevel];
    w.spokes = truncated(v[kSpokes]);
    w.material = truncClamped(v[kMaterial], 0, 4);
    w.pedalGear = pedalGearOf(gear(v[kRatio]));
    w.bright = v[kBright];
    w.drift = v[kDrift];
    w.voiceOn = v[kVoice] >= 0.5;
    w.stretch = v[kStretch];
    w.strikePos = v[kStrikePos];
    w.modes = truncated(v[kModes]);
    w.contact = v[kContact];
    w.ring = v[kRing];
    w.load = v[kLoad];
    w.imbalance = v[kImbalance];
    w.returnSec = v[kReturn] * 0.001;
    w.stiction = v[kStiction];
    w.cards = v[kCards] >= 0.5 ? 2 : 1;
    w.spread = v[kSpread];
    w.cardVar = v[kCardVar];
    return w;
}

} // namespace trovane
