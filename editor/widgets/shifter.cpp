/*
 * Edits a gear parameter and a trim parameter from one frame: a gate above, with a lever at the
 * current gear, and a strip below, with a bar from the centre to the trim value. mouseDown() picks
 * the mode from where the press lands and records which parameter gets the gesture end. It then
 * either snaps the gear through moveTo() or anchors a relative trim drag. mouseDrag() continues in
 * that mode, and mouseUp() closes the gesture.
 */
#include "editor/widgets/shifter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"
#include "params/numbers.h"

namespace trovane {

namespace {

// Counts the gaps between gears, not the gears: min 1 and max 4 give 3, and the gate then shows 4
// ticks.
int gearCount(const ParamDesc& gear) {
    return static_cast<int>(gear.max - gear.min);
}

} // namespace

Shifter::Shifter(uint32_t gear, uint32_t trim, const char* l, Params& p, EventSink& s)
    : gearParam(checkedParamId(gear)), trimParam(checkedParamId(trim)), label(l), params(&p),
      send(&s) {}

void Shifter::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const ParamDesc& gear = kParamDescs[gearParam];
    const ParamDesc& trim = kParamDescs[trimParam];
    const float w = width();
    const float h = height();
    const float t = w / 110.0f;
    const int n = gearCount(gear);
    // Tick spacing across the gate, which is inset 12t on each side; with no gaps it is zero and
    // the lever stays at the left end.
    const float step = n > 0 ? (w - 24.0f * t) / static_cast<float>(n) : 0.0f;
    auto gearX = [&](int i) { return 12.0f * t + static_cast<float>(i) * step; };
    const double gearValue = params->values[gearParam];
    const double trimValue = params->values[trimParam];
    // The gear index is clamped to 0..n so the lever stays on the gate.
    const int k = truncClamped(gearValue - gear.min, 0, std::max(n, 0));
    const float gateY = 0.37f * h;
    const float stripY = 0.73f * h;

    Text32 title = caption(label);
    canvas.setColor(toColor(tint(theme, theme.dimText, hover ? 0.54f : 0.34f)));
    centredLabel(canvas, title.data(), interFont(10.5f * t), 0.0f, 0.0f, w, 13.0f * t);

    const float gateRadius = cornerRadius(canvas, 3.0f * t);
    canvas.setColor(toColor(theme.face));
    canvas.roundedRectangle(12.0f * t, gateY, w - 24.0f * t, 6.0f * t, gateRadius);
    Rgba outline = hover ? tint(theme, theme.line, 0.35f) : Rgba::fromArgb(theme.line);
    canvas.setColor(toColor(outline));
    canvas.roundedRectangleBorder(12.0f * t, gateY, w - 24.0f * t, 6.0f * t, gateRadius, t);
    for (int i = 0; i <= n; ++i) canvas.fill(gearX(i) - 0.5f * t, gateY - 3.5f * t, t, 3.5f * t);

    const float xk = gearX(k);
    canvas.setColor(toColor(dragging && !trimMode ? theme.hot2 : theme.hot));
    canvas.segment(xk, gateY + 3.0f * t, xk, gateY - 12.0f * t, 2.2f * t, true);
    canvas.circle(xk - 4.5f * t, gateY - 12.5f * t - 4.5f * t, 9.0f * t);
    canvas.setColor(toColor(theme.background));
    canvas.circle(xk - 2.0f * t, gateY - 12.5f * t - 2.0f * t, 4.0f * t);

    Text32 gearText = valueText(gearParam, gearValue);
    if (gearText[0] != '\0') {
        canvas.setColor(toColor(theme.text));
        canvas.text(gearText.data(), monoFont(10.0f * t), visage::Font::kCenter, 0.0f, 0.5f * h, w,
                    13.0f * t);
    }

