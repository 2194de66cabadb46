#pragma once

#include <visage/ui.h>

#include "editor/drawing.h"

namespace trovane {

// Shared look of the small header buttons, in the unit e = height / 26.
inline float buttonUnit(const visage::Frame& frame) {
    return frame.height() / 26.0f;
}

// The label colour: text, moved 20% toward the contrast colour while hovered.
inline Rgba buttonTextColour(const Theme& theme, bool hover) {
    return hover ? tint(theme, theme.text, 0.2f) : Rgba::fromArgb(theme.text);
}

// A bold word in Inter at 10e, centred in the whole button.
inline void buttonLabel(visage::Canvas& canvas, const visage::Frame& frame, const char* word,
                        Rgba colour) {
    const float e = buttonUnit(frame);
    canvas.setColor(toColor(colour));
    boldText(canvas, word, interFont(10.0f * e), visage::Font::kCenter, 0.0f, 0.0f, frame.width(),
             frame.height(), e);
}

} // namespace trovane
