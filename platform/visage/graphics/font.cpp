/*
 * Implements Font as a value holding shared pointers into the font cache. The constructor and the
 * with* copies look up a FontFile and a FontFace for the native size under fontMutex(), and
 * measuring sums the face's glyph advances. Native results are whole-pixel sums; logical results
 * divide them by the dpi scale, where a scale of 0 or below counts as 1.
 */
#include "visage/graphics/font.h"

#include <cmath>

#include "visage/graphics/font_face.h"

namespace visage {
namespace {

// Sizes that round below 1, or are NaN, give 0, and huge sizes are capped before the int cast;
// fontFaceFor rejects both, leaving the font invalid. Size 14.5 at dpi 1.5 gives 21.75, which
// rounds to 22.
int nativeSizeOf(float size, float dpiScale) {
    float scale = dpiScale > 0.0f ? dpiScale : 1.0f;
    float n = std::round(size * scale);
    if (!(n >= 1.0f)) return 0;
    return n > 1e6f ? 1000000 : static_cast<int>(n);
}

float divisor(float dpiScale) {
    return dpiScale > 0.0f ? dpiScale : 1.0f;
}

} // namespace

Font::Font(float size, const unsigned char* data, int byteCount, float dpiScale)
    : size_(size), dpiScale_(dpiScale) {
    std::lock_guard<std::mutex> lock(fontMutex());
    file_ = fontFileFor(data, byteCount);
    face_ = fontFaceFor(file_, nativeSizeOf(size_, dpiScale_));
}

Font Font::withDpiScale(float dpiScale) const {
    Font f = *this;
    f.dpiScale_ = dpiScale;
    // The face is looked up again only when the rounded native size changes. Size 12 at dpi 1.0
    // and at dpi 1.04 both give 12 and share one face.
    if (nativeSizeOf(size_, dpiScale) != nativeSizeOf(size_, dpiScale_)) {
        std::lock_guard<std::mutex> lock(fontMutex());
        f.face_ = fontFaceFor(file_, nativeSizeOf(size_, dpiScale));
    }
    return f;
}

Font Font::withSize(float size) const {
    Font f = *this;
    f.size_ = size;
    if (nativeSizeOf(size, dpiScale_) != nativeSizeOf(size_, dpiScale_)) {
        std::lock_guard<std::mutex> lock(fontMutex());
        f.face_ = fontFaceFor(file_, nativeSizeOf(size, dpiScale_));
    }
    return f;
}

int Font::nativeSize() const {
    return nativeSizeOf(size_, dpiScale_);
}

const unsigned char* Font::data() const {
    return file_ ? fontFileData(*file_) : nullptr;
}
int Font::dataSize() const {
    return file_ ? fontFileSize(*file_) : 0;
}

float Font::nativeStringWidth(const char32_t* text, int length, char32_t overrideChar) const {
    if (!face_ || text == nullptr || length <= 0) return 0.0f;
    // The lock is needed because advance() can render a glyph and so change the shared face.
    std::lock_guard<std::mutex> lock(fontMutex());
    if (overrideChar) return static_cast<float>(length) * face_->advance(overrideChar);
    int width = 0;
    for (int i = 0; i < length; ++i) width += face_->advance(text[i]);
    return static_cast<float>(width);
}

float Font::stringWidth(const char32_t* text, int length, char32_t overrideChar) const {
    return nativeStringWidth(text, length, overrideChar) / divisor(dpiScale_);
}

float Font::nativeLineHeight() const {
    return face_ ? static_cast<float>(face_->lineHeight()) : 0;
}
float Font::nativeCapitalHeight() const {
    return face_ ? static_cast<float>(face_->capitalHeight()) : 0;
}
float Font::lineHeight() const {
    return nativeLineHeight() / divisor(dpiScale_);
}
float Font::capitalHeight() const {
    return nativeCapitalHeight() / divisor(dpiScale_);
}

int Font::characterAt(const char32_t* text, int length, float x, char32_t overrideChar) const {
    if (!face_ || text == nullptr || length <= 0) return 0;
    std::lock_guard<std::mutex> lock(fontMutex());
    float nativeX = x * divisor(dpiScale_);
    float pen = 0.0f;
    for (int i = 0; i < length; ++i) {
        float advance = static_cast<float>(face_->advance(overrideChar ? overrideChar : text[i]));
        // A glyph counts as hit when x lies left of its midpoint. With advances 10 and 10, x 6
        // returns 1 (6 < 5 fails, then 6 < 15 holds), and an x past every glyph returns length.
        if (nativeX < pen + 0.5f * advance) return i;
        pen += advance;
    }
    return length;
}

} // namespace visage
