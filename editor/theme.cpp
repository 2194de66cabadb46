/*
 * Turns packed 0xAARRGGBB colours into four float channels and back, picks a theme row from the
 * Theme parameter, and decides from the face's luminance whether a theme is light. The derived
 * colours (contrast, tint, inset, text on hot) all branch on that one light-or-dark test.
 */
#include "editor/theme.h"

#include <cmath>

#include "params/numbers.h"

namespace trovane {

Rgba Rgba::fromArgb(uint32_t argb) noexcept {
    auto channel = [argb](int shift) {
        // Each byte becomes byte / 255: 0xFF gives 1.0, 0x80 gives 128 / 255, about 0.502.
        return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
    };
    return {channel(24), channel(16), channel(8), channel(0)};
}

uint32_t Rgba::toArgb() const noexcept {
    auto byte = [](float v) {
        // Clamped first, because mixing can leave a channel outside 0..1 and the shift would then
        // spill into the next byte. Example: 0.5 gives 127.5, rounded to 128.
        float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<uint32_t>(std::lround(c * 255.0f));
    };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

Rgba Rgba::mixedToward(Rgba target, float k) const noexcept {
    // k 0 gives this colour and k 1 the target; k is not clamped here, only toArgb clamps the
    // result.
    return {a + (target.a - a) * k, r + (target.r - r) * k, g + (target.g - g) * k,
            b + (target.b - b) * k};
}

int themeIndex(double themeValue) noexcept {
    return truncClamped(themeValue, 0, 3);
}

const Theme& themeFor(double themeValue) noexcept {
    return kThemes[themeIndex(themeValue)];
}

const Theme& themeOf(const Params& params) noexcept {
    return themeFor(params.values[kTheme]);
}

float luminance(uint32_t argb) noexcept {
    Rgba c = Rgba::fromArgb(argb);
    // Example: pure green 0xFF00FF00 gives 0.7152, which is light, while pure blue gives 0.0722,
    // which is dark.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

bool isLight(const Theme& theme) noexcept {
    return luminance(theme.face) > 0.5f;
}

Rgba contrastColour(const Theme& theme) noexcept {
    return isLight(theme) ? kOpaqueBlack : kOpaqueWhite;
}

Rgba tint(const Theme& theme, uint32_t colour, float k) noexcept {
    return Rgba::fromArgb(colour).mixedToward(contrastColour(theme), k);
}

Rgba insetColour(const Theme& theme) noexcept {
    // A light theme brightens its inset toward white although its contrast colour is black.
    if (isLight(theme)) return Rgba::fromArgb(theme.face).mixedToward(kOpaqueWhite, 0.6f);
    return Rgba::fromArgb(theme.background).mixedToward(kOpaqueBlack, 0.3f);
}

Rgba onHotText(const Theme& theme) noexcept {
    // A light theme uses its background as the text colour on the hot fill.
    return isLight(theme) ? Rgba::fromArgb(theme.background) : kOpaqueWhite;
}

} // namespace trovane
