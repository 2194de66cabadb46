/*
 * Converts between UTF-8 and the UTF-32 text that String holds, and gives String its text
 * operations. Substring, trimming and ASCII case changes each build a new String from a changed
 * copy of text_, so the original is never touched.
 */
#include "visage/graphics/text_string.h"

namespace visage {

std::u32string String::convertToUtf32(std::string_view utf8) {
    std::u32string out;
    // One code point per byte is always enough, since each pass consumes at least one byte and
    // pushes at most one code point.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Bytes 0x80 to 0xBF are continuation bytes; reaching one here means it has no lead byte
        // before it.
        if (b < 0xc0) {
            out.push_back(U'*');
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        // The lead byte gives the count of continuation bytes and keeps its payload bits: 0xC3
        // gives extra 1 and cp 0x03, and with 0xA9 next, cp becomes (0x03 << 6) | 0x29 = 0xE9.
        if (b < 0xe0) {
            extra = 1;
            cp = b & 0x1f;
        } else if (b < 0xf0) {
            extra = 2;
            cp = b & 0x0f;
        } else if (b < 0xf8) {
            extra = 3;
            cp = b & 0x07;
        } else {
            break;
        }
        // The last continuation byte sits at i + extra, so that index must be below n.
        if (i + extra >= n) break;
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string String::convertToUtf8(std::u32string_view utf32) {
    std::string out;
    // The reservation covers only the all-ASCII case; longer encodings grow the string as needed.
    out.reserve(utf32.size());
    for (char32_t c : utf32) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // Two bytes carry 11 bits: 0xE9 becomes 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else if (c < 0x110000) {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            break;
        }
    }
    return out;
}

String String::substring(size_t start, size_t count) const {
    // This check is needed because substr throws when start exceeds the size; a count running past
    // the end is clamped by substr itself.
    if (start >= text_.size()) return {};
    return String(text_.substr(start, count));
}

String String::trim() const {
    auto space = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; };
    // b and e close in from both ends; an all-space string ends with b == e and gives an empty
    // String.
    size_t b = 0, e = text_.size();
    while (b < e && space(text_[b])) ++b;
    while (e > b && space(text_[e - 1])) --e;
    return String(text_.substr(b, e - b));
}

String String::toUpper() const {
    std::u32string out = text_;
    for (char32_t& c : out)
        if (c >= U'a' && c <= U'z') c -= 32;
    return String(std::move(out));
}

String String::toLower() const {
    std::u32string out = text_;
    for (char32_t& c : out)
        if (c >= U'A' && c <= U'Z') c += 32;
    return String(std::move(out));
}

} // namespace visage
