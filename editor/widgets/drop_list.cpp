/*
 * Draws the popup list of a stepped parameter's values and turns a press on a row into a click
 * edit through the event sink. Row i stands for the value min + i.
 */
#include "editor/widgets/drop_list.h"

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/widget_support.h"
#include "params/numbers.h"

namespace trovane {

DropList::DropList(Params& p, EventSink& s) : params(&p), send(&s) {}

int DropList::rowAt(float y) const {
    return listRowAt(y, rowHeight, count);
}

void DropList::draw(visage::Canvas& canvas) {
    // Nothing is drawn until the opener has set a positive count and a param below kParamCount.
    if (count <= 0 || param >= kParamCount) return;
    const Theme& theme = themeOf(*params);
    const ParamDesc& desc = kParamDescs[param];
    const float w = width();
    const float h = height();
    const float o = w / 144.0f;

    popoverCard(canvas, theme, w, h, o);

    // The stored value's offset from min picks the marked row, kept within 0 to count - 1 by
    // truncClamped.
    const int marked = truncClamped(params->values[param] - desc.min, 0, count - 1);
    const visage::Font font = interFont(12.0f * o);
    for (int i = 0; i < count; ++i)
        popoverRow(canvas, theme, valueText(param, desc.min + i).data(), font, i, i == hover,
                   i == marked, w, rowHeight, o);
}

void DropList::mouseMove(const visage::MouseEvent& e) {
    setHover(rowAt(localPoint(*this, e).y));
}

void DropList::mouseDown(const visage::MouseEvent& e) {
    int row = rowAt(localPoint(*this, e).y);
    if (row >= 0 && param < kParamCount) sendClickEdit(send, param, kParamDescs[param].min + row);
    // The list hides on any press, including one outside every row, where rowAt gives -1 and
    // nothing is sent.
    if (isVisible()) setVisible(false);
}

} // namespace trovane
