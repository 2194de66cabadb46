/* The as-VST3 records must stay usable from C as well. */
#include <clapwrapper/vst3.h>

_Static_assert(sizeof(clap_plugin_factory_as_vst3_t) == 40, "as-VST3 factory from C");
