/*
 * Converts between UTF-16 and UTF-8 by way of UTF-32 code points, letting the kit's String handle
 * the UTF-8 side, and joins surrogate pairs that arrive in separate character messages.
 */
#include "visage/win32/win32_text.h"

#include "visage/graphics/text_string.h"

namespace visage {

namespace {

constexpr char32_t kReplacement = 0xfffd;

bool isHighSurrogate(char32_t c) {
    return c >= 0xd800 && c <= 0xdbff;
}
bool isLowSurrogate(char32_t c) {
    return c >= 0xdc00 && c <= 0xdfff;
}

std::string utf8Of(char32_t c) {
    return String::convertToUtf8(std::u32string_view(&c, 1));
}

} // namespace

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::u32string code_points;
    code_points.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char32_t c = utf16[i];
        if (isHighSurrogate(c) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code_points += 0x10000 + ((c - 0xd800) << 10) + (utf16[i + 1] - 0xdc00);
            ++i;
        } else {
            code_points += isHighSurrogate(c) || isLowSurrogate(c) ? kReplacement : c;
        }
    }
    return String::convertToUtf8(code_points);
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t c : String::convertToUtf32(utf8)) {
        // Values beyond Unicode or in the surrogate range have no UTF-16 form and are replaced
        // first.
        if (c >= 0x110000 || isHighSurrogate(c) || isLowSurrogate(c)) c = kReplacement;
        if (c >= 0x10000) {
            // Example: 0x1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low
            // ten bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xd800 + (c >> 10));
            out += static_cast<char16_t>(0xdc00 + (c & 0x3ff));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16Joiner::add(char16_t unit) {
    const char16_t high = pending_high_;
    // The waiting high surrogate is taken and cleared up front, so each path leaves nothing
    // pending unless it stores a new one.
    pending_high_ = 0;
    if (isHighSurrogate(unit)) {
        pending_high_ = unit;
        // A high surrogate after another: the first one never got its partner.
        return high ? utf8Of(kReplacement) : std::string();
    }
    if (isLowSurrogate(unit)) {
        if (!high) return utf8Of(kReplacement);
        return utf8Of(0x10000 + ((char32_t(high) - 0xd800) << 10) + (char32_t(unit) - 0xdc00));
    }
    // A plain unit after a waiting high surrogate yields a replacement for the orphan, then the
    // unit itself.
    std::string text = high ? utf8Of(kReplacement) : std::string();
    return text + utf8Of(unit);
}

} // namespace visage
