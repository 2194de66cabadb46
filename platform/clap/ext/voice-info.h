/*
 * Declares the voice-info extension: the host asks the plug-in to fill a clap_voice_info record,
 * and the plug-in calls changed so the host asks again.
 */
#pragma once

#include "../plugin.h"

CLAP_EXTERN_C_BEGIN

static const CLAP_CONSTEXPR char CLAP_EXT_VOICE_INFO[] = "clap.voice-info";

enum {
    // Bit for the flags field below; the field is 64 bits wide, so further bits fit beside this
    // one.
    CLAP_VOICE_INFO_SUPPORTS_OVERLAPPING_NOTES = 1 << 0,
};

typedef struct clap_voice_info {
    uint32_t voice_count;
    uint32_t voice_capacity;
    uint64_t flags; // CLAP_VOICE_INFO_* bits
} clap_voice_info_t;

// Main thread.
typedef struct clap_plugin_voice_info {
    bool(CLAP_ABI* get)(const clap_plugin_t* plugin, clap_voice_info_t* info);
} clap_plugin_voice_info_t;

typedef struct clap_host_voice_info {
    void(CLAP_ABI* changed)(const clap_host_t* host);
} clap_host_voice_info_t;

CLAP_EXTERN_C_END
