// The limits trovane sets, handed to the wrapping layer, which knows nothing of trovane.

#include <clapwrapper/plugin_limits.h>

#include "params/host_limits.h"

namespace clapwrapper {

const PluginLimits kModulePluginLimits = {trovane::kMinSampleRate, trovane::kMinHostTempo,
                                          trovane::kMaxHostTempo};

} // namespace clapwrapper
