#pragma once

// The host's frame around an editor view, which is also its run loop on Linux: it keeps the
// timers and file descriptors the plug-in registers and runs them when the test asks.

#include <vector>

#include <vst3/view.h>

#include "vst3_host/host_object.h"

namespace trovane::vst3host {

class PlugFrame final : public HostObject<IPlugFrame, Linux::IRunLoop> {
public:
    // IPlugFrame: records the request; kResultFalse when refuseResize, else calls the view's
    // onSize as a host does after resizing its window.
    tresult resizeView(IPlugView* view, ViewRect* newSize) override;
    // Linux::IRunLoop
    tresult registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override;
    tresult unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override;
    tresult unregisterTimer(Linux::ITimerHandler* handler) override;

    bool refuseResize = false;
    std::vector<ViewRect> resizeRequests;
    int timerRegistrations = 0;
    int fdRegistrations = 0;

    std::size_t timerCount() const { return _timers.size(); }
    std::size_t fdCount() const { return _fds.size(); }
    // Fires every timer once; returns how many fired.
    int fireTimers();
    // Calls the handlers of descriptors with input waiting (up to timeoutMs); returns how many.
    int pumpFds(int timeoutMs);
    // Timers and descriptors for about ms milliseconds, as a UI thread would.
    void run(int ms);

    ~PlugFrame() override;

private:
    struct Timer {
        Linux::ITimerHandler* handler;
        Linux::TimerInterval ms;
    };
    struct Fd {
        Linux::IEventHandler* handler;
        int fd;
    };
    std::vector<Timer> _timers;
    std::vector<Fd> _fds;
};

} // namespace trovane::vst3host
