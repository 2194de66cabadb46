#pragma once

#include <string>
#include <string_view>

namespace visage {

// Windows speaks UTF-16; the kit's text is UTF-8 (read as the kit's String reads it). Unpaired
// surrogates become U+FFFD, so nothing the system hands over can cut a string short.
std::string utf16ToUtf8(std::u16string_view utf16);
std::u16string utf8ToUtf16(std::string_view utf8);

// Joins the UTF-16 code units of character messages, which arrive one at a time: a high
// surrogate waits for the low one that follows it.
class Utf16Joiner {
public:
    // The UTF-8 of the character completed by this unit; empty while a pair is half read.
    std::string add(char16_t unit);
    void reset() { pending_high_ = 0; }

private:
    char16_t pending_high_ = 0;
};

} // namespace visage
