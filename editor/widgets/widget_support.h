#pragma once

#include <algorithm>

#include <visage/ui.h>

#include "editor/theme.h"
#include "params/params.h"

namespace trovane {

// The pointer in a widget's own coordinates: the window position minus the frame's place in
// the window.
inline visage::Point localPoint(const visage::Frame& frame, const visage::MouseEvent& e) {
    return e.windowPosition() - frame.positionInWindow();
}

// The frame's DPI scale, never 0.
inline float dpiOf(const visage::Frame& frame) {
    return frame.dpiScale() > 0.0f ? frame.dpiScale() : 1.0f;
}

// The text unit of a captioned field: 1 at its design size of 144 by 40 or wider, and
// following the field's height as the editor grows or shrinks (a wide field keeps its type).
inline float fieldUnit(float width, float height) {
    return std::min(width / 144.0f, height / 40.0f);
}

// Index of the band a coordinate falls in: truncated toward zero, clamped to 0..count - 1.
inline int clampedIndex(float position, float bandWidth, int count) {
    if (count <= 0) return 0;
    float q = bandWidth > 0.0f ? position / bandWidth : 0.0f;
    if (!(q > 0.0f)) return 0; // negative and NaN go to the first
    if (q >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(q);
}

// A row from a vertical position in a list with a one-pixel top margin: (y - 1) / rowHeight
// truncated toward zero; -1 when it is not 0..count - 1.
inline int listRowAt(float y, float rowHeight, int count) {
    float q = (y - 1.0f) / (rowHeight > 1.0f ? rowHeight : 1.0f);
    if (!(q > -1.0f)) return -1; // truncation toward zero keeps -1 < q < 0 at row 0
    if (q >= static_cast<float>(count)) return -1;
    int row = static_cast<int>(q);
    return row < count ? row : -1;
}

} // namespace trovane
