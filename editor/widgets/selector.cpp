/*
 * Shows a stepped parameter as a row of segments, one per value from min to max, and sets it when
 * a segment is clicked. hitAt() maps a local x to a segment index or to the jump button.
 * mouseMove() uses it for the hover highlight and mouseDown() for the edit, so hit testing and
 * drawing share the same segment widths.
 */
#include "editor/widgets/selector.h"

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"
#include "params/numbers.h"

namespace trovane {

Selector::Selector(uint32_t paramId, const char* l, Params& p, EventSink& s, int32_t jump)
    : param(checkedParamId(paramId)), label(l), params(&p), send(&s), jumpPage(jump) {}

float Selector::jumpLeft() const {
    return width() - 0.82f * height();
}

float Selector::segmentsWidth() const {
    return hasJump() ? jumpLeft() : width();
}

int Selector::segmentCount() const {
    const ParamDesc& desc = kParamDescs[param];
    // Counts values inclusive of both ends: min 0 and max 3 give 4 segments.
    return static_cast<int>(desc.max - desc.min) + 1;
}

int Selector::hitAt(float x) const {
    // The jump button is tested first, so its area never maps to a segment.
    if (hasJump() && x >= jumpLeft()) return kJumpHover;
    int n = segmentCount();
    return clampedIndex(x, segmentsWidth() / static_cast<float>(n), n);
}

void Selector::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const ParamDesc& desc = kParamDescs[param];
    const float w = width();
    const float h = height();
    // f scales to a design 200 units wide and g comes from fieldUnit; s is the segment height
    // below the 13g caption band.
    const float f = w / 200.0f;
    const float g = fieldUnit(w, h);
    const float top = 13.0f * g;
    const float s = h - 13.0f * g - 4.0f * f;
    const float W = segmentsWidth();

    Text32 title = caption(label);
    canvas.setColor(toColor(tint(theme, theme.dimText, 0.28f)));
    canvas.text(title.data(), interFont(9.0f * g), visage::Font::kLeft, 4.0f * f, 0.0f, w,
                12.0f * g);

    insetFace(canvas, theme, f, top, W - 2.0f * f, s, 4.0f * f);

    // A range with max below min has no segments to draw.
    if (desc.max >= desc.min) {
        const int n = segmentCount();
        // The current value is truncated into a segment index, so an out-of-range value marks the
        // nearest end segment.
        const int selected = truncClamped(params->values[param] - desc.min, 0, n - 1);
        const float segment = W / static_cast<float>(n);
        const visage::Font font = interFont(11.5f * g);
        for (int i = 0; i < n; ++i) {
            float x = static_cast<float>(i) * W / static_cast<float>(n);
            Text32 text = valueText(param, desc.min + i);
            if (i == selected) {
                canvas.setColor(toColor(theme.hot));
                canvas.roundedRectangle(x + 3.0f * f, top + 3.0f * f, segment - 6.0f * f,
                                        s - 6.0f * f, cornerRadius(canvas, 3.0f * f));
                canvas.setColor(toColor(onHotText(theme)));
            } else if (i == hover) {
                canvas.setColor(toColor(theme.text));
            } else {
                canvas.setColor(toColor(tint(theme, theme.dimText, 0.5f)));
            }
            canvas.text(text.data(), font, visage::Font::kCenter, x, top, segment, s);
        }
    }

    if (hasJump()) {
        const float b = 0.82f * h;
        const bool lit = hover == kJumpHover;
        controlFace(canvas, theme, W + 3.0f * f, top, b - 4.0f * f, s, 4.0f * f,
                    lit ? Face::Hover : Face::Normal, 0);
        Rgba glyph = lit ? Rgba::fromArgb(theme.accent)
                         : Rgba::fromArgb(theme.text).mixedToward(kOpaqueBlack, 0.1f);
        canvas.setColor(toColor(glyph));
        // Three short lines form the jump button's glyph.
        for (float row : {0.33f, 0.5f, 0.67f})
            canvas.fill(W + 0.3f * b, top + row * s, 0.4f * b, 1.4f * f);
    }
}

void Selector::mouseMove(const visage::MouseEvent& e) {
    setHover(hitAt(localPoint(*this, e).x));
}

void Selector::mouseDown(const visage::MouseEvent& e) {
    int i = hitAt(localPoint(*this, e).x);
    // The jump button sets the Page parameter, not this one.
    if (i == kJumpHover) {
        sendClickEdit(send, kPage, static_cast<double>(jumpPage));
        redraw();
        return;
    }
    double v = kParamDescs[param].min + i;
    // Pressing the segment already selected sends nothing.
    if (v == static_cast<double>(params->values[param])) return;
    sendClickEdit(send, param, v);
    redraw();
}

} // namespace trovane
