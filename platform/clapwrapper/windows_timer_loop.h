#pragma once

// Windows hosts offer no run loop: this one serves the plug-in's timers and the wrapper's idle
// tick from a message-only window of the wrapper's own, on the thread that made it (the host's
// main thread, whose message loop dispatches the timers). File descriptors are not a Windows
// notion and are refused.

#include <vst3/view.h>

namespace clapwrapper {

// A new loop with one reference for the caller, or null when no window could be made.
Steinberg::Linux::IRunLoop* createWindowsTimerLoop();

} // namespace clapwrapper
