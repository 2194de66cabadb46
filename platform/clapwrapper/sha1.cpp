/*
 * Computes a SHA-1 digest in one call. The input is copied and padded to whole 64-byte blocks, and
 * each block is mixed into five 32-bit state words, which are then written out big-endian as 20
 * bytes.
 */
#include "clapwrapper/sha1.h"

#include <vector>

namespace clapwrapper {
namespace {

// Rotates left by n bits; the callers here pass 1, 5 or 30.
std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

} // namespace

std::array<std::uint8_t, 20> sha1(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> msg(data, data + size);
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    // Padding is a 0x80 byte, then zeros until 8 bytes short of a block, then the bit length
    // big-endian. So 3 bytes become one 64-byte block, and 56 bytes become two.
    msg.push_back(0x80);
    while (msg.size() % 64 != 56) msg.push_back(0);
    for (int i = 7; i >= 0; --i) msg.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));

    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (std::size_t chunk = 0; chunk < msg.size(); chunk += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t{msg[chunk + 4 * i]} << 24) |
                   (std::uint32_t{msg[chunk + 4 * i + 1]} << 16) |
                   (std::uint32_t{msg[chunk + 4 * i + 2]} << 8) | msg[chunk + 4 * i + 3];
        // Expands the block's 16 message words into 80.
        for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<std::uint8_t, 20> out{};
    // Byte i is byte i % 4 of state word i / 4, most significant first.
    for (int i = 0; i < 20; ++i) out[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

} // namespace clapwrapper
