#pragma once

// SHA-1, only for name-based class ids (no security depends on it).

#include <array>
#include <cstddef>
#include <cstdint>

namespace clapwrapper {

std::array<std::uint8_t, 20> sha1(const std::uint8_t* data, std::size_t size);

} // namespace clapwrapper
