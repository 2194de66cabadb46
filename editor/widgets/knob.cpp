/*
 * Draws a rotary parameter control and turns drags into edits through the event sink. A press
 * opens a gesture, resets the value to its default on a double-click, and records the control
 * position and window y. Each drag moves that position by the pointer's travel since the last
 * event and sends the value at the new position; the release closes the gesture. Drawing maps the
 * stored value to a position in 0 to 1, then to an angle along a 270-degree sweep from kStart.
 */
#include "editor/widgets/knob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"

namespace trovane {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStart = 1.25f * kPi; // minimum: up and to the left
constexpr float kSweep = 1.5f * kPi;  // clockwise over the top to down and to the left
constexpr int kSegments = 48;

// Strokes the arc from angle a0 to a1 at radius r as n straight segments with rounded ends.
void strokeArc(visage::Canvas& canvas, float cx, float cy, float r, float a0, float a1, int n,
               float thickness) {
    for (int i = 0; i < n; ++i) {
        // Each segment spans (a1 - a0) / n of the arc, so neighbouring segments share endpoints.
        // With n = 48 over the full sweep, each segment covers 5.625 degrees.
        float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
        canvas.segment(cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1),
                       cy + r * std::sin(t1), thickness, true);
    }
}

} // namespace

Knob::Knob(uint32_t paramId, Params& p, EventSink& s)
    : param(checkedParamId(paramId)), desc(&kParamDescs[param]), params(&p), send(&s) {}

void Knob::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    // All sizes scale with m, the width over a 110-pixel design, so the 20m arc radius is 20
    // pixels on a knob 110 pixels wide.
    const float m = w / 110.0f;
    const float cx = 0.5f * w;
    const float cy = 0.47f * h;
    const double value = params->values[param];
    const float p = static_cast<float>(positionOf(*desc, value));
    const Rgba disabledColour =
        Rgba::fromArgb(theme.face).mixedToward(Rgba::fromArgb(theme.dimText), 0.5f);

    Text32 label = caption(desc->name);
    canvas.setColor(toColor(tint(theme, theme.dimText, 0.34f)));
    centredLabel(canvas, label.data(), interFont(10.5f * m), 0.0f, 0.0f, w, 13.0f * m);

    canvas.setColor(toColor(tint(theme, theme.face, 0.14f)));
    strokeArc(canvas, cx, cy, 20.0f * m, kStart, kStart + kSweep, kSegments, 3.0f * m);

    if (p > 0.001f) {
        // The value arc uses segments in proportion to its length, at least one. Position 0.5
        // gives 24.
        int n = std::max(1, static_cast<int>(std::ceil(kSegments * p)));
        Rgba arc = disabled ? disabledColour : Rgba::fromArgb(dragging ? theme.hot2 : theme.hot);
        canvas.setColor(toColor(arc));
        strokeArc(canvas, cx, cy, 20.0f * m, kStart, kStart + p * kSweep, n, 3.0f * m);
    }

    if (desc->stepped) {
        // k intervals need k + 1 dots, so dots appear only for 2 to 12 values. Each dot is offset
        // by -m so that its 2m box is centred on the 24m ring.
        int k = static_cast<int>(desc->max - desc->min);
        if (k >= 1 && k <= 11) {
            canvas.setColor(toColor(disabled ? disabledColour : Rgba::fromArgb(theme.dimText)));
            for (int i = 0; i <= k; ++i) {
                float a = kStart + static_cast<float>(i) / static_cast<float>(k) * kSweep;
                canvas.circle(cx + 24.0f * m * std::cos(a) - m, cy + 24.0f * m * std::sin(a) - m,
                              2.0f * m);
            }
        }
    }

    float capTint = disabled ? 0.04f : ((hover || dragging) ? 0.15f : 0.08f);
    canvas.setColor(toColor(tint(theme, theme.face, capTint)));
    canvas.circle(cx - 15.5f * m, cy - 15.5f * m, 31.0f * m);

    float a = kStart + p * kSweep;
    canvas.setColor(toColor(disabled ? disabledColour : Rgba::fromArgb(theme.text)));
    canvas.segment(cx + 4.65f * m * std::cos(a), cy + 4.65f * m * std::sin(a),
                   cx + 14.0f * m * std::cos(a), cy + 14.0f * m * std::sin(a), 2.2f * m, true);

    Text32 text = valueText(param, value);
    if (text[0] != '\0') {
        Rgba colour =
            disabled ? disabledColour : Rgba::fromArgb(dragging ? theme.hot2 : theme.text);
        canvas.setColor(toColor(colour));
        canvas.text(text.data(), monoFont(11.0f * m), visage::Font::kCenter, 0.0f, h - 16.0f * m, w,
                    14.0f * m);
    }
}

void Knob::mouseDown(const visage::MouseEvent& e) {
    if (disabled) return;
    sendGestureBegin(send, param);
    dragging = true;
    double v = params->values[param];
    if (e.repeatClickCount() >= 2) {
        v = desc->defaultValue;
        sendValue(send, param, v);
    }
    // The drag starts from the position of the value in force, which after a double-click is the
    // default just sent.
    pos = positionOf(*desc, v);
    lastY = e.windowPosition().y;
    redraw();
}

void Knob::mouseDrag(const visage::MouseEvent& e) {
    if (!dragging) return;
    float y = e.windowPosition().y;
    float d = lastY - y;
    lastY = y;
    // Travel is scaled by the DPI so the same physical movement covers the full range. At DPI 1, a
    // 34-pixel move without Shift changes the position by 0.1.
    float travel = dpiOf(*this) * (e.isShiftDown() ? kFineTravel : kTravel);
    pos = std::clamp(pos + static_cast<double>(d / travel), 0.0, 1.0);
    sendValue(send, param, valueAtPosition(*desc, pos));
    redraw();
}

void Knob::mouseUp(const visage::MouseEvent&) {
    if (!dragging) return;
    dragging = false;
    sendGestureEnd(send, param);
    redraw();
}

} // namespace trovane
