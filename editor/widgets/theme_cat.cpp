#include "editor/widgets/theme_cat.h"

#include "editor/drawing.h"
#include "editor/param_view.h"
#include "resources/resources.h"

namespace trovane {

ThemeCat::ThemeCat(Params& p, EventSink& s) : params(&p), send(&s) {}

void ThemeCat::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    canvas.setColor(toColor(theme.dimText));
    // The canvas takes the box in logical pixels, whatever the display's density.
    canvas.svg(resources::kNibsSvg, resources::kNibsSvgSize, 0.0f, 0.0f, width(), height());
}

void ThemeCat::mouseDown(const visage::MouseEvent&) {
    double next = static_cast<double>(params->values[kTheme]) + 1.0;
    sendClickEdit(send, kTheme, next > 3.5 ? 0.0 : next);
    redraw();
}

} // namespace trovane
