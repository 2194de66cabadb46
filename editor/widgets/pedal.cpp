/*
 * Edits the Pedal parameter by absolute vertical position. draw() maps the value to a plate
 * height, and moveTo() maps the pointer height back through the same travel. A press opens a host
 * gesture, then either resets to the default on a double-click or jumps to the pointer. Drags
 * follow the pointer while dragging is set, and release closes the gesture.
 */
#include "editor/widgets/pedal.h"

#include <algorithm>
#include <cmath>

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"

namespace trovane {

Pedal::Pedal(Params& p, EventSink& s) : params(&p), send(&s) {}

void Pedal::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    // a is one unit of a design 110 units wide; the plate travels from 16a down to h - 28a.
    const float a = w / 110.0f;
    const double value = params->values[param];
    const float p = static_cast<float>(positionOf(*desc, value));
    const float yp = 16.0f * a + p * (h - 44.0f * a); // top of the plate

    canvas.setColor(toColor(tint(theme, theme.dimText, 0.34f)));
    centredLabel(canvas, "PEDAL", interFont(10.5f * a), 0.0f, 0.0f, w, 13.0f * a);

    insetFace(canvas, theme, 0.3f * w, 16.0f * a, 0.4f * w, h - 32.0f * a, 3.0f * a);

    canvas.setColor(toColor(dragging ? theme.hot2 : theme.hot));
    // The well fills from its top down to the plate, so a higher value shows more fill; max keeps
    // the height from going negative.
    canvas.fill(0.3f * w + 2.0f * a, 18.0f * a, 0.4f * w - 4.0f * a,
                std::max(0.0f, yp - 18.0f * a));

    canvas.setColor(toColor(tint(theme, theme.face, dragging ? 0.15f : 0.08f)));
    canvas.roundedRectangle(0.3f * w - 7.0f * a, yp, 0.4f * w + 14.0f * a, 12.0f * a,
                            cornerRadius(canvas, 3.0f * a));

    Rgba tread = dragging ? Rgba::fromArgb(theme.hot2)
                          : Rgba::fromArgb(theme.text).mixedToward(kOpaqueBlack, 0.15f);
    canvas.setColor(toColor(tread));
    for (int j = 1; j <= 3; ++j)
        canvas.fill(0.3f * w - 2.0f * a, yp + 3.0f * a * static_cast<float>(j), 0.4f * w + 4.0f * a,
                    a);

    Text32 text = valueText(param, value);
    if (text[0] != '\0') {
        canvas.setColor(toColor(dragging ? theme.hot2 : theme.text));
        canvas.text(text.data(), monoFont(11.0f * a), visage::Font::kCenter, 0.0f, h - 16.0f * a, w,
                    14.0f * a);
    }
}

void Pedal::moveTo(const visage::MouseEvent& e) {
    const float a = width() / 110.0f;
    const float travel = std::max(1.0f, height() - 44.0f * a);
    // Inverse of the plate position in draw(); travel is at least one pixel, so a tiny frame
    // cannot divide by zero or a negative.
    float f = (localPoint(*this, e).y - 16.0f * a) / travel;
    // NaN maps to 0, and a pointer outside the travel maps to its nearest end.
    f = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    sendValue(send, param, valueAtPosition(*desc, f));
    redraw();
}

void Pedal::mouseDown(const visage::MouseEvent& e) {
    sendGestureBegin(send, param);
    dragging = true;
    // A double-click sends the default instead of the value under the pointer.
    if (e.repeatClickCount() >= 2)
        sendValue(send, param, desc->defaultValue);
    else
        moveTo(e);
    redraw();
}

void Pedal::mouseDrag(const visage::MouseEvent& e) {
    if (dragging) moveTo(e);
}

void Pedal::mouseUp(const visage::MouseEvent&) {
    dragging = false;
    sendGestureEnd(send, param);
    redraw();
}

} // namespace trovane
