#include "engine/wheel.h"

#include "engine/spoke_boundaries.h"
#include "engine/wheel_laws.h"
#include "engine/xorshift.h"
#include "support/portable_math.h"
#include "support/rev_trig.h"
#include "support/two_pi.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

namespace trovane {

namespace {

// Heat and deflection below this are flushed to 0, so that no denormals linger.
constexpr double kFlushBelow = 1e-20;
// Mode states below this are flushed to 0.
constexpr double kModeFlushBelow = 1e-25;
// Contact noise below this amplitude is no longer computed.
constexpr double kNoiseFloor = 1e-6;
// The wobble moves every crossing by up to this share of a spoke x wobble, once per turn.
constexpr double kWobbleReach = 0.35;
// Weight of a spoke's random number in its strike strength, beside its random gain.
constexpr double kSpokeRandShare = 0.3;
// Up to this wobble most samples lie clear of a boundary, and the wobble's sine is put off.
constexpr double kDeferredWobbleMax = 0.5;

double sign(double x) noexcept {
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

// lastSpoke keeps -1 for "no reference". A card really at boundary index -1 (just behind
// angle 0, turning backwards) is recorded under another code, so that its next crossing
// still strikes instead of being taken for a first sample.
constexpr std::int32_t kAtIndexMinusOne = INT32_MIN;

std::int32_t recorded(std::int32_t e) noexcept {
    return e == -1 ? kAtIndexMinusOne : e;
}

// Angle in spokes, moved by the wobble by up to kWobbleReach x wobble of a spoke. sine is
// sin(2 pi angleRev), read only while the wobble is on.
double spokePos(double angleRev, double sine, double wobble, std::int32_t n) noexcept {
    const double wob = wobble > 0 ? sine * (wobble * kWobbleReach) : 0.0;
    return angleRev * n + wob;
}

double spokePos(double angleRev, double wobble, std::int32_t n) noexcept {
    return spokePos(angleRev, wobble > 0 ? sinRev(angleRev) : 0.0, wobble, n);
}

// sin(2 pi rev) for the wobble. With the imbalance on, the next sample's torque needs the
// cosine of this same angle: both come from one evaluation, and the cosine is kept.
double wobbleSine(Wheel& wheel, double rev, bool keepCosine) noexcept {
    const SinCos sc = sinCosRev(rev);
    if (keepCosine) {
        wheel.cosineRev = rev;
        wheel.cosine = sc.cos;
    }
    return sc.sin;
}

bool sameBits(double a, double b) noexcept {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Card A's position at angle rev: the one kept from the last sample when nothing it depends on
// moved (compared bit for bit, so the value is exactly the one made anew).
double wobbledPos(Wheel& wheel, double rev, double wobble, std::int32_t n,
                  bool keepCosine) noexcept {
    Wheel::WobbledPos& last = wheel.lastWobbledPos;
    if (last.known && sameBits(last.angleRev, rev) && sameBits(last.wobble, wobble) &&
        last.spokes == n) {
        return last.pos;
    }
    const double sine = wobble > 0 ? wobbleSine(wheel, rev, keepCosine) : 0.0;
    last = {true, rev, wobble, n, spokePos(rev, sine, wobble, n)};
    return last.pos;
}

// Card cardNo's position in the previous sample, worked out now if tick put it off.
double lastPosOf(Wheel& wheel, std::int32_t cardNo) noexcept {
    Wheel::DeferredPos& d = wheel.deferredPos[cardNo];
    Card& card = wheel.card[cardNo];
    if (d.pending) {
        const double pos = spokePos(d.angleRev, d.wobble, d.spokes);
        card.lastPos = cardNo == 0 ? pos : pos - d.spread;
        d.pending = false;
    }
    return card.lastPos;
}

// The card passed boundary index e since the previous sample: strike it once, unless it has
// no reference yet or the wheel was at rest on entry to the sample (omega0).
[[gnu::noinline]] bool crossSpoke(Wheel& wheel, const WheelParams& params,
                                  const SpokeBoundaries& bounds, Card& card, std::int32_t cardNo,
                                  std::int32_t e, double p, double omega0) {
    if (card.lastSpoke == -1 || omega0 == 0) return false;
    const std::int32_t last = card.lastSpoke == kAtIndexMinusOne ? -1 : card.lastSpoke;
    const std::int32_t spoke = spokeOf(e, bounds.n);
    const std::int32_t k = e > last ? e : e + 1; // the boundary passed
    const double boundary = k + bounds.jitter(k);
    const double lastPos = lastPosOf(wheel, cardNo);
    const double frac =
        p == lastPos ? 0.0 : std::clamp((boundary - lastPos) / (p - lastPos), 0.0, 1.0);
    const double strength =
        (wheel.spokeRand[spoke] * kSpokeRandShare + wheel.spokeGain[spoke] - 1) * params.spokeVar +
        1;
    return wheel.strike(params, strength, spoke, card, cardNo, frac);
}

// Records the card's position at p, striking it at most once however many boundaries it
// passed. Most samples pass none, so that path stays short.
inline bool passSpokes(Wheel& wheel, const WheelParams& params, const SpokeBoundaries& bounds,
                       std::int32_t cardNo, double p, double omega0) {
    Card& card = wheel.card[cardNo];
    const std::int32_t e = bounds.indexOf(p, wheel.boundaryPair[cardNo]);
    const bool struck = recorded(e) != card.lastSpoke &&
                        crossSpoke(wheel, params, bounds, card, cardNo, e, p, omega0);
    card.lastSpoke = recorded(e);
    card.lastPos = p;
    wheel.deferredPos[cardNo].pending = false;
    return struck;
}

// The wobbling case: the sine behind the exact position is the dearest step of a sample. The
// position lies between lo and hi (the wobble at its extremes); when both give the same
// boundary index and that cannot strike, the index is known and the position is put off
// until a strike needs it. Otherwise exact() gives it (the same value as without the short
// cut), and the sample runs as above.
template <typename Exact>
bool passSpokesWobbling(Wheel& wheel, const WheelParams& params, const SpokeBoundaries& bounds,
                        std::int32_t cardNo, double lo, double hi, Exact&& exact, double omega0) {
    Card& card = wheel.card[cardNo];
    std::int32_t e;
    if (bounds.sameIndex(lo, hi, e, wheel.boundaryPair[cardNo]) &&
        (recorded(e) == card.lastSpoke || card.lastSpoke == -1 || omega0 == 0)) {
        card.lastSpoke = recorded(e);
        // field by field: a whole-record copy through the stack stalls store forwarding
        Wheel::DeferredPos& d = wheel.deferredPos[cardNo];
        d.pending = true;
        d.angleRev = wheel.angleRev;
        d.wobble = params.wobble;
        d.spokes = bounds.n;
        d.spread = params.spread;
        return false;
    }
    return passSpokes(wheel, params, bounds, cardNo, exact(), omega0);
}

// One sample of a card's three modes (rotation and decay by the coefficients from index
// base on) plus its contact noise; returns the card's sound.
inline double ringCard(const Wheel& wheel, Card& card, int base) noexcept {
    double sum = 0;
    for (int m = 0; m < 3; ++m) {
        double re = card.re[m];
        double im = card.im[m];
        const bool tiny = std::abs(re) < kModeFlushBelow && std::abs(im) < kModeFlushBelow;
        re = tiny ? 0.0 : re;
        im = tiny ? 0.0 : im;
        const double c = wheel.cosK[base + m];
        const double s = wheel.sinK[base + m];
        const double d = wheel.decayK[base + m];
        card.im[m] = (re * s + im * c) * d;
        card.re[m] = (re * c - im * s) * d;
        sum += card.im[m];
    }
    if (card.noiseAmp > kNoiseFloor) {
        const double white = xorshift32(card.noiseRng) * 0x1p-31 - 1;
        card.noiseState += (white - card.noiseState) * wheel.noiseLP;
        sum += card.noiseState * card.noiseAmp;
        card.noiseAmp *= wheel.fastDecay;
    }
    return sum;
}

// The pedal crank's torque at speed w0 and angle theta0; moves the crank phase.
inline double pedalStep(Wheel& wheel, const WheelParams& p, double w0, double theta0) noexcept {
    const double g = std::max(kMinGearing, p.pedalGear);
    const double x = theta0 / g;
    wheel.crankPhase = x - std::floor(x);
    const double pushSine = sinRev(kCrankPushesPerTurn * wheel.crankPhase);
    return crankTorque(p.pedal, pushSine, w0, g);
}

// The phase lock's pull toward the host's speed and angle.
inline double lockStep(const WheelParams& p, double inertia, double w0, double theta0) noexcept {
    const double phaseSine = sinRev(p.lockTargetRev - theta0);
    return lockTorque(p.lockOn, inertia, p.lockOmega, w0, phaseSine);
}

// Fade: the brake heats with the power it absorbs and loses grip; the new efficiency acts
// from the next step on. Without fade the brake stays cold.
inline void fadeBrake(Wheel& wheel, double fade, double w0, double holding, double step) noexcept {
    if (fade > 0) {
        wheel.brakeHeat = brakeHeatAfter(wheel.brakeHeat, w0, holding, step);
        if (wheel.brakeHeat < kFlushBelow) wheel.brakeHeat = 0;
        wheel.brakeEff = brakeEfficiency(fade, wheel.brakeHeat);
    } else {
        wheel.brakeHeat = 0;
        wheel.brakeEff = 1;
    }
}

// The imbalance's torque at angle theta0, with the cosine the wobble may have made already.
inline double imbalanceStep(const Wheel& wheel, const WheelParams& p, double theta0) noexcept {
    const double cosTheta = theta0 == wheel.cosineRev ? wheel.cosine : cosRev(theta0);
    return imbalanceTorque(cosTheta, p.imbalance);
}

// Friction and brake stop the wheel rather than drive it backwards, unless drive or pedal
// push it on; an imbalance stronger than both can still rock it.
inline bool stopsAtReversal(const WheelParams& p, double w0, double w1, double geared,
                            double holding, double rocking) noexcept {
    const bool reversed = (w0 > 0 && w1 <= 0) || (w0 < 0 && w1 > 0);
    return reversed && (geared == 0 || p.clutch == 0) && p.pedal == 0 &&
           p.friction + holding >= std::abs(rocking);
}

// One step of length step of the wheel's motion: the torques at the speed w0 and angle
// theta0 it enters with, then its new speed and angle.
[[gnu::always_inline]] inline void moveWheel(Wheel& wheel, const WheelParams& p, double driveV,
                                             double brake, double step) noexcept {
    const double w0 = wheel.omega;
    const double theta0 = wheel.angleRev;
    const double geared = gearedDrive(driveV, p.gearRatio);
    const double inertia = effectiveInertia(p.inertia, p.pedalGear);

    double torque = motorTorque(geared, w0, p.motorKv, p.clutch, p.motorR);
    if (p.pedal > 0 && !p.shifting) torque += pedalStep(wheel, p, w0, theta0);
    if (p.lockOn > 0 && p.lockOmega > 0) torque += lockStep(p, inertia, w0, theta0);
    const double holding = brakeTorque(brake, p.brakeType, p.brakeStrength, wheel.brakeEff, w0);
    double net = torque - bearingFriction(w0, p.friction) - airDrag(w0, p.drag);
    fadeBrake(wheel, p.brakeFade, w0, holding, step);
    net -= sign(w0) * holding; // the brake opposes the motion; at rest it holds nothing
    double rocking = 0;
    if (p.imbalance > 0) {
        rocking = imbalanceStep(wheel, p, theta0);
        net -= rocking;
    }
    double base = w0;
    if (stictionHolds(p.stiction, w0, p.friction, net)) {
        net = 0;
        base = 0;
    }

    wheel.omega = base + speedChange(net, inertia, step);
    if (p.governorOmega > 0) {
        wheel.omega = std::clamp(wheel.omega, -p.governorOmega, p.governorOmega);
    }
    if (stopsAtReversal(p, w0, wheel.omega, geared, holding, rocking)) wheel.omega = 0;
    wheel.angleRev += wheel.omega * (step / kTwoPi);
}

// The cards spring back toward the spokes after a strike bent them.
inline void springBackCards(Wheel& wheel, const WheelParams& p) noexcept {
    if (!(p.returnSec == wheel.lastReturn)) { // NaN counts as changed
        wheel.lastReturn = p.returnSec;
        wheel.returnCoef = portableExp(-wheel.dt / std::max(kMinReturnSec, p.returnSec));
    }
    for (Card& c : wheel.card) {
        c.deflection *= wheel.returnCoef;
        if (std::abs(c.deflection) < kFlushBelow) c.deflection = 0;
    }
}

// Finds the spoke boundaries each card passed since the previous sample and strikes it;
// w0 is the speed on entry to the sample. Returns whether card A was struck.
inline bool passCards(Wheel& wheel, const WheelParams& p, double w0) {
    const std::int32_t n = std::clamp(p.spokes, 1, Wheel::kMaxSpokes);
    const SpokeBoundaries bounds{wheel.spokeRand, n, p.spacing};
    const bool two = p.cards >= 2;
    const bool keepCosine = p.imbalance > 0;
    const double angleRev = wheel.angleRev;
    bool struckA;
    // The short cut of passSpokesWobbling pays while the wobble's reach (twice kWobbleReach x
    // wobble of a spoke) leaves most samples clear of a boundary; both ways give the same
    // positions.
    if (p.wobble > 0 && p.wobble <= kDeferredWobbleMax) {
        // |sin| <= 1 and rounding is monotonic, so these bound spokePos exactly.
        const double reach = p.wobble * kWobbleReach;
        const double lo = angleRev * n - reach;
        const double hi = angleRev * n + reach;
        double pos = 0;
        bool known = false;
        auto exactPos = [&]() {
            if (!known) pos = wobbledPos(wheel, angleRev, p.wobble, n, keepCosine);
            known = true;
            return pos;
        };
        struckA = passSpokesWobbling(wheel, p, bounds, 0, lo, hi, exactPos, w0);
        if (two) {
            passSpokesWobbling(
                wheel, p, bounds, 1, lo - p.spread, hi - p.spread,
                [&]() { return exactPos() - p.spread; }, w0);
        }
    } else {
        const double pos = wobbledPos(wheel, angleRev, p.wobble, n, keepCosine);
        struckA = passSpokes(wheel, p, bounds, 0, pos, w0);
        if (two) passSpokes(wheel, p, bounds, 1, pos - p.spread, w0);
    }
    return struckA;
}

// A card A strike starts the gate pulse, which counts down from this sample on.
inline void runGate(Wheel& wheel, bool struckA) noexcept {
    if (struckA) wheel.gateCountdown = wheel.gateLen;
    if (wheel.gateCountdown > 0) --wheel.gateCountdown;
}

// Rings both cards and writes the striker's samples: card A left, card B (or A when there is
// one card) right; silent while the voice is off, though the cards still ring.
inline void ringCards(Wheel& wheel, const WheelParams& p, double& outL, double& outR) noexcept {
    const double sumA = ringCard(wheel, wheel.card[0], 0);
    const double sumB = p.cards >= 2 ? ringCard(wheel, wheel.card[1], 3) : sumA;
    if (p.voiceOn) {
        outL = sumA * p.level;
        outR = sumB * p.level;
    } else {
        outL = 0;
        outR = 0;
    }
}

} // namespace

double Wheel::tick(const WheelParams& params, double driveV, double brake, double& outL,
                   double& outR) {
    const double omega0 = omega;
    // At 2 kHz and above one step is the whole sample; below, equal steps of at most 1/2000 s
    // keep the integration as stable as there.
    if (motionSteps == 1) {
        moveWheel(*this, params, driveV, brake, dt);
    } else {
        for (std::int32_t i = 0; i < motionSteps; ++i)
            moveWheel(*this, params, driveV, brake, motionDt);
    }
    springBackCards(*this, params); // independent of the motion, so its place is free
    runGate(*this, passCards(*this, params, omega0));
    ringCards(*this, params, outL, outR);
    return params.motorKv * omega * params.tachScale; // the tachometer, at the new speed
}

void Wheel::setSampleRate(double sampleRate) noexcept {
    fs = sampleRate;
    dt = 1 / sampleRate;
    // ceil(kMotionRate / fs) steps; 1 at kMotionRate and above, so that dt / 1 is dt exactly.
    // (Rounded up by hand: with the wheel's step in this file under the System V convention,
    // mingw-w64's GCC 12 fails on std::ceil here with an internal error.)
    const double steps = std::min(kMotionRate / sampleRate, kMotionRate);
    if (steps > 1) {
        motionSteps = static_cast<std::int32_t>(steps);
        if (motionSteps < steps) ++motionSteps;
    } else {
        motionSteps = 1;
    }
    motionDt = dt / motionSteps;
    // A nonsensical rate must not turn into an undefined conversion. The strike's own sample
    // already counts the pulse down once, so a pulse shorter than two samples would never
    // show: below 2 kHz the gate stays open for that one sample.
    gateLen = static_cast<std::int32_t>(std::clamp(0.001 * sampleRate, 2.0, 1.0e6));
    lastReturn = -1;
}

void Wheel::fillSpokeTables(std::uint32_t seed) noexcept {
    std::uint32_t state = seed;
    for (int i = 0; i < kMaxSpokes; ++i) {
        spokeRand[i] = xorshift32(state) / 4294967296.0 - 0.5;
        spokeGain[i] = xorshift32(state) / 4294967296.0 * 0.5 + 0.75;
    }
    for (BoundaryPair& pair : boundaryPair) pair = {};
}

void Wheel::clearMotion() noexcept {
    const Wheel rest{}; // the member defaults are the one home of these values
    omega = rest.omega;
    angleRev = rest.angleRev;
    brakeHeat = rest.brakeHeat;
    brakeEff = rest.brakeEff;
    crankPhase = rest.crankPhase;
    gateCountdown = rest.gateCountdown;
    spokeEvent = rest.spokeEvent;
    spokeIntensity = rest.spokeIntensity;
    spokeIndex = rest.spokeIndex;
}

void Wheel::clearCards() noexcept {
    card[0].clear(Card::kNoiseSeedA);
    card[1].clear(Card::kNoiseSeedB);
}

} // namespace trovane
