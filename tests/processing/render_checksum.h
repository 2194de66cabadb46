#pragma once

// One checksum of the render's exact output bits, and the value every build of the library must
// give for the shared score: the Linux and the Windows build alike. Their maths is our own code
// of IEEE double operations, so there is nothing left for a platform to round differently.

#include "render/render.h"

#include <cstddef>
#include <cstdint>

namespace trovane::render {

inline constexpr std::uint64_t kSharedRenderChecksum = 0x17f9feae66e64aceull;

// FNV-1a over the bits of every output sample and of every note.
inline std::uint64_t renderChecksum(const Rendered& rendered) {
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    add(rendered.striker.data(), rendered.striker.size() * sizeof(float));
    add(rendered.cv.data(), rendered.cv.size() * sizeof(float));
    for (const auto& n : rendered.notes) {
        add(&n.sample, sizeof n.sample);
        add(&n.key, sizeof n.key);
        add(&n.velocity, sizeof n.velocity);
    }
    return h;
}

} // namespace trovane::render
