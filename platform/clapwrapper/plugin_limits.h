#pragma once

// What the wrapped CLAP plug-in takes from a host, which CLAP gives it no way to say. The
// library that links this layer states them; the layer holds a host to them.

namespace clapwrapper {

struct PluginLimits {
    // A set-up below this rate is refused, so that an activation never fails after a set-up
    // the layer accepted.
    double minSampleRate;
    // A host tempo at or below the lowest, or above the highest (beats per minute), reaches the
    // plug-in as no tempo.
    double minTempo;
    double maxTempo;
};

// Defined by the library that links clapwrapper_module, for the plug-in its clap_entry offers.
extern const PluginLimits kModulePluginLimits;

} // namespace clapwrapper
