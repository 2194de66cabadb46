#include "engine/wheel.h"
#include "engine/wheel_laws.h"
#include "support/rev_trig.h"

#include <algorithm>
#include <cmath>

namespace trovane {

bool Wheel::strike(const WheelParams& params, double strength, std::int32_t spoke, Card& card,
                   std::int32_t cardNo, double frac) {
    // Every attempt bends the card back; one still bent back gives a weaker click or none.
    const double free = std::clamp(1 - card.deflection, 0.0, 1.0);
    card.deflection = 1;
    if (free < 0.04) return false;

    const double speed = std::min(1.0, std::abs(omega) / 15);
    const double z = strength * 0.6 * speed * free;

    for (int m = 0; m < 3; ++m) {
        const int i = 3 * cardNo + m;
        // The spoke chokes the old ring, then excites each mode at the crossing's phase.
        card.re[m] *= ringKeep;
        card.im[m] *= ringKeep;
        const double a = gain[m] * z * (1 + 1.4 * m * params.bright * speed);
        card.lastAmp[m] = a;
        const SinCos phase = sinCosRev(rotationRev[i] * frac);
        card.re[m] += phase.cos * a;
        card.im[m] -= phase.sin * a;
    }

    // The strike's energy comes out of the wheel.
    if (params.load > 0 && omega != 0) {
        const double energy = card.lastAmp[0] * card.lastAmp[0] +
                              card.lastAmp[1] * card.lastAmp[1] + card.lastAmp[2] * card.lastAmp[2];
        const double inertia = effectiveInertia(params.inertia, params.pedalGear);
        const double dir = omega > 0 ? 1.0 : -1.0;
        omega = dir * std::sqrt(std::max(0.0, omega * omega - 2 * 0.25 * params.load * energy /
                                                                  std::max(0.001, inertia)));
    }

    card.noiseAmp = contactNoiseGain * z;

    if (cardNo == 0) {
        spokeEvent = true;
        spokeIntensity = z;
        spokeIndex = spoke;
    }
    return true;
}

} // namespace trovane
