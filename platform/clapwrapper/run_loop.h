#pragma once

// The plug-in's timers and file descriptors, and the wrapper's own idle tick, registered with
// the host's run loop while the host offers one (on Linux, through the editor view's frame; on
// Windows the wrapper's own timer loop from initialize to terminate).
// The plug-in may register before a run loop is known: registrations are kept and handed over
// when one arrives, and taken back when it goes. Main thread only.

#include <cstdint>
#include <vector>

#include <clap/clap.h>
#include <vst3/view.h>

#include "clapwrapper/com.h"

namespace clapwrapper {

class Component;

class RunLoopServices {
public:
    static constexpr uint32_t kIdlePeriodMs = 30;

    explicit RunLoopServices(Component& owner) : _owner(owner) {}
    ~RunLoopServices();
    RunLoopServices(const RunLoopServices&) = delete;
    RunLoopServices& operator=(const RunLoopServices&) = delete;

    // Null detaches from the current loop.
    void attach(Linux::IRunLoop* loop);
    bool attached() const { return static_cast<bool>(_loop); }

    bool addTimer(uint32_t periodMs, clap_id* id);
    bool removeTimer(clap_id id);
    bool addFd(int fd, clap_posix_fd_flags_t flags);
    bool modifyFd(int fd, clap_posix_fd_flags_t flags);
    bool removeFd(int fd);
    // Forgets every registration (the plug-in is gone).
    void clear();

private:
    class Handler;
    struct Timer {
        clap_id id;
        uint32_t periodMs;
        Handler* handler;
    };
    struct Fd {
        int fd;
        clap_posix_fd_flags_t flags;
        Handler* handler;
    };

    void registerAll();
    void unregisterAll();

    Component& _owner;
    Ref<Linux::IRunLoop> _loop;
    Handler* _idle = nullptr;
    std::vector<Timer> _timers;
    std::vector<Fd> _fds;
    clap_id _nextTimerId = 1;
};

} // namespace clapwrapper
