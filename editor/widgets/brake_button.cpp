/*
 * Draws the BRAKE header button and toggles the Brake Lever parameter through the event sink. The
 * lit state is read back from Params on every draw and is not stored in the button.
 */
#include "editor/widgets/brake_button.h"

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/button_look.h"

namespace trovane {

BrakeButton::BrakeButton(Params& p, EventSink& s) : params(&p), send(&s) {}

bool BrakeButton::engaged() const {
    return params->values[kBrakeLever] >= 0.5;
}

void BrakeButton::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const bool on = engaged();
    const Face face = on ? Face::Lit : (hover ? Face::Hover : Face::Normal);
    const float e = buttonUnit(*this);
    controlFace(canvas, theme, 0.0f, 0.0f, width(), height(), 4.0f * e, face, theme.hot);
    Rgba text = on ? onHotText(theme) : buttonTextColour(theme, hover);
    buttonLabel(canvas, *this, "BRAKE", text);
}

void BrakeButton::mouseDown(const visage::MouseEvent&) {
    // Sends the opposite of the current state as a full click edit. A lever at 0.7 counts as
    // engaged, so 0 is sent.
    sendClickEdit(send, kBrakeLever, engaged() ? 0.0 : 1.0);
    redraw();
}

} // namespace trovane
