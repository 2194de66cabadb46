/*
 * Draws a word on a button face, adding an accent outline when lit, and passes each press to a
 * stored callback.
 */
#include "editor/widgets/word_button.h"

#include "editor/widgets/button_look.h"

namespace trovane {

WordButton::WordButton(const char* w, Params& p, std::function<void()> click, bool isLit)
    : word(w), params(&p), onClick(std::move(click)), lit(isLit) {}

void WordButton::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    // One unit sets the corner radius and the outline width together, so both scale with the
    // button.
    const float e = buttonUnit(*this);
    controlFace(canvas, theme, 0.0f, 0.0f, width(), height(), 4.0f * e,
                hover ? Face::Hover : Face::Normal, 0);
    if (lit) {
        canvas.setColor(toColor(Rgba::fromArgb(theme.accent).withAlpha(0.75f)));
        canvas.roundedRectangleBorder(0.0f, 0.0f, width(), height(), cornerRadius(canvas, 4.0f * e),
                                      e);
    }
    buttonLabel(canvas, *this, word, buttonTextColour(theme, hover));
}

void WordButton::mouseDown(const visage::MouseEvent&) {
    // A button built without a callback ignores presses instead of calling an empty std::function,
    // which would throw.
    if (onClick) onClick();
}

} // namespace trovane
