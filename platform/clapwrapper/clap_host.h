#pragma once

#include <clap/clap.h>

namespace clapwrapper {

// Fills the host record's functions; host_data must point at the Component.
void fillHostRecord(clap_host& host);

} // namespace clapwrapper
