#pragma once

#include <cstdint>

#include "visage/graphics/pixel_buffer.h"

namespace visage::shapes {

// Where and in what colour the shape routines paint: every pixel they touch lies inside clip,
// which must lie inside view. All coordinates are native px of the view, not snapped.
struct Target {
    PixelView view;
    IRect clip;
    uint32_t color = 0; // premultiplied
};

// Exact area coverage of the axis-aligned rectangle [x0, x1) x [y0, y1).
void rectangle(const Target& t, float x0, float y0, float x1, float y1);
// The outer rectangle minus the inner one, by exact area coverage.
void rectangleFrame(const Target& t, float x0, float y0, float x1, float y1, float ix0, float iy0,
                    float ix1, float iy1);
// Rounded rectangle about its centre with half sizes hx, hy and corner radius r.
void roundedRectangle(const Target& t, float cx, float cy, float hx, float hy, float r);
// The rounded rectangle minus the same shape shrunk by thickness (a ring when hx = hy = r).
void roundedRectangleBand(const Target& t, float cx, float cy, float hx, float hy, float r,
                          float thickness);
// Opacity = smoothstep of the depth inside the rounded rectangle over feather px.
void featheredRoundedRectangle(const Target& t, float cx, float cy, float hx, float hy, float r,
                               float feather);
// A stroke of half width hw from a to b, with round caps or cut square at the end points.
void segment(const Target& t, float ax, float ay, float bx, float by, float hw, bool rounded);

} // namespace visage::shapes
