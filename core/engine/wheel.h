#pragma once

#include "engine/card.h"
#include "engine/spoke_boundaries.h"
#include "engine/wheel_params.h"
#include "support/per_sample_call.h"

#include <cstdint>
#include <limits>

namespace trovane {

// A flywheel with spokes that strike one or two cards. Owned by the plug-in object and run
// on the audio thread only: tick once per sample, nothing allocated, no system call.
struct Wheel {
    static constexpr int kMaxSpokes = 64;
    static constexpr std::uint32_t kSpokeSeed = 0x5EED5EED;
    // The motion (torques, speed, angle) is integrated in steps of at most 1 / kMotionRate s:
    // below this rate a sample takes several equal steps, so the integration stays stable.
    static constexpr double kMotionRate = 2000;

    double fs = 48000;
    double dt = 1.0 / 48000;
    std::int32_t motionSteps = 1;  // motion steps per sample
    double motionDt = 1.0 / 48000; // dt / motionSteps
    double omega = 0;              // rad/s, signed
    double angleRev = 0;           // revolutions, unbounded
    double brakeHeat = 0;
    double brakeEff = 1;
    double crankPhase = 0;
    std::int32_t gateLen = 48; // 1 ms, at least 2; a strike opens the gate gateLen - 1 samples
    std::int32_t gateCountdown = 0;
    double spokeRand[kMaxSpokes] = {}; // [-0.5, 0.5) once drawn
    double spokeGain[kMaxSpokes] = {}; // [0.75, 1.25) once drawn
    Card card[2] = {};                 // card A, card B
    double cosK[6] = {};               // card A modes 1-3, then card B modes 1-3
    double sinK[6] = {};
    double decayK[6] = {};      // per-sample amplitude factor; 0 mutes the mode
    double rotationRev[6] = {}; // the rotation of cosK, sinK in turns, within +-0.5
    double gain[3] = {1, 0.45, 0.2};
    double contactNoiseGain = 0.7;
    double noiseLP = 0.25;
    double ringKeep = 0.35;
    double notePitch = 0; // set by the sequencer or arpeggiator; 0 = the Pitch parameter
    double tunedPitch = 950;
    double glideSec = 0;
    double glidedPitch = 0;
    double returnCoef = 0;
    double lastReturn = -1; // the returnSec behind returnCoef; -1 forces a computation
    double tunedStretch = 1e9;
    double tunedStrikePos = 1e9;
    double tunedContact = 1e9;
    double tunedRing = 1e9;
    double tunedCardVar = 1e9;
    std::int32_t tunedModes = -1;
    std::int32_t tunedMaterial = -1;
    double fastDecay = 0.9;
    bool spokeEvent = false; // card A was struck; the block processing reads and clears it
    double spokeIntensity = 0;
    std::int32_t spokeIndex = 0;

    // While the wobble is on, tick works out a card's position only when a strike needs it
    // (its sine is the dearest step of a sample). Until then the card's lastPos is stale and
    // this holds what it is made from; the value, once made, is the same.
    struct DeferredPos {
        bool pending = false;
        double angleRev = 0;
        double wobble = 0;
        std::int32_t spokes = 1;
        double spread = 0; // card B's offset
    };
    DeferredPos deferredPos[2] = {};
    // Each card's last boundary lookup (valid for the spoke tables they were taken from).
    BoundaryPair boundaryPair[2] = {};

    // Card A's spoke position at the last angle it was worked out for. A wheel at rest asks
    // for the same one every sample, and its sine need not be made again.
    struct WobbledPos {
        bool known = false;
        double angleRev = 0;
        double wobble = 0;
        std::int32_t spokes = 1;
        double pos = 0;
    };
    WobbledPos lastWobbledPos = {};

    // cos(2 pi cosineRev), made with the wobble's sine of that angle for the imbalance of
    // the next sample, which turns from the same angle.
    double cosineRev = std::numeric_limits<double>::quiet_NaN();
    double cosine = 1;

    // Advances one sample: writes the striker's left and right samples and returns the
    // tachometer voltage. brake is 0..2.
    TROVANE_PER_SAMPLE_CALL double tick(const WheelParams& params, double driveV, double brake,
                                        double& outL, double& outR);

    // Computes every resonator coefficient of both cards at the given pitch in Hz.
    // Returns fastDecay.
    double tuneCardAt(const WheelParams& params, double pitch);

    // At each card A spoke hit: drift and glide toward the target pitch, retuning when the
    // timbre changed or the pitch moved by more than 0.4 %.
    void refreshTuning(const WheelParams& params);

    // A spoke hits one card (cardNo 0 = A, 1 = B) at sub-sample fraction frac of this
    // sample. False when the card was still bent back and was not struck.
    bool strike(const WheelParams& params, double strength, std::int32_t spoke, Card& card,
                std::int32_t cardNo, double frac);

    // The pitch both activation and a Pitch/Decay/Material change tune at.
    double tuningPitch(const WheelParams& params) const noexcept {
        return notePitch > 0 ? notePitch : params.pitch;
    }

    // Activation: sample rate, sample period, motion steps, gate length; forces the
    // spring-back factor to be recomputed.
    void setSampleRate(double sampleRate) noexcept;

    // Activation: draws spokeRand and spokeGain from the seed with xorshift32.
    void fillSpokeTables(std::uint32_t seed = kSpokeSeed) noexcept;

    // Activation and reset: the wheel stands still at angle 0, brake cold, no gate or event.
    void clearMotion() noexcept;

    // Activation and reset: both cards silent, without reference, noise reseeded.
    void clearCards() noexcept;
};

} // namespace trovane
