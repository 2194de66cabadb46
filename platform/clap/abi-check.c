/* The declarations must stay usable from C as well. */
#include <clap/clap.h>

_Static_assert(sizeof(clap_plugin_t) == 96, "clap_plugin from C");
_Static_assert(sizeof(clap_window_t) == 16, "clap_window from C");
_Static_assert(sizeof(clap_event_transport_t) == 104, "clap_event_transport from C");
