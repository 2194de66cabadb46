#pragma once

#include <cstdint>

#include "params/params.h"

namespace trovane {

// One colour theme: eight opaque 0xAARRGGBB colours.
struct Theme {
    uint32_t background; // panel background; dark half of the inset look
    uint32_t face;       // control faces and group boxes; decides light or dark
    uint32_t text;
    uint32_t dimText;
    uint32_t line;   // outlines, rim, spokes, minor ticks
    uint32_t accent; // accent marks
    uint32_t hot;    // active colour: value arcs, lit controls
    uint32_t hot2;   // second active colour: controls while dragged, flashes
};

// Indexed by the Theme parameter; the row names are its display texts.
// clang-format off
inline constexpr Theme kThemes[4] = {
    //  background   face        text        dimText     line        accent      hot         hot2
    {0xFF141518, 0xFF1F2125, 0xFFE4E6E9, 0xFF878C94, 0xFF33363C, 0xFF1FD1C1, 0xFFFF6326, 0xFFFF8A55}, // dark
    {0xFFE7E2D0, 0xFF8FB5A3, 0xFF23282A, 0xFF5D6B66, 0xFF6F9585, 0xFF2F6F5E, 0xFFB4232A, 0xFFD93B32}, // control room
    {0xFFE2DFD6, 0xFFF1EFE9, 0xFF1A1814, 0xFF6B675D, 0xFFD2CEC3, 0xFF00857A, 0xFFD84A00, 0xFFFF5A0A}, // paper
    {0xFF10323C, 0xFF14424E, 0xFFEAF6F7, 0xFF6C97A2, 0xFF1E5866, 0xFF22D3EE, 0xFFFF3D6E, 0xFFFFD23F}, // rad
};
// clang-format on

// A colour as four 0..1 channels; the editor's colour arithmetic works on these.
struct Rgba {
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;

    static Rgba fromArgb(uint32_t argb) noexcept;
    uint32_t toArgb() const noexcept; // each channel rounded to the nearest byte
    // This colour moved the fraction k toward target, alpha included.
    Rgba mixedToward(Rgba target, float k) const noexcept;
    Rgba withAlpha(float alpha) const noexcept { return {alpha, r, g, b}; }
    bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba kOpaqueBlack{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Rgba kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Row of kThemes for a Theme parameter value: truncated toward zero, clamped to 0..3.
int themeIndex(double themeValue) noexcept;
const Theme& themeFor(double themeValue) noexcept;
const Theme& themeOf(const Params& params) noexcept; // reads the Theme parameter

// 0.2126 R + 0.7152 G + 0.0722 B on the 0..1 channels, no gamma step.
float luminance(uint32_t argb) noexcept;
// A theme is light when the luminance of its face is above 0.5.
bool isLight(const Theme& theme) noexcept;
// Opaque black on a light theme, opaque white on a dark one.
Rgba contrastColour(const Theme& theme) noexcept;
// colour moved the fraction k toward the theme's contrast colour.
Rgba tint(const Theme& theme, uint32_t colour, float k) noexcept;
// The inset look: light theme, face 0.6 toward white; dark theme, background 0.3 toward black.
Rgba insetColour(const Theme& theme) noexcept;
// Text on a pill filled with hot: background on a light theme, white on a dark one.
Rgba onHotText(const Theme& theme) noexcept;

} // namespace trovane
