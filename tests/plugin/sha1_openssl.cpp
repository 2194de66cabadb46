/*
 * Computes the SHA-1 digest with OpenSSL's one-shot SHA1 call into a zeroed array.
 */
#include "sha1.h"

#include <openssl/sha.h>

namespace trovane {

std::array<std::uint8_t, 20> sha1(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 20> digest{};
    SHA1(data, size, digest.data());
    return digest;
}

} // namespace trovane
