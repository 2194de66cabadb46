/*
 * Draws the Grease toggle as a tube, filled in the hot colour with squeezed-out blobs when packed.
 * A press sends the opposite state as a click edit. The state is read from Params at each draw.
 */
#include "editor/widgets/grease_tube.h"

#include "editor/drawing.h"
#include "editor/param_view.h"

namespace trovane {

GreaseTube::GreaseTube(Params& p, EventSink& s) : params(&p), send(&s) {}

bool GreaseTube::packed() const {
    return params->values[kGrease] > 0.5;
}

void GreaseTube::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const float o = w / 200.0f;
    const float c = h - 13.0f * o; // the tube's centre line
    const bool full = packed();

    canvas.setColor(toColor(tint(theme, theme.face, 0.08f)));
    canvas.roundedRectangle(0.0f, 0.0f, w, h, cornerRadius(canvas, 4.0f * o));

    canvas.setColor(toColor(tint(theme, theme.dimText, 0.28f)));
    canvas.text(full ? "GREASE \xC2\xB7 PACKED" : "GREASE \xC2\xB7 DRY", monoFont(8.5f * o),
                visage::Font::kLeft, 8.0f * o, 4.0f * o, w, 10.0f * o);

    canvas.setColor(toColor(full ? theme.hot : theme.dimText));
    // The tube is a body, a neck and a nozzle, tapering from 12 to 8 to 4 units tall, all centred
    // on c.
    canvas.fill(9.0f * o, c - 6.0f * o, 52.0f * o, 12.0f * o);
    canvas.fill(61.0f * o, c - 4.0f * o, 9.0f * o, 8.0f * o);
    canvas.fill(70.0f * o, c - 2.0f * o, 7.0f * o, 4.0f * o);
    if (full) {
        canvas.circle(79.0f * o, c - 5.0f * o, 9.0f * o);
        canvas.circle(92.0f * o, c - 3.0f * o, 6.0f * o);
        canvas.circle(101.0f * o, c - 2.0f * o, 4.0f * o);
    }
}

void GreaseTube::mouseDown(const visage::MouseEvent&) {
    // Grease at exactly 0.5 counts as dry, so a press sends 1.
    sendClickEdit(send, kGrease, packed() ? 0.0 : 1.0);
    redraw();
}

} // namespace trovane
