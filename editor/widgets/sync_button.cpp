/*
 * Draws the momentary Sync button and reports it to the event sink. A press opens a gesture and
 * sends 1, and a release sends 0 and closes it. held links the two and selects the pressed face.
 */
#include "editor/widgets/sync_button.h"

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "editor/widgets/button_look.h"

namespace trovane {

SyncButton::SyncButton(Params& p, EventSink& s) : params(&p), send(&s) {}

void SyncButton::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const Face face = held ? Face::Pressed : (hover ? Face::Hover : Face::Normal);
    controlFace(canvas, theme, 0.0f, 0.0f, width(), height(), 4.0f * buttonUnit(*this), face, 0);
    Rgba text = held ? Rgba::fromArgb(theme.accent) : buttonTextColour(theme, hover);
    buttonLabel(canvas, *this, "SYNC", text);
}

void SyncButton::mouseDown(const visage::MouseEvent&) {
    held = true;
    sendGestureBegin(send, kSync);
    sendValue(send, kSync, 1.0);
    redraw();
}

void SyncButton::mouseUp(const visage::MouseEvent&) {
    // Only a release after this widget's own press sends anything, so each gesture end follows a
    // begin.
    if (!held) return;
    held = false;
    sendValue(send, kSync, 0.0);
    sendGestureEnd(send, kSync);
    redraw();
}

} // namespace trovane
