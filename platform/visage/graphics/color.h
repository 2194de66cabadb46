#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace visage {

// A straight (not premultiplied) colour held as floats in 0..1, plus an HDR multiplier that the
// CPU canvas folds into the colour channels.
class Color {
public:
    constexpr Color() = default;
    // 0xAARRGGBB: an alpha byte of 0 makes the colour fully transparent.
    constexpr Color(unsigned int argb)
        : alpha_(((argb >> 24) & 0xff) / 255.0f), red_(((argb >> 16) & 0xff) / 255.0f),
          green_(((argb >> 8) & 0xff) / 255.0f), blue_((argb & 0xff) / 255.0f) {}
    constexpr Color(float alpha, float red, float green, float blue, float hdr = 1.0f)
        : alpha_(alpha), red_(red), green_(green), blue_(blue), hdr_(hdr) {}

    static constexpr Color fromARGB(unsigned int argb) { return Color(argb); }
    static Color fromAHSV(float alpha, float hue, float saturation, float value);
    // Accepts "#RGB", "#ARGB", "#RRGGBB" and "#AARRGGBB" (the '#' is optional); anything else
    // gives transparent black.
    static Color fromHexString(std::string_view hex);

    constexpr float alpha() const { return alpha_; }
    constexpr float red() const { return red_; }
    constexpr float green() const { return green_; }
    constexpr float blue() const { return blue_; }
    constexpr float hdr() const { return hdr_; }
    void setAlpha(float a) { alpha_ = a; }
    void setRed(float r) { red_ = r; }
    void setGreen(float g) { green_ = g; }
    void setBlue(float b) { blue_ = b; }
    void setHdr(float h) { hdr_ = h; }

    float hue() const; // degrees, 0..360
    float saturation() const;
    float value() const;

    constexpr Color withAlpha(float a) const { return {a, red_, green_, blue_, hdr_}; }
    constexpr Color interpolateWith(const Color& other, float t) const {
        return {alpha_ + (other.alpha_ - alpha_) * t, red_ + (other.red_ - red_) * t,
                green_ + (other.green_ - green_) * t, blue_ + (other.blue_ - blue_) * t,
                hdr_ + (other.hdr_ - hdr_) * t};
    }

    // Channels are clamped to 0..1 and rounded to bytes; the HDR multiplier is not applied.
    uint32_t toARGB() const;
    // Premultiplied 0xAARRGGBB with the HDR multiplier applied, as the canvas paints it.
    uint32_t toPremultipliedARGB() const;
    std::string toARGBHexString() const;

    constexpr bool operator==(const Color&) const = default;

private:
    float alpha_ = 0.0f;
    float red_ = 0.0f;
    float green_ = 0.0f;
    float blue_ = 0.0f;
    float hdr_ = 1.0f;
};

} // namespace visage
