#pragma once

#include <cstdint>
#include <memory>

#include "visage/graphics/text_string.h"

namespace visage {

class FontFace;
struct FontFile;

// A TrueType font at one pixel em size (logical px) for one dpi scale. Cheap to build and copy:
// the font bytes are copied once into a process-wide cache, and glyphs are rendered once per
// native size into that cache's atlas. Build fonts on the UI thread.
class Font {
public:
    enum Justification {
        kCenter = 0,
        kLeft = 0x1,
        kRight = 0x2,
        kTop = 0x10,
        kBottom = 0x20,
        kTopLeft = kTop | kLeft,
        kTopRight = kTop | kRight,
        kBottomLeft = kBottom | kLeft,
        kBottomRight = kBottom | kRight,
    };

    Font() = default;
    // A dpi scale of 0 renders and measures as 1. Data that is not a usable font gives a font
    // that measures 0 and draws nothing.
    Font(float size, const unsigned char* data, int byteCount, float dpiScale = 0.0f);
    Font(float size, const char* data, int byteCount, float dpiScale = 0.0f)
        : Font(size, reinterpret_cast<const unsigned char*>(data), byteCount, dpiScale) {}

    Font withDpiScale(float dpiScale) const;
    Font withSize(float size) const;

    float size() const { return size_; }
    float dpiScale() const { return dpiScale_; }
    // round(size x dpi scale), the pixel em size glyphs are rendered at.
    int nativeSize() const;
    bool isValid() const { return face_ != nullptr; }
    // The cached copy of the font bytes.
    const unsigned char* data() const;
    int dataSize() const;

    // Sum of the whole-pixel advances at the native size; no kerning. '\n', '\r' and variation
    // selectors count 0. With overrideChar set, every character measures as that one.
    float nativeStringWidth(const char32_t* text, int length, char32_t overrideChar = 0) const;
    float nativeStringWidth(const String& text, char32_t overrideChar = 0) const {
        return nativeStringWidth(text.c_str(), static_cast<int>(text.length()), overrideChar);
    }
    // Logical widths: the native width divided by the dpi scale.
    float stringWidth(const char32_t* text, int length, char32_t overrideChar = 0) const;
    float stringWidth(const String& text, char32_t overrideChar = 0) const {
        return stringWidth(text.c_str(), static_cast<int>(text.length()), overrideChar);
    }

    // Ascent + descent + line gap, and the height of 'T' above the baseline.
    float lineHeight() const;
    float capitalHeight() const;
    float nativeLineHeight() const;
    float nativeCapitalHeight() const;

    // The character index whose left half holds the logical x (for caret placement): 0 ..
    // length.
    int characterAt(const char32_t* text, int length, float x, char32_t overrideChar = 0) const;

    const std::shared_ptr<FontFace>& face() const { return face_; }

private:
    float size_ = 0.0f;
    float dpiScale_ = 0.0f;
    std::shared_ptr<FontFile> file_;
    std::shared_ptr<FontFace> face_;
};

} // namespace visage
