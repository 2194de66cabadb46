#include "engine/wheel.h"

#include "engine/spoke_boundaries.h"
#include "engine/wheel_laws.h"
#include "engine/xorshift.h"
#include "support/two_pi.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace trovane {

namespace {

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

// Angle in spokes; the wobble moves every crossing by up to 0.35 x wobble of a spoke, once
// per revolution. sine is sin(2 pi angleRev), read only while the wobble is on.
double spokePos(double angleRev, double sine, double wobble, std::int32_t n) noexcept {
    const double wob = wobble > 0 ? sine * wobble * 0.35 : 0.0;
    return (angleRev + wob / n) * n;
}

double spokePos(double angleRev, double wobble, std::int32_t n) noexcept {
    return spokePos(angleRev, wobble > 0 ? std::sin(kTwoPi * angleRev) : 0.0, wobble, n);
}

// sin(2 pi rev) for the wobble. With the imbalance on, the next sample's torque needs the
// cosine of this same angle: both come from one evaluation, and the cosine is kept.
double wobbleSine(Wheel& wheel, double rev, bool keepCosine) noexcept {
    const double x = kTwoPi * rev;
    if (!keepCosine) return std::sin(x);
    const double sine = std::sin(x);
    wheel.cosineRev = rev;
    wheel.cosine = std::cos(x);
    return sine;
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
        (wheel.spokeRand[spoke] * 0.3 + wheel.spokeGain[spoke] - 1) * params.spokeVar + 1;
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
// base on) plus its contact noise; returns the card's sound. States below 1e-25 are flushed
// so that no denormals linger.
inline double ringCard(const Wheel& wheel, Card& card, int base) noexcept {
    double sum = 0;
    for (int m = 0; m < 3; ++m) {
        double re = card.re[m];
        double im = card.im[m];
        const bool tiny = std::abs(re) < 1e-25 && std::abs(im) < 1e-25;
        re = tiny ? 0.0 : re;
        im = tiny ? 0.0 : im;
        const double c = wheel.cosK[base + m];
        const double s = wheel.sinK[base + m];
        const double d = wheel.decayK[base + m];
        card.im[m] = (re * s + im * c) * d;
        card.re[m] = (re * c - im * s) * d;
        sum += card.im[m];
    }
    if (card.noiseAmp > 1e-6) {
        const double white = xorshift32(card.noiseRng) * 0x1p-31 - 1;
        card.noiseState += (white - card.noiseState) * wheel.noiseLP;
        sum += card.noiseState * card.noiseAmp;
        card.noiseAmp *= wheel.fastDecay;
    }
    return sum;
}

} // namespace

double Wheel::tick(const WheelParams& params, double driveV, double brake, double& outL,
                   double& outR) {
    const WheelParams& p = params;
    const double w0 = omega;
    const double theta0 = angleRev;
    const double dir = sign(w0);

    // DC motor through the clutch: drive minus back voltage over the winding resistance.
    const double geared = driveV / std::max(0.1, p.gearRatio);
    double torque = (geared - p.motorKv * w0) * (p.clutch * p.motorKv) / std::max(0.1, p.motorR);

    // The crank pushes twice per crank turn, never below a quarter of its peak, and gives
    // nothing once the wheel outruns 13 x g rad/s.
    if (p.pedal > 0 && !p.shifting) {
        const double g = std::max(0.1, p.pedalGear);
        const double x = theta0 / g;
        crankPhase = x - std::floor(x);
        torque += p.pedal * 6 * (std::max(std::sin(2 * kTwoPi * crankPhase), 0.0) * 0.75 + 0.25) *
                  std::clamp(1 - std::abs(w0) / g / 13, 0.0, 1.0) / g;
    }

    const double inertia = effectiveInertia(p.inertia, p.pedalGear);

    // Phase lock: a speed term and a spring toward the host's angle.
    if (p.lockOn > 0 && p.lockOmega > 0) {
        const double c = p.lockOn * inertia / 0.5866;
        torque +=
            (p.lockOmega - w0) * 0.8 * c + std::sin(kTwoPi * (p.lockTargetRev - theta0)) * 0.65 * c;
    }

    double h;
    if (p.brakeType == 1) {
        h = brake / (1 - 0.6 * std::min(brake, 0.99)) * 0.4 * p.brakeStrength * brakeEff;
    } else {
        h = brake * p.brakeStrength * brakeEff;
        if (p.brakeType == 2) h *= 0.6 * std::abs(w0);
    }

    double net = torque - dir * p.friction - p.drag * w0 * std::abs(w0);

    // Fade: the brake heats with the power it absorbs and loses grip; the new efficiency
    // acts from the next sample on.
    if (p.brakeFade > 0) {
        brakeHeat += (std::abs(w0) * h * 0.35 - 0.8 * brakeHeat) * dt;
        if (brakeHeat < 1e-20) brakeHeat = 0;
        brakeEff = 1 / (p.brakeFade * 6 * brakeHeat + 1);
    } else {
        brakeHeat = 0;
        brakeEff = 1;
    }

    net -= dir * h;

    double imbalanceTorque = 0;
    if (p.imbalance > 0) {
        const double cosTheta = theta0 == cosineRev ? cosine : std::cos(kTwoPi * theta0);
        imbalanceTorque = cosTheta * p.imbalance * 0.6;
        net -= imbalanceTorque;
    }

    double base = w0;
    if (p.stiction > 0 && std::abs(w0) < 0.03 &&
        (p.stiction * 4 + 1) * p.friction > std::abs(net)) {
        net = 0;
        base = 0;
    }

    omega = base + net / std::max(0.001, inertia) * dt;

    if (p.governorOmega > 0) omega = std::clamp(omega, -p.governorOmega, p.governorOmega);

    // Friction and brake stop the wheel rather than drive it backwards; an imbalance
    // stronger than both can still rock it.
    if (dir != 0 && ((w0 > 0 && omega <= 0) || (w0 < 0 && omega > 0)) &&
        (geared == 0 || p.clutch == 0) && p.pedal == 0 &&
        p.friction + h >= std::abs(imbalanceTorque)) {
        omega = 0;
    }

    if (!(p.returnSec == lastReturn)) {
        lastReturn = p.returnSec;
        returnCoef = std::exp(-dt / std::max(1e-5, p.returnSec));
    }
    for (Card& c : card) {
        c.deflection *= returnCoef;
        if (std::abs(c.deflection) < 1e-20) c.deflection = 0;
    }

    angleRev += omega / kTwoPi * dt;

    const std::int32_t n = std::clamp(p.spokes, 1, kMaxSpokes);
    const SpokeBoundaries bounds{spokeRand, n, p.spacing};
    const bool two = p.cards >= 2;
    const bool keepCosine = p.imbalance > 0;
    bool struckA;
    // The short cut of passSpokesWobbling pays while the wobble's reach (0.7 x wobble of a
    // spoke) leaves most samples clear of a boundary; both ways give the same positions.
    if (p.wobble > 0 && p.wobble <= 0.5) {
        // |sin| <= 1 and every step of spokePos is monotonic, so these bound it exactly.
        const double reach = p.wobble * 0.35 / n;
        const double lo = (angleRev - reach) * n;
        const double hi = (angleRev + reach) * n;
        double pos = 0;
        bool known = false;
        auto exactPos = [&]() {
            if (!known)
                pos = spokePos(angleRev, wobbleSine(*this, angleRev, keepCosine), p.wobble, n);
            known = true;
            return pos;
        };
        struckA = passSpokesWobbling(*this, p, bounds, 0, lo, hi, exactPos, w0);
        if (two) {
            passSpokesWobbling(
                *this, p, bounds, 1, lo - p.spread, hi - p.spread,
                [&]() { return exactPos() - p.spread; }, w0);
        }
    } else {
        const double sine = p.wobble > 0 ? wobbleSine(*this, angleRev, keepCosine) : 0.0;
        const double pos = spokePos(angleRev, sine, p.wobble, n);
        struckA = passSpokes(*this, p, bounds, 0, pos, w0);
        if (two) passSpokes(*this, p, bounds, 1, pos - p.spread, w0);
    }
    if (struckA) gateCountdown = gateLen;

    if (gateCountdown > 0) --gateCountdown;

    const double sumA = ringCard(*this, card[0], 0);
    const double sumB = two ? ringCard(*this, card[1], 3) : sumA;

    if (p.voiceOn) {
        outL = sumA * p.level;
        outR = sumB * p.level;
    } else {
        outL = 0;
        outR = 0;
    }
    return p.motorKv * omega * p.tachScale;
}

void Wheel::setSampleRate(double sampleRate) noexcept {
    fs = sampleRate;
    dt = 1 / sampleRate;
    // A nonsensical rate must not turn into an undefined conversion.
    gateLen = static_cast<std::int32_t>(std::clamp(0.001 * sampleRate, 0.0, 1.0e6));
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
    omega = 0;
    angleRev = 0;
    brakeHeat = 0;
    brakeEff = 1;
    crankPhase = 0;
    gateCountdown = 0;
    spokeEvent = false;
    spokeIntensity = 0;
    spokeIndex = 0;
}

void Wheel::clearCards() noexcept {
    card[0].clear(Card::kNoiseSeedA);
    card[1].clear(Card::kNoiseSeedB);
}

} // namespace trovane
