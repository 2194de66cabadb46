/*
 * Defines clap_id as a 32-bit unsigned id and reserves UINT32_MAX as the invalid value.
 */
#pragma once

#include <stdint.h>

#include "macros.h"

CLAP_EXTERN_C_BEGIN

typedef uint32_t clap_id;

static const CLAP_CONSTEXPR clap_id CLAP_INVALID_ID = UINT32_MAX;

CLAP_EXTERN_C_END
