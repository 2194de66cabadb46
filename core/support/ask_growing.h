#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trovane {

// The first buffer askGrowing offers: MAX_PATH characters and the final zero.
inline constexpr std::uint32_t kFirstAskSize = 261;

// Asks a system call that writes a text into a buffer of `size` characters, in the way of
// GetTempPathW: it answers the text's length when the text and its final zero fit, the size
// it needs (the zero included) when they do not, and 0 on failure. A buffer too small is
// grown to the size asked for and the question asked again, since the answer may change
// between the calls; nullopt on failure. query(std::uint32_t size, wchar_t* buffer).
template <typename Query> std::optional<std::wstring> askGrowing(Query query) {
    std::wstring buffer(kFirstAskSize, L'\0');
    for (;;) {
        const std::uint32_t length =
            query(static_cast<std::uint32_t>(buffer.size()), buffer.data());
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        // An answer of exactly the size offered would fit no text; growing by one at least
        // keeps the question from repeating itself forever.
        buffer.assign(length > buffer.size() ? length : buffer.size() + 1, L'\0');
    }
}

} // namespace trovane
