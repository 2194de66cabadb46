#pragma once

#include "version.h"

CLAP_EXTERN_C_BEGIN

// The one symbol a plug-in library exports, under the name "clap_entry". init and deinit
// may each be called more than once per process: count them and work only on the first
// init and the last deinit.
typedef struct clap_plugin_entry {
    clap_version_t clap_version;
    bool(CLAP_ABI* init)(const char* plugin_path);
    void(CLAP_ABI* deinit)(void);
    // Thread-safe; null for unknown ids; the result lives until deinit.
    const void*(CLAP_ABI* get_factory)(const char* factory_id);
} clap_plugin_entry_t;

CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;

CLAP_EXTERN_C_END
