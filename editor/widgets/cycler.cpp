/*
 * Draws a field for a stepped parameter and turns presses and vertical drags into edits sent
 * through the event sink. A press records the starting value and window y, opens a gesture and
 * sends one step at once. Later drags recompute the value from that start, and the release closes
 * the gesture. The text shown is read from Params at each draw.
 */
#include "editor/widgets/cycler.h"

#include <algorithm>
#include <cmath>

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"

namespace trovane {

Cycler::Cycler(uint32_t paramId, const char* l, Params& p, EventSink& s)
    : param(checkedParamId(paramId)), label(l), params(&p), send(&s) {}

void Cycler::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float f = w / 200.0f;
    const Face face = dragging ? Face::Pressed : (hover ? Face::Hover : Face::Normal);
    Text32 title = caption(label);
    Text32 value = valueText(param, params->values[param]);
    const Rgba captionColour = tint(theme, theme.dimText, 0.28f);

    // A field shorter than 34 units has no room for a caption above it, so caption and value share
    // one row inside the face.
    if (h < 34.0f * f) {
        controlFace(canvas, theme, 0.0f, 0.0f, w, h, 4.0f * f, face, 0);
        canvas.setColor(toColor(captionColour));
        canvas.text(title.data(), interFont(9.0f * f), visage::Font::kLeft, 8.0f * f, 0.0f,
                    0.55f * w, h);
        canvas.setColor(toColor(theme.text));
        canvas.text(value.data(), interFont(11.5f * f), visage::Font::kRight, 0.4f * w, 0.0f,
                    0.6f * w - 8.0f * f, h);
        return;
    }
    const float g = fieldUnit(w, h);
    canvas.setColor(toColor(captionColour));
    canvas.text(title.data(), interFont(9.0f * g), visage::Font::kLeft, 4.0f * f, 0.0f, w,
                12.0f * g);
    controlFace(canvas, theme, 0.0f, 14.0f * g, w, h - 14.0f * g, 4.0f * f, face, 0);
    canvas.setColor(toColor(theme.text));
    canvas.text(value.data(), interFont(12.0f * g), visage::Font::kLeft, 9.0f * f, 14.0f * g,
                w - 12.0f * f, h - 14.0f * g);
}

void Cycler::mouseDown(const visage::MouseEvent& e) {
    const ParamDesc& desc = kParamDescs[param];
    startValue = params->values[param];
    anchorY = e.windowPosition().y;
    dragging = true;
    moved = false;
    sendGestureBegin(send, param);
    // Wrapping compares against max + 0.5 and min - 0.5, so small rounding in the stored value
    // does not trigger it. With min 0 and max 3, a step up from 3 gives 4, which wraps to 0.
    double step = (e.isShiftDown() || e.isRightButton()) ? -1.0 : 1.0;
    double v = startValue + step;
    if (v > desc.max + 0.5)
        v = desc.min;
    else if (v < desc.min - 0.5)
        v = desc.max;
    sendValue(send, param, v);
    redraw();
}

void Cycler::mouseDrag(const visage::MouseEvent& e) {
    if (!dragging) return;
    const float d = anchorY - e.windowPosition().y;
    if (!moved && std::fabs(d) < kDeadZone) return;
    moved = true;
    const ParamDesc& desc = kParamDescs[param];
    // Steps count from the start value, not from the click's result, so the click's step is
    // replaced once the drag leaves the dead zone. At DPI 1, 27 pixels up is 1.5 steps and rounds
    // to 2.
    double steps = std::round(static_cast<double>(d / (dpiOf(*this) * kStepTravel)));
    double v = std::clamp(steps + startValue, desc.min, desc.max);
    // Nothing is sent while the drag stays within the same step.
    if (v == static_cast<double>(params->values[param])) return;
    sendValue(send, param, v);
    redraw();
}

void Cycler::mouseUp(const visage::MouseEvent&) {
    dragging = false;
    sendGestureEnd(send, param);
    redraw();
}

} // namespace trovane
