/*
 * Draws a labelled field with the current value of a stepped parameter and a chevron. Opening the
 * list is left to the onOpen callback, which is passed this widget so the caller knows which field
 * and parameter to list.
 */
#include "editor/widgets/dropdown.h"

#include <algorithm>

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"

namespace trovane {

Dropdown::Dropdown(uint32_t paramId, const char* l, Params& p, std::function<void(Dropdown*)> open)
    : param(checkedParamId(paramId)), label(l), params(&p), onOpen(std::move(open)) {}

void Dropdown::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float f = w / 200.0f;
    // The caption strip and the type scale with the field unit g, while horizontal insets and the
    // corner use the width unit f.
    const float g = fieldUnit(w, h);
    const float top = 14.0f * g;

    Text32 title = caption(label);
    canvas.setColor(toColor(tint(theme, theme.dimText, 0.28f)));
    canvas.text(title.data(), interFont(9.0f * g), visage::Font::kLeft, 4.0f * f, 0.0f, w,
                12.0f * g);

    controlFace(canvas, theme, 0.0f, top, w, h - top, 4.0f * f, hover ? Face::Hover : Face::Normal,
                0);

    Text32 value = valueText(param, params->values[param]);
    canvas.setColor(toColor(theme.text));
    canvas.text(value.data(), interFont(12.0f * g), visage::Font::kLeft, 9.0f * f, top,
                w - 30.0f * f, h - top);

    // The chevron is centred 13f from the right edge and halfway down the face below the caption.
    // Its two 1.3f strokes form a V 8f wide and 4f tall.
    const float c = w - 13.0f * f;
    const float m = top + (h - top) / 2.0f;
    canvas.setColor(toColor(hover ? Rgba::fromArgb(theme.text) : tint(theme, theme.dimText, 0.5f)));
    canvas.segment(c - 4.0f * f, m - 2.0f * f, c, m + 2.0f * f, 1.3f * f, true);
    canvas.segment(c, m + 2.0f * f, c + 4.0f * f, m - 2.0f * f, 1.3f * f, true);
}

void Dropdown::mouseDown(const visage::MouseEvent&) {
    if (onOpen) onOpen(this);
}

} // namespace trovane
