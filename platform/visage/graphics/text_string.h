#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace visage {

// Text held as UTF-32 code points. Converts implicitly from UTF-8.
class String {
public:
    static constexpr size_t npos = std::u32string::npos;

    String() = default;
    String(const char* utf8) : text_(convertToUtf32(utf8 ? std::string_view(utf8) : "")) {}
    String(const std::string& utf8) : text_(convertToUtf32(utf8)) {}
    String(std::string_view utf8) : text_(convertToUtf32(utf8)) {}
    String(std::u32string utf32) : text_(std::move(utf32)) {}
    String(const char32_t* utf32) : text_(utf32 ? utf32 : U"") {}
    String(char32_t c) : text_(1, c) {}

    // UTF-8 to UTF-32: a stray continuation byte becomes '*'; a sequence cut off by the end of the
    // input, or a lead byte of 0xF8 or above, ends the conversion with what was decoded so far.
    static std::u32string convertToUtf32(std::string_view utf8);
    // UTF-32 to UTF-8: a code point of 0x110000 or above ends the conversion.
    static std::string convertToUtf8(std::u32string_view utf32);
    template <typename T = std::u32string> static T convertUtf8ToUtf32(std::string_view utf8) {
        return T(convertToUtf32(utf8));
    }
    static std::string convertUtf32ToUtf8(std::u32string_view utf32) {
        return convertToUtf8(utf32);
    }

    std::string toUtf8() const { return convertToUtf8(text_); }
    const std::u32string& toUtf32() const { return text_; }
    std::u32string& utf32() { return text_; }
    const char32_t* c_str() const { return text_.c_str(); }
    const char32_t* data() const { return text_.data(); }
    size_t length() const { return text_.size(); }
    size_t size() const { return text_.size(); }
    bool isEmpty() const { return text_.empty(); }
    bool empty() const { return text_.empty(); }
    char32_t operator[](size_t i) const { return text_[i]; }

    // Clamped to the text: a start past the end gives an empty string.
    String substring(size_t start, size_t count = npos) const;
    String trim() const;
    String toUpper() const; // ASCII letters only
    String toLower() const;
    bool contains(const String& other) const { return text_.find(other.text_) != npos; }

    String& operator+=(const String& other) {
        text_ += other.text_;
        return *this;
    }
    friend String operator+(String a, const String& b) { return a += b; }
    bool operator==(const String& other) const = default;

private:
    std::u32string text_;
};

} // namespace visage
