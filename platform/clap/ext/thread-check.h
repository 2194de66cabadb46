/*
 * Declares the host extension a plug-in queries to learn whether the calling thread is the host's
 * main thread or its audio thread.
 */
#pragma once

#include "../plugin.h"

CLAP_EXTERN_C_BEGIN

static const CLAP_CONSTEXPR char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

// Thread-safe.
typedef struct clap_host_thread_check {
    bool(CLAP_ABI* is_main_thread)(const clap_host_t* host);
    bool(CLAP_ABI* is_audio_thread)(const clap_host_t* host);
} clap_host_thread_check_t;

CLAP_EXTERN_C_END
