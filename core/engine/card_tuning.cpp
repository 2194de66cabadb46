#include "core/engine/materials.h"
#include "core/engine/wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trovane {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Upper modes die 2.5 and 4 times faster than the first.
constexpr double kModeDecay[3] = {1, 1 / 2.5, 0.25};

} // namespace

double Wheel::tuneCardAt(const WheelParams& params, double pitch) {
    const MaterialSpec& mat = kMaterialSpecs[std::clamp(params.material, 0, kMaterialCount - 1)];

    // Striking at a node of a mode leaves it silent: weight each mode by its shape at the
    // strike position, the strongest at 1.
    double weight[3] = {1, 1, 1};
    if (params.strikePos > 0.001) {
        const double t = std::clamp(params.strikePos, 0.02, 0.98);
        double v[3];
        for (int m = 0; m < 3; ++m) v[m] = std::abs(std::sin((m + 1) * kPi * t));
        const double w = std::max({v[0], v[1], v[2], 1e-6});
        for (int m = 0; m < 3; ++m) weight[m] = v[m] / w;
    }

    const double cv = std::clamp(params.cardVar, 0.0, 1.0);
    const double power = 1 + std::clamp(params.stretch, -0.6, 0.6);

    // Card B is a little sharper and shorter than card A.
    for (int c = 0; c < 2; ++c) {
        const double factor = c == 0 ? 1.0 : 1 + 0.06 * cv;
        const double decayFactor = c == 0 ? 1.0 : 1 - 0.18 * cv;
        for (int m = 0; m < 3; ++m) {
            const int i = 3 * c + m;
            const double f = std::pow(mat.ratio[m], power) * factor * pitch;
            double rotation;
            // A mode near Nyquist would alias: it is muted instead.
            if (f >= 0.45 * fs) {
                rotation = 0.25 * fs;
                decayK[i] = 0;
            } else {
                rotation = f;
                decayK[i] = std::pow(10.0, -3 * dt /
                                               std::max(0.002, params.decay * mat.decayMul *
                                                                   decayFactor * kModeDecay[m]));
            }
            cosK[i] = std::cos(kTwoPi * rotation * dt);
            sinK[i] = std::sin(kTwoPi * rotation * dt);
        }
    }

    gain[0] = weight[0] * mat.gain[0];
    gain[1] = params.modes >= 2 ? weight[1] * mat.gain[1] : 0.0;
    gain[2] = params.modes >= 3 ? weight[2] * mat.gain[2] : 0.0;

    // The same noise filter time constant at every sample rate.
    noiseLP = 1 - std::pow(1 - mat.noiseLP48k, 48000 / fs);
    contactNoiseGain = mat.contactGain * std::clamp(params.contact, 0.0, 2.0);
    ringKeep = std::clamp(mat.ringBase + params.ring, 0.0, 0.99);
    fastDecay = std::pow(10.0, -3 * dt / 0.002); // contact noise: -60 dB in 2 ms
    tunedPitch = pitch;
    return fastDecay;
}

void Wheel::refreshTuning(const WheelParams& params) {
    // The pitch rises with speed, up to 9 % at full drift and 15 rad/s.
    const double s = std::min(1.0, std::abs(omega) / 15);
    const double target =
        (notePitch > 0 ? notePitch : params.pitch) * (1 + params.drift * 0.09 * s);

    // The glide advances per spoke hit: 40 x glideSec hits make one time constant.
    if (glideSec > 0 && glidedPitch > 0) {
        glidedPitch += (target - glidedPitch) * (1 - std::exp(-1 / std::max(1.0, 40 * glideSec)));
    } else {
        glidedPitch = target;
    }

    const bool timbreChanged = params.stretch != tunedStretch ||
                               params.strikePos != tunedStrikePos || params.modes != tunedModes ||
                               params.contact != tunedContact || params.ring != tunedRing ||
                               params.cardVar != tunedCardVar || params.material != tunedMaterial;
    // Pitch changes up to 0.4 % keep the old coefficients.
    if (timbreChanged || std::abs(glidedPitch - tunedPitch) > 0.004 * tunedPitch) {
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
        const double alpha = std::atan2(sinK[i], cosK[i]) * frac;
        card.re[m] += std::cos(alpha) * a;
        card.im[m] -= std::sin(alpha) * a;
    }

    // The strike's energy comes out of the wheel.
    if (params.load > 0 && omega != 0) {
        const double energy = card.lastAmp[0] * card.lastAmp[0] +
                              card.lastAmp[1] * card.lastAmp[1] + card.lastAmp[2] * card.lastAmp[2];
        const double inertia = (0.1 * params.pedalGear * params.pedalGear + 1) * params.inertia;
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
