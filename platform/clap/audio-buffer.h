#pragma once

#include <stdint.h>

#include "macros.h"

CLAP_EXTERN_C_BEGIN

typedef struct clap_audio_buffer {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask; // bit i set: channel i holds one value throughout the block
} clap_audio_buffer_t;

CLAP_EXTERN_C_END
