#pragma once

// A private extension for our offline tools: the card A strikes the plug-in counted. The gate
// output cannot show them where strikes come closer than its own length. Hosts never ask for
// this id.

#include <clap/clap.h>

#include <cstdint>

namespace trovane {

inline constexpr const char* kSpokeHitsExtension = "com.kelmoray.trovane.spoke-hits";

struct SpokeHitsExtension {
    // Samples in which a spoke struck card A since the plug-in was made. The thread that runs
    // process, or any thread while it does not.
    std::uint64_t (*count)(const clap_plugin* plugin);
};

} // namespace trovane
