#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace trovane {

// SHA-1 of a byte string, from the platform's own cryptography library (OpenSSL on Linux,
// CNG on Windows), for the tests that recompute name-based ids.
std::array<std::uint8_t, 20> sha1(const std::uint8_t* data, std::size_t size);

} // namespace trovane
