#pragma once

// What the plug-in takes from a host. The plug-in, the VST3 library (which hands these to its
// wrapping layer) and the renderer all read them here.

namespace trovane {

// The lowest rate activated, below any host's; there is no highest. The wheel's motion runs in
// sub-steps of at most 1/2000 s, so it stays stable at every rate from here up.
inline constexpr double kMinSampleRate = 1000;

// A host tempo counts only above the lowest and up to the highest (beats per minute); any other
// is no tempo. No host offers one near either end, and an absurd tempo would drive the lock's
// target to infinity.
inline constexpr double kMinHostTempo = 1; // itself excluded
inline constexpr double kMaxHostTempo = 10000;

} // namespace trovane
