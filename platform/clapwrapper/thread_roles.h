#pragma once

// Which CLAP thread a call runs as. A VST3 host may call setProcessing, process or even
// setActive from threads CLAP would not allow; the wrapper is the plug-in's host, and its
// thread-check (is_main_thread, is_audio_thread) answers by the role each of its calls plays.
// Outside such a call, the thread that initialized the instance is its main thread and every
// other thread an audio thread.

#include <thread>

namespace clapwrapper {

enum class ThreadRole { None, Main, Audio };

// Sets the role of this thread for its lifetime and restores the one before.
class RoleScope {
public:
    explicit RoleScope(ThreadRole role) noexcept;
    ~RoleScope();
    RoleScope(const RoleScope&) = delete;
    RoleScope& operator=(const RoleScope&) = delete;

private:
    ThreadRole _previous;
};

ThreadRole currentRole() noexcept;

} // namespace clapwrapper
