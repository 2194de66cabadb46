#include "engine/card_laws.h"
#include "engine/materials.h"
#include "engine/wheel.h"
#include "support/portable_math.h"
#include "support/rev_trig.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace trovane {

namespace {

// Upper modes die 2.5 and 4 times faster than the first.
constexpr double kModeDecay[3] = {1, 1 / 2.5, 0.25};

} // namespace

double Wheel::tuneCardAt(const WheelParams& params, double pitch) {
    const MaterialSpec& mat = kMaterialSpecs[std::clamp(params.material, 0, kMaterialCount - 1)];

    // Striking at a node of a mode leaves it silent.
    const std::array<double, 3> weight = strikeWeights(params.strikePos);

    const double cv = std::clamp(params.cardVar, 0.0, 1.0);

    // Card B is a little sharper and shorter than card A.
    for (int c = 0; c < 2; ++c) {
        const double factor = c == 0 ? 1.0 : 1 + 0.06 * cv;
        const double decayFactor = c == 0 ? 1.0 : 1 - 0.18 * cv;
        for (int m = 0; m < 3; ++m) {
            const int i = 3 * c + m;
            const double f = stretchedRatio(mat.ratio[m], params.stretch) * factor * pitch;
            double rotation;
            // A mode near Nyquist would alias: it is muted instead (so is one without a pitch).
            if (!(f < 0.45 * fs)) {
                rotation = 0.25 * fs;
                decayK[i] = 0;
            } else {
                rotation = f;
                decayK[i] = portablePow(10.0, -3 * dt /
                                                  std::max(0.002, params.decay * mat.decayMul *
                                                                      decayFactor * kModeDecay[m]));
            }
            // In turns per sample, as the principal angle a strike's phase scales.
            const double turns = rotation * dt;
            rotationRev[i] = turns - std::round(turns);
            const SinCos step = sinCosRev(turns);
            cosK[i] = step.cos;
            sinK[i] = step.sin;
        }
    }

    const std::array<double, 3> strikeGain = strikeGains(weight, mat.gain, params.modes);
    for (int m = 0; m < 3; ++m) gain[m] = strikeGain[m];

    // The same noise filter time constant at every sample rate.
    noiseLP = 1 - portablePow(1 - mat.noiseLP48k, 48000 / fs);
    contactNoiseGain = mat.contactGain * std::clamp(params.contact, 0.0, 2.0);
    ringKeep = std::clamp(mat.ringBase + params.ring, 0.0, 0.99);
    fastDecay = portablePow(10.0, -3 * dt / 0.002); // contact noise: -60 dB in 2 ms
    tunedPitch = pitch;
    return fastDecay;
}

void Wheel::refreshTuning(const WheelParams& params) {
    // The pitch rises with speed, up to 9 % at full drift and 15 rad/s.
    const double s = std::min(1.0, std::abs(omega) / 15);
    const double target =
        (notePitch > 0 ? notePitch : params.pitch) * (1 + params.drift * 0.09 * s);

    // The glide advances per spoke hit: 40 x glideSec hits make one time constant.
    if (glideSec > 0 && glidedPitch > 0 && std::isfinite(glidedPitch)) {
        glidedPitch +=
            (target - glidedPitch) * (1 - portableExp(-1 / std::max(1.0, 40 * glideSec)));
    } else {
        glidedPitch = target;
    }

    const bool timbreChanged = params.stretch != tunedStretch ||
                               params.strikePos != tunedStrikePos || params.modes != tunedModes ||
                               params.contact != tunedContact || params.ring != tunedRing ||
                               params.cardVar != tunedCardVar || params.material != tunedMaterial;
    // Pitch changes up to 0.4 % keep the old coefficients. A tuning to a pitch that was not
    // finite is always replaced: no distance from it compares as large.
    if (timbreChanged || std::abs(glidedPitch - tunedPitch) > 0.004 * tunedPitch ||
        !std::isfinite(tunedPitch)) {
        tunedStretch = params.stretch;
        tunedStrikePos = params.strikePos;
        tunedModes = params.modes;
        tunedContact = params.contact;
        tunedRing = params.ring;
        tunedCardVar = params.cardVar;
        tunedMaterial = params.material;
        tuneCardAt(params, glidedPitch);
    }
}

} // namespace trovane
