#include "editor/panel.h"

#include <algorithm>
#include <cmath>

#include "support/two_pi.h"

namespace trovane {
namespace {

constexpr float kPi = 3.1415927f;
constexpr double kHoldBrake = 0.7;
constexpr float kStillAngle = 0.004f; // radians per drag event that count as holding still
constexpr double kImpulsePerRadian = 26.0;
constexpr double kImpulseLimit = 80.0;

// Adds to the impulse in one read-modify-write, so that the audio thread's exchange takes either
// all of it or none.
void addImpulse(std::atomic<double>& impulse, double amount) {
    double old = impulse.load(std::memory_order_relaxed);
    while (!impulse.compare_exchange_weak(
        old, std::clamp(old + amount, -kImpulseLimit, kImpulseLimit), std::memory_order_relaxed)) {
    }
}

} // namespace

// The drawn wheel's centre: (150, 172) in the painting frame, 26 units lower on screen.
visage::Point Panel::fromWheelCentre(const visage::MouseEvent& e) const {
    const float s = unit();
    const visage::Point p = e.windowPosition() - positionInWindow();
    return {p.x - 150.0f * s, p.y - 198.0f * s};
}

void Panel::mouseDown(const visage::MouseEvent& e) {
    closePopovers();
    const visage::Point d = fromWheelCentre(e);
    const float r = 112.0f * unit();
    if (d.x * d.x + d.y * d.y > r * r) return;
    wheelHeld = true;
    lastAngle = std::atan2(d.y, d.x);
    guiState->holdBrake = kHoldBrake;
    redraw();
}

void Panel::mouseDrag(const visage::MouseEvent& e) {
    if (!wheelHeld) return;
    const visage::Point d = fromWheelCentre(e);
    const float angle = std::atan2(d.y, d.x);
    float delta = angle - lastAngle;
    while (delta > kPi) delta -= kTwoPiF;
    while (delta < -kPi) delta += kTwoPiF;
    lastAngle = angle;
    if (std::fabs(delta) > kStillAngle) {
        guiState->holdBrake = 0.0;
        addImpulse(guiState->kickImpulse, kImpulsePerRadian * static_cast<double>(delta));
    } else {
        guiState->holdBrake = kHoldBrake;
    }
}

void Panel::mouseUp(const visage::MouseEvent&) {
    wheelHeld = false;
    guiState->holdBrake = 0.0;
    redraw();
}

} // namespace trovane
