#pragma once

#include <cstdint>

namespace trovane {

struct Params;

// The wheel's settings in engine units, one snapshot per block. The block processing
// rewrites the per-sample fields (lockTargetRev, clutch, pedal, shifting) before each tick
// and the per-block ones (governorOmega, lockOn, lockOmega) from the transport. The member
// defaults are the default patch, as makeWheelParams gives it.
struct WheelParams {
    double inertia = 0.35;
    double motorKv = 1; // back voltage per rad/s, torque per unit current, tach volts per rad/s
    double motorR = 2;
    double friction = 0.006; // constant bearing torque against the motion
    double drag = 8e-5;
    double brakeStrength = 0.8;
    std::int32_t brakeType = 0; // 0 disc, 1 drum, 2 regenerative
    double brakeFade = 0;       // 0 switches the heat model off
    double kick = 4;            // carried for the note input; the wheel never reads it
    double gearRatio = 1;       // the drive voltage is divided by it
    double governorOmega = 0;   // speed cap in rad/s; 0 = none
    double lockOn = 0;
    double lockOmega = 0;
    double lockTargetRev = 0;
    double tachScale = 1;
    double clutch = 0;
    double pedal = 0;
    double wobble = 0.15;
    double spokeVar = 0.3;
    double spacing = 0;
    double pitch = 950;
    double decay = 0.06; // ring time to -60 dB in seconds
    double level = 0.5;
    std::int32_t spokes = 10;
    std::int32_t material = 0;
    double pedalGear = 2.6;
    bool shifting = false; // a gear change is under way: the crank gives no torque
    double bright = 0.35;
    double drift = 0.15;
    bool voiceOn = true;
    double stretch = 0;
    double strikePos = 0; // 0.001 or less = the whole card
    std::int32_t modes = 3;
    double contact = 1;
    double ring = 0;
    double load = 0;
    double imbalance = 0;
    double returnSec = 0.0005;
    double stiction = 0;
    std::int32_t cards = 1;
    double spread = 0.5; // card B's offset behind card A, in spokes
    double cardVar = 0.15;
};

// The one rule from parameter values to wheel settings, shared by block processing and
// activation. The per-block and per-sample fields other than clutch and pedal keep their
// defaults; clutch and pedal are the Clutch and Pedal parameters alone.
WheelParams makeWheelParams(const Params& params);

} // namespace trovane
