/*
 * Declares the status codes a process call returns and the record each call receives. That record
 * carries the block's frame count, an optional transport, arrays of audio input and output buffers
 * with their counts, and the input and output event queues.
 */
#pragma once

#include "audio-buffer.h"
#include "events.h"

CLAP_EXTERN_C_BEGIN

enum {
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};
typedef int32_t clap_process_status;

typedef struct clap_process {
    int64_t steady_time; // -1 when unknown
    uint32_t frames_count;
    const clap_event_transport_t* transport; // may be null

    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;

    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
} clap_process_t;

CLAP_EXTERN_C_END