    canvas.setColor(toColor(theme.face));
    canvas.fill(16.0f * t, stripY, w - 32.0f * t, 5.0f * t);
    canvas.setColor(toColor(theme.line));
    canvas.fill(w / 2.0f - 0.5f * t, stripY - 2.0f * t, t, 9.0f * t);

    // q is the trim's fraction of its range; the bar runs from the centre line to the knob at q,
    // on either side of it.
    const float q = static_cast<float>((trimValue - trim.min) / (trim.max - trim.min));
    const float xv = 16.0f * t + q * (w - 32.0f * t);
    canvas.setColor(toColor(dragging && trimMode ? theme.hot2 : theme.accent));
    const float barLeft = std::min(xv, w / 2.0f);
    canvas.fill(barLeft, stripY, std::max(xv, w / 2.0f) - barLeft, 5.0f * t);
    canvas.circle(xv - 3.0f * t, stripY + 2.5f * t - 3.0f * t, 6.0f * t);

    char trimText[24];
    Params::valueToText(trimParam, trimValue, trimText, sizeof trimText);
    // Forcing the last byte to zero means the snprintf below always reads a terminated string.
    trimText[sizeof trimText - 1] = '\0';
    char readout[32];
    std::snprintf(readout, sizeof readout, "trim  %s", trimText);
    canvas.setColor(toColor(theme.dimText));
    canvas.text(readout, monoFont(8.0f * t), visage::Font::kCenter, 0.0f, h - 19.0f * t, w,
                11.0f * t);
}

void Shifter::mouseDown(const visage::MouseEvent& e) {
    // The trim mode starts below 0.62 of the height, a little above the strip itself at 0.73.
    trimMode = localPoint(*this, e).y > 0.62f * height();
    activeParam = trimMode ? trimParam : gearParam;
    sendGestureBegin(send, activeParam);
    if (trimMode) {
        // A double-click resets the trim to 0 inside the gesture just begun, and the drag still
        // anchors at the pointer.
        if (e.repeatClickCount() >= 2) sendValue(send, trimParam, 0.0);
        anchorX = e.windowPosition().x;
        startValue = params->values[trimParam];
    } else {
        moveTo(e);
    }
    dragging = true;
    redraw();
}

void Shifter::moveTo(const visage::MouseEvent& e) {
    const ParamDesc& gear = kParamDescs[gearParam];
    const float t = width() / 110.0f;
    const int n = gearCount(gear);
    const float usable = std::max(1.0f, width() - 24.0f * t);
    // Rounds to the nearest gear: with n = 3, a pointer 40% across the usable width gives 1.2, so
    // gear 1; usable is at least one pixel.
    float r = std::round((localPoint(*this, e).x - 12.0f * t) / usable * static_cast<float>(n));
    // NaN goes to gear 0, and positions past either end go to the end gear.
    int k = std::isnan(r) ? 0 : static_cast<int>(std::clamp(r, 0.0f, static_cast<float>(n)));
    double v = gear.min + k;
    if (v == static_cast<double>(params->values[gearParam])) return;
    sendValue(send, gearParam, v);
    redraw();
}

void Shifter::mouseDrag(const visage::MouseEvent& e) {
    if (!dragging) return;
    if (!trimMode) {
        moveTo(e);
        return;
    }
    const ParamDesc& trim = kParamDescs[trimParam];
    double dx = static_cast<double>(e.windowPosition().x - anchorX);
    // Measured from the press rather than the last event, so the value does not drift; at DPI
    // scale 1 a 130-pixel move changes the trim by half its range, clamped to the range.
    double v = startValue + (trim.max - trim.min) * dx / (dpiOf(*this) * kTrimTravel);
    sendValue(send, trimParam, std::clamp(v, trim.min, trim.max));
    redraw();
}

void Shifter::mouseUp(const visage::MouseEvent&) {
    // A release with no press here ends nothing; otherwise the end goes to the parameter whose
    // gesture began.
    if (!dragging) return;
    dragging = false;
    sendGestureEnd(send, activeParam);
    redraw();
}

} // namespace trovane
