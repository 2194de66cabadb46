/*
 * Converts between Color's float ARGB channels and other forms: HSV both ways, hex strings in,
 * packed 32-bit words and hex text out. Packing goes through toByte, which clamps each channel to
 * 0..1 before rounding, so an out-of-range or HDR value never spills into a neighbouring byte.
 */
#include "visage/graphics/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace visage {
namespace {

// Rounds to nearest, so 0.5 gives lround(127.5) = 128 and 1.2 is clamped to 255.
uint32_t toByte(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Returns -1 for any non-hex character, which makes fromHexString reject the whole string.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color Color::fromAHSV(float alpha, float hue, float saturation, float value) {
    // Wraps the hue into 0..360, so -30 becomes 330, whose sector 5 falls to the default case with
    // r = c and b = c/2.
    float h = std::fmod(hue, 360.0f);
    if (h < 0.0f) h += 360.0f;
    float c = value * saturation;
    float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    float m = value - c;
    float r = 0, g = 0, b = 0;
    // Each 60-degree sector picks which channel gets the chroma c and which gets the ramp x. For
    // example, hue 120 with s 1 and v 1 gives c 1, x 0 and sector 2, which is pure green.
    switch (static_cast<int>(h / 60.0f)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    return {alpha, r + m, g + m, b + m};
}

Color Color::fromHexString(std::string_view hex) {
    // Digits are gathered before the length is checked, and any length other than 3, 4, 6 or 8
    // ends in the default case. That includes an empty string and a bare '#'.
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    uint32_t digits = 0;
    for (char c : hex) {
        int d = hexDigit(c);
        if (d < 0) return {};
        digits = (digits << 4) | static_cast<uint32_t>(d);
    }
    // Doubles each 4-bit digit into a byte. expand(0xF80, 3) gives 0xFF8800, so "#F80" becomes
    // 0xFFFF8800 once opaque alpha is added.
    auto expand = [](uint32_t nibbles, int count) {
        uint32_t out = 0;
        for (int i = count - 1; i >= 0; --i) {
            uint32_t n = (nibbles >> (4 * i)) & 0xf;
            out = (out << 8) | (n << 4) | n;
        }
        return out;
    };
    switch (hex.size()) {
    case 3:
        return Color(0xff000000u | expand(digits, 3));
    case 4:
        return Color(expand(digits, 4));
    case 6:
        return Color(0xff000000u | digits);
    case 8:
        return Color(digits);
    default:
        return {};
    }
}

float Color::hue() const {
    float mx = std::max({red_, green_, blue_});
    float mn = std::min({red_, green_, blue_});
    float d = mx - mn;
    if (d <= 0.0f) return 0.0f;
    float h;
    if (mx == red_)
        h = std::fmod((green_ - blue_) / d, 6.0f);
    else if (mx == green_)
        h = (blue_ - red_) / d + 2.0f;
    else
        h = (red_ - green_) / d + 4.0f;
    // Red-dominant colours can give a negative result. For (1, 0, 0.5), fmod(-0.5, 6) × 60 = -30,
    // which is wrapped to 330.
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

float Color::saturation() const {
    float mx = std::max({red_, green_, blue_});
    float mn = std::min({red_, green_, blue_});
    return mx <= 0.0f ? 0.0f : (mx - mn) / mx;
}

float Color::value() const {
    return std::max({red_, green_, blue_});
}

uint32_t Color::toARGB() const {
    return (toByte(alpha_) << 24) | (toByte(red_) << 16) | (toByte(green_) << 8) | toByte(blue_);
}

uint32_t Color::toPremultipliedARGB() const {
    float a = std::clamp(alpha_, 0.0f, 1.0f);
    // HDR scales the premultiplied channels, but each is capped at the alpha byte. For example,
    // alpha 0.5 with hdr 2 and red 1 gives 128 for both alpha and red.
    float k = a * hdr_;
    uint32_t ab = toByte(a);
    auto channel = [&](float v) { return std::min(toByte(v * k), ab); };
    return (ab << 24) | (channel(red_) << 16) | (channel(green_) << 8) | channel(blue_);
}

std::string Color::toARGBHexString() const {
    char buffer[16];
    // Eight uppercase digits plus the terminator fit the buffer; opaque red gives "FFFF0000".
    std::snprintf(buffer, sizeof(buffer), "%08X", static_cast<unsigned>(toARGB()));
    return buffer;
}

} // namespace visage
