#pragma once

#include <cmath>
#include <string_view>

#include "visage/graphics/svg_document.h"

// Pieces of SVG syntax shared by the document and path parsers.
namespace visage::svg {

constexpr float kPi = 3.14159265358979f;

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This transform applied after o.
    Affine then(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    void apply(float& x, float& y) const {
        float nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
    float scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Numbers in SVG syntax, independent of the C locale: skips white space and one comma first.
class Numbers {
public:
    explicit Numbers(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}

    void skipSeparators() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
        if (p_ < end_ && *p_ == ',') ++p_;
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    bool atEnd() {
        skipSeparators();
        return p_ >= end_;
    }
    char peek() const { return p_ < end_ ? *p_ : '\0'; }
    void advance() { ++p_; }

    bool number(float& out);
    // Arc flags may be written without separators ("a1 1 0 00 1 1").
    bool flag(bool& out) {
        skipSeparators();
        if (p_ < end_ && (*p_ == '0' || *p_ == '1')) {
            out = *p_++ == '1';
            return true;
        }
        return false;
    }
    // Skips units after a length ("px", "%", ...).
    void skipLetters() {
        while (p_ < end_ &&
               ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z') || *p_ == '%'))
            ++p_;
    }

private:
    const char* p_;
    const char* end_;
};

float parseLength(std::string_view s, float fallback);
// Colours, "none" and "currentColor"; anything unknown paints black.
void parsePaint(std::string_view v, SvgPaint& paint);
Affine parseTransform(std::string_view s);

} // namespace visage::svg
