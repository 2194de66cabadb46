/*
 * Draws the HELP header button and toggles the help overlay it was given. The button reads the
 * overlay's visibility at each draw, so it looks pressed exactly while the overlay shows.
 */
#include "editor/widgets/about_button.h"

#include "editor/widgets/about.h"
#include "editor/widgets/button_look.h"

namespace trovane {

AboutButton::AboutButton(Params& p, About* a) : params(&p), about(a) {}

void AboutButton::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const bool open = about != nullptr && about->isVisible();
    const Face face = open ? Face::Pressed : (hover ? Face::Hover : Face::Normal);
    controlFace(canvas, theme, 0.0f, 0.0f, width(), height(), 4.0f * buttonUnit(*this), face, 0);
    buttonLabel(canvas, *this, "HELP", buttonTextColour(theme, hover));
}

void AboutButton::mouseDown(const visage::MouseEvent&) {
    if (about != nullptr) {
        about->setVisible(!about->isVisible());
        // Redraws the overlay here and the button below, because the button's face follows the
        // overlay's visibility.
        about->redraw();
    }
    redraw();
}

} // namespace trovane
