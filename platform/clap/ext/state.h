/*
 * Declares the state extension: the host has the plug-in save to or load from a stream, and the
 * plug-in calls mark_dirty to tell the host its state changed.
 */
#pragma once

#include "../plugin.h"
#include "../stream.h"

CLAP_EXTERN_C_BEGIN

static const CLAP_CONSTEXPR char CLAP_EXT_STATE[] = "clap.state";

// Main thread.
typedef struct clap_plugin_state {
    bool(CLAP_ABI* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool(CLAP_ABI* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state {
    void(CLAP_ABI* mark_dirty)(const clap_host_t* host);
} clap_host_state_t;

CLAP_EXTERN_C_END
