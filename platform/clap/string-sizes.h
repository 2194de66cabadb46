/*
 * Fixed buffer sizes for name and path strings.
 */
#pragma once

#include "macros.h"

CLAP_EXTERN_C_BEGIN

enum {
    CLAP_NAME_SIZE = 256,
    CLAP_PATH_SIZE = 1024,
};

CLAP_EXTERN_C_END
