#pragma once

#include <stdint.h>

#include "macros.h"

CLAP_EXTERN_C_BEGIN

// Beat and second positions in 32.31 fixed point.
static const CLAP_CONSTEXPR int64_t CLAP_BEATTIME_FACTOR = 1LL << 31;
static const CLAP_CONSTEXPR int64_t CLAP_SECTIME_FACTOR = 1LL << 31;

typedef int64_t clap_beattime;
typedef int64_t clap_sectime;

CLAP_EXTERN_C_END
