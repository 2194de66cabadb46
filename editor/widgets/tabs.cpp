/*
 * Draws a row of tabs bound to one parameter and turns a click into an edit of that parameter.
 * tabAt maps an x position to a tab index, and the hover tracking and the clicks share it. The
 * selected tab is the parameter value, truncated and clamped to the tabs, drawn on a hot fill; the
 * hovered tab uses full text colour.
 */
#include "editor/widgets/tabs.h"

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"
#include "params/numbers.h"

namespace trovane {

Tabs::Tabs(uint32_t paramId, std::initializer_list<const char*> l, Params& p, EventSink& s)
    : param(checkedParamId(paramId)), labels(l), params(&p), send(&s) {}

int Tabs::tabAt(float x) const {
    int n = static_cast<int>(labels.size());
    if (n == 0) return 0;
    // Each tab is width / n wide. For example, width 300 with 3 tabs gives 100, so x = 250 falls
    // in tab 2, and an x past the right edge also stays at 2.
    return clampedIndex(x, width() / static_cast<float>(n), n);
}

void Tabs::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float t = h / 30.0f;
    insetFace(canvas, theme, 0.0f, 0.0f, w, h - 4.0f * t, 4.0f * t);
    const int n = static_cast<int>(labels.size());
    if (n == 0) return;

    const int selected = truncClamped(params->values[param], 0, n - 1);
    const float tabWidth = w / static_cast<float>(n);
    const visage::Font font = interFont(10.5f * t);
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>(i) * w / static_cast<float>(n);
        if (i == selected) {
            canvas.setColor(toColor(theme.hot));
            canvas.roundedRectangle(x + 3.0f * t, 3.0f * t, tabWidth - 6.0f * t, h - 10.0f * t,
                                    cornerRadius(canvas, 3.0f * t));
            canvas.setColor(toColor(onHotText(theme)));
        } else if (i == hover) {
            canvas.setColor(toColor(theme.text));
        } else {
            canvas.setColor(toColor(tint(theme, theme.dimText, 0.5f)));
        }
        boldText(canvas, labels[static_cast<size_t>(i)], font, visage::Font::kCenter, x, 0.0f,
                 tabWidth, h - 4.0f * t, t);
    }
}

void Tabs::mouseMove(const visage::MouseEvent& e) {
    setHover(labels.empty() ? -1 : tabAt(localPoint(*this, e).x));
}

void Tabs::mouseDown(const visage::MouseEvent& e) {
    if (labels.empty()) return;
    int i = tabAt(localPoint(*this, e).x);
    // The value is not clamped to the tabs here, so an out-of-range value matches no index and a
    // click on any tab sends an edit.
    int current = truncClamped(params->values[param], INT32_MIN, INT32_MAX);
    if (i == current) return;
    sendClickEdit(send, param, static_cast<double>(i));
    redraw();
}

} // namespace trovane
