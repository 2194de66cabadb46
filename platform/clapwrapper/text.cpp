/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, decoding to a char32_t and
 * encoding again. Malformed input and lone surrogates become U+FFFD. Every output buffer is
 * terminated, and the UTF-16 writer stops before a code point that would not fit with its
 * terminator.
 */
#include "clapwrapper/text.h"

#include <cstdint>

namespace clapwrapper {
namespace {

// Decodes one code point at text[i]; advances i. U+FFFD for a malformed sequence.
char32_t decodeUtf8(const unsigned char* text, std::size_t& i) noexcept {
    const unsigned char lead = text[i++];
    // The lead byte's top bits give the number of continuation bytes and the bits it contributes.
    // A stray continuation byte, or a lead of 0xF8 and up, is malformed.
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if ((text[i] & 0xC0) != 0x80) return 0xFFFD; // also stops at the terminator
        cp = (cp << 6) | (text[i++] & 0x3F);
    }
    // Values past U+10FFFF and surrogate halves are not code points.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

} // namespace

void utf8ToUtf16(const char* text, Steinberg::char16* out, std::size_t capacity) noexcept {
    if (out == nullptr || capacity == 0) return;
    std::size_t n = 0;
    if (text != nullptr) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        std::size_t i = 0;
        while (bytes[i] != 0) {
            const char32_t cp = decodeUtf8(bytes, i);
            // A code point above the BMP becomes a surrogate pair: U+1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00. A pair is written only if it and the terminator both fit, so it
            // is never split.
            if (cp >= 0x10000) {
                if (n + 2 >= capacity) break;
                out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                if (n + 1 >= capacity) break;
                out[n++] = static_cast<char16_t>(cp);
            }
        }
    }
    out[n] = 0;
}

std::string utf16ToUtf8(const Steinberg::char16* text, std::size_t capacity) {
    std::string out;
    if (text == nullptr) return out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        char32_t cp = text[i];
        // A high surrogate pairs only with a low one inside capacity; any other surrogate becomes
        // U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < capacity && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

void copyText(const char* text, char* out, std::size_t capacity) noexcept {
    if (out == nullptr || capacity == 0) return;
    std::size_t n = 0;
    if (text != nullptr)
        while (n + 1 < capacity && text[n] != 0) {
            out[n] = text[n];
            ++n;
        }
    out[n] = 0;
}

} // namespace clapwrapper
