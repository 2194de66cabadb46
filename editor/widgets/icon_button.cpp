/*
 * Draws an icon on a header button face and calls onClick on a press while enabled. The icon box
 * is square, as tall as the button and centred horizontally.
 */
#include "editor/widgets/icon_button.h"

#include "editor/widgets/button_look.h"

namespace trovane {

IconButton::IconButton(Icon i, Params& p, std::function<void()> click)
    : icon(i), params(&p), onClick(std::move(click)) {}

void IconButton::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float w = width();
    const float h = height();
    const Face face = !enabled ? Face::Disabled : (hover ? Face::Hover : Face::Normal);
    controlFace(canvas, theme, 0.0f, 0.0f, w, h, 4.0f * buttonUnit(*this), face, 0);
    // A disabled icon is dimmed halfway toward the face colour. A hovered one is lit in the hot
    // colour.
    Rgba colour = !enabled
                      ? Rgba::fromArgb(theme.dimText).mixedToward(Rgba::fromArgb(theme.face), 0.5f)
                  : hover ? Rgba::fromArgb(theme.hot)
                          : Rgba::fromArgb(theme.text);
    drawIcon(canvas, icon, (w - h) / 2.0f, 0.0f, h, toColor(colour));
}

void IconButton::mouseDown(const visage::MouseEvent&) {
    if (enabled && onClick) onClick();
}

} // namespace trovane
