/*
 * Draws the preset name popup, one row per name, with the current row marked and the hovered one
 * lit, and reports the picked row index to onPick. open() replaces the names and current index,
 * sizes the card and shows it; place() resizes it later with the same names. With no names the
 * card shows a hint instead of rows.
 */
#include "editor/widgets/name_list.h"

#include <algorithm>

#include "editor/drawing.h"
#include "editor/widgets/widget_support.h"

namespace trovane {

const char* const NameList::kEmptyHint = "no presets: SAVE makes one";

NameList::NameList(Params& p, std::function<void(int)> pick)
    : params(&p), onPick(std::move(pick)) {}

void NameList::open(std::vector<std::string> newNames, int32_t newCurrent, float x, float y,
                    float w, float newRowHeight) {
    names = std::move(newNames);
    current = newCurrent;
    place(x, y, w, newRowHeight);
    hover = -1;
    setVisible(true);
    redraw();
}

void NameList::place(float x, float y, float w, float newRowHeight) {
    rowHeight = newRowHeight;
    // The card keeps one row of height even when empty so the hint has room. Its height is rows
    // times rowHeight plus 2 pixels.
    const float rows = static_cast<float>(std::max<size_t>(1, names.size()));
    if (names.empty()) {
        // The hint is wider than a name field: the card grows to it evenly on both sides, with
        // the hint's left margin on its right too.
        const float u = rowHeight / 24.0f;
        const float needed =
            hintFont().withDpiScale(dpiScale()).stringWidth(visage::String(kEmptyHint)) + 20.0f * u;
        if (needed > w) {
            // Growing by 40 pixels moves the card 20 to the left, keeping it centred on where it
            // was placed.
            x -= (needed - w) / 2.0f;
            w = needed;
        }
    }
    setBounds(x, y, w, rows * rowHeight + 2.0f);
}

visage::Font NameList::hintFont() const {
    return interFont(11.0f * rowHeight / 24.0f);
}

float NameList::hintWidth() const {
    return width() - 12.0f * rowHeight / 24.0f;
}

int NameList::rowAt(float y) const {
    return listRowAt(y, rowHeight, static_cast<int>(names.size()));
}

void NameList::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float u = rowHeight / 24.0f;

    popoverCard(canvas, theme, w, h, u);

    if (names.empty()) {
        canvas.setColor(toColor(tint(theme, theme.dimText, 0.34f)));
        canvas.text(kEmptyHint, hintFont(), visage::Font::kLeft, 10.0f * u, 1.0f, hintWidth(),
                    rowHeight);
        return;
    }
    const visage::Font font = interFont(12.0f * u);
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        popoverRow(canvas, theme, names[static_cast<size_t>(i)], font, i, i == hover, i == current,
                   w, rowHeight, u);
}

void NameList::mouseMove(const visage::MouseEvent& e) {
    setHover(rowAt(localPoint(*this, e).y));
}

void NameList::mouseDown(const visage::MouseEvent& e) {
    int row = rowAt(localPoint(*this, e).y);
    // The list hides before onPick runs, so the callback finds it closed and may reopen it.
    if (isVisible()) setVisible(false);
    if (row >= 0 && onPick) onPick(row);
}

} // namespace trovane
