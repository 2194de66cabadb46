#pragma once

// Text conversions between CLAP's UTF-8 and VST3's fixed UTF-16 and 8-bit buffers.

#include <cstddef>
#include <string>

#include <vst3/base.h>

namespace clapwrapper {

// Copies UTF-8 into a UTF-16 buffer of capacity units, always terminated; a malformed byte
// becomes U+FFFD. Null text gives an empty string.
void utf8ToUtf16(const char* text, Steinberg::char16* out, std::size_t capacity) noexcept;
// Reads a terminated UTF-16 text of at most capacity units.
std::string utf16ToUtf8(const Steinberg::char16* text, std::size_t capacity = 4096);
// Copies 8-bit text, truncated and terminated.
void copyText(const char* text, char* out, std::size_t capacity) noexcept;

} // namespace clapwrapper
