/*
 * Computes the SHA-1 digest through Windows CNG: open the SHA-1 provider, create a hash object,
 * feed the bytes, finish into the array, then destroy the hash and close the provider. If the
 * provider cannot be opened, or the hash cannot be created, the digest comes back all zero.
 */
#include "sha1.h"

#include <windows.h>

#include <bcrypt.h>

namespace trovane {

std::array<std::uint8_t, 20> sha1(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, 20> digest{};
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, 0) != 0)
        return digest;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0) {
        BCryptHashData(hash, const_cast<PUCHAR>(data), static_cast<ULONG>(size), 0);
        BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
        BCryptDestroyHash(hash);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return digest;
}

} // namespace trovane
