/*
 * Holds a length as a kind plus an amount and turns it into native pixels only when compute() is
 * given the dpi scale and the parent's native size. A plain float converts implicitly to logical
 * pixels, and a default-built value is 0 logical pixels.
 */
#pragma once

namespace visage {

// A length that is resolved late, once the dpi scale and the parent's native size are known.
// compute() answers in native pixels.
class Dimension {
public:
    enum class Kind { LogicalPixels, NativePixels, WidthPercent, HeightPercent };

    constexpr Dimension() = default;
    constexpr Dimension(float logical) : kind_(Kind::LogicalPixels), amount_(logical) {}

    static constexpr Dimension logicalPixels(float v) { return {Kind::LogicalPixels, v}; }
    static constexpr Dimension nativePixels(float v) { return {Kind::NativePixels, v}; }
    static constexpr Dimension widthPercent(float v) { return {Kind::WidthPercent, v}; }
    static constexpr Dimension heightPercent(float v) { return {Kind::HeightPercent, v}; }

    // Logical 10 at dpi 2 gives 20, and widthPercent(50) with a parent 800 wide gives 400. The
    // percent kinds give 0 when the parent sizes are left at their defaults.
    constexpr float compute(float dpiScale, float parentNativeWidth = 0.0f,
                            float parentNativeHeight = 0.0f) const {
        switch (kind_) {
        case Kind::LogicalPixels:
            return amount_ * dpiScale;
        case Kind::NativePixels:
            return amount_;
        case Kind::WidthPercent:
            return amount_ * parentNativeWidth / 100.0f;
        case Kind::HeightPercent:
            return amount_ * parentNativeHeight / 100.0f;
        }
        return 0.0f;
    }

    constexpr Kind kind() const { return kind_; }
    constexpr float amount() const { return amount_; }

private:
    constexpr Dimension(Kind kind, float amount) : kind_(kind), amount_(amount) {}

    Kind kind_ = Kind::LogicalPixels;
    float amount_ = 0.0f;
};

} // namespace visage
