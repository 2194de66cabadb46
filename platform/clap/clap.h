#pragma once

// The plug-in ABI (version 1.2.10) as far as trovane and its test host use it.

#include "entry.h"
#include "events.h"
#include "factory/plugin-factory.h"
#include "fixedpoint.h"
#include "host.h"
#include "id.h"
#include "plugin.h"
#include "process.h"
#include "stream.h"
#include "string-sizes.h"
#include "version.h"

#include "ext/audio-ports.h"
#include "ext/gui.h"
#include "ext/latency.h"
#include "ext/log.h"
#include "ext/note-ports.h"
#include "ext/params.h"
#include "ext/posix-fd-support.h"
#include "ext/render.h"
#include "ext/state.h"
#include "ext/tail.h"
#include "ext/thread-check.h"
#include "ext/timer-support.h"
#include "ext/voice-info.h"
