#pragma once

// Feature words of clap_plugin_descriptor.features that trovane uses.

#include "macros.h"

CLAP_EXTERN_C_BEGIN

static const CLAP_CONSTEXPR char CLAP_PLUGIN_FEATURE_INSTRUMENT[] = "instrument";
static const CLAP_CONSTEXPR char CLAP_PLUGIN_FEATURE_AUDIO_EFFECT[] = "audio-effect";

CLAP_EXTERN_C_END
