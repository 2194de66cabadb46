#pragma once

#include <array>
#include <cstddef>

#include <visage/graphics.h>

namespace trovane {

// The fonts of a painter that asks for them by size on every paint. Building a font looks its
// bytes up in the kit's cache each time (a lock, a fingerprint of the bytes, two searches); a
// shelf keeps the last few it handed out. Used on the UI thread, like fonts.
class FontShelf {
public:
    // The embedded fonts at a logical pixel size, default dpi, as interFont and monoFont.
    visage::Font inter(float size);
    visage::Font mono(float size);

private:
    enum class Family { None, Inter, Mono };
    visage::Font find(Family family, float size);

    struct Kept {
        Family family = Family::None;
        float size = 0.0f;
        visage::Font font;
    };
    // More than the sizes of one paint, so that a paint finds every font it used last time.
    std::array<Kept, 24> kept{};
    std::size_t next = 0;
};

} // namespace trovane
