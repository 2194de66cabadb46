/*
 * Declares the CLAP version this code builds against, as three constants gathered into
 * CLAP_VERSION. The macros compare that built-in version with a given major, minor and revision at
 * compile time. clap_version_is_compatible tests a version that arrives at run time, such as a
 * descriptor's.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "macros.h"

CLAP_EXTERN_C_BEGIN

typedef struct clap_version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
} clap_version_t;

#define CLAP_VERSION_MAJOR 1
#define CLAP_VERSION_MINOR 2
#define CLAP_VERSION_REVISION 10

#define CLAP_VERSION_INIT                                                                          \
    { (uint32_t) CLAP_VERSION_MAJOR, (uint32_t)CLAP_VERSION_MINOR, (uint32_t)CLAP_VERSION_REVISION }

// True when the built-in version is lower than the one given. With 1.2.10 built in,
// CLAP_VERSION_LT(1, 3, 0) is true because the majors match and 2 < 3, while CLAP_VERSION_LT(1, 2,
// 10) is false.
#define CLAP_VERSION_LT(maj, min, rev)                                                             \
    ((CLAP_VERSION_MAJOR < (maj)) ||                                                               \
     ((maj) == CLAP_VERSION_MAJOR && CLAP_VERSION_MINOR < (min)) ||                                \
     ((maj) == CLAP_VERSION_MAJOR && (min) == CLAP_VERSION_MINOR &&                                \
      CLAP_VERSION_REVISION < (rev)))
#define CLAP_VERSION_EQ(maj, min, rev)                                                             \
    (((maj) == CLAP_VERSION_MAJOR) && ((min) == CLAP_VERSION_MINOR) &&                             \
     ((rev) == CLAP_VERSION_REVISION))
#define CLAP_VERSION_GE(maj, min, rev) (!CLAP_VERSION_LT(maj, min, rev))

static const CLAP_CONSTEXPR clap_version_t CLAP_VERSION = CLAP_VERSION_INIT;

// Every 1.x release is binary compatible with every other; 0.x were drafts.
static inline CLAP_CONSTEXPR bool clap_version_is_compatible(const clap_version_t v) {
    // Only the major number is checked, so {0, 9, 0} is rejected and both {1, 0, 0} and {2, 0, 0}
    // pass.
    return v.major >= 1;
}

CLAP_EXTERN_C_END
