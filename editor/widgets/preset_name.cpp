/*
 * set() stores a new name and dirty flag and repaints, draw() renders them, and mouseDown() calls
 * onClick when one was given.
 */
#include "editor/widgets/preset_name.h"

#include "editor/widgets/button_look.h"

namespace trovane {

PresetName::PresetName(Params& p, std::function<void()> click)
    : params(&p), onClick(std::move(click)) {}

void PresetName::set(const std::string& newName, bool newDirty) {
    name = newName;
    dirty = newDirty;
    redraw();
}

void PresetName::draw(visage::Canvas& canvas) {
    const Theme& theme = themeOf(*params);
    const float e = buttonUnit(*this);
    controlFace(canvas, theme, 0.0f, 0.0f, width(), height(), 4.0f * e,
                hover ? Face::Hover : Face::Pressed, 0);
    canvas.setColor(toColor(theme.text));
    canvas.text(visage::String(dirty ? name + " *" : name), interFont(11.5f * e),
                visage::Font::kCenter, 0.0f, 0.0f, width(), height());
}

void PresetName::mouseDown(const visage::MouseEvent&) {
    if (onClick) onClick();
}

} // namespace trovane
