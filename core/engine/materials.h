#pragma once

namespace trovane {

// One card material: the modal recipe of a card made of it. The mode frequencies are the
// card's pitch times `ratio`; `gain` weights each mode at a strike.
struct MaterialSpec {
    double ratio[3];
    double gain[3];
    double decayMul;    // multiplies the Decay time
    double contactGain; // contact-noise level per unit strike
    double noiseLP48k;  // one-pole coefficient of the contact-noise filter at 48 kHz
    double ringBase;    // fraction of the old ring kept at a new hit
};

inline constexpr int kMaterialCount = 5;

// Indexed by the Material parameter: card, plastic, metal, wood, rubber.
inline constexpr MaterialSpec kMaterialSpecs[kMaterialCount] = {
    {{1, 6.267, 17.55}, {1, 0.45, 0.2}, 1, 0.7, 0.25, 0.35},
    {{1, 4.9, 11.2}, {1, 0.8, 0.55}, 0.45, 0.55, 0.55, 0.45},
    {{1, 2.76, 5.4}, {1, 0.65, 0.4}, 7, 0.22, 0.35, 0.88},
    {{1, 3.2, 6.1}, {1, 0.35, 0.12}, 1.7, 0.55, 0.3, 0.4},
    {{1, 2.1, 3.4}, {1, 0.18, 0.05}, 0.3, 0.85, 0.12, 0.2},
};

} // namespace trovane
