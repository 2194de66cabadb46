/*
 * Implements the host frame and the Linux run loop that a test drives by hand. Plug-ins register
 * timers and descriptor handlers, and the frame holds each one with an added reference until it is
 * unregistered or the frame is destroyed. fireTimers and pumpFds call the handlers on request, and
 * run alternates between the two for a given time.
 */
#include "vst3_host/plug_frame.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace trovane::vst3host {

// Drops the references taken at registration for any handlers never unregistered.
PlugFrame::~PlugFrame() {
    for (Timer& t : _timers) t.handler->release();
    for (Fd& f : _fds) f.handler->release();
}

tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    if (view == nullptr || newSize == nullptr) return kInvalidArgument;
    // The request is recorded before the refusal check, so refused requests appear in
    // resizeRequests too.
    resizeRequests.push_back(*newSize);
    if (refuseResize) return kResultFalse;
    return view->onSize(newSize);
}

tresult PlugFrame::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) {
    if (handler == nullptr || fd < 0) return kInvalidArgument;
    // Duplicate registrations add separate entries, and unregistering removes only the first
    // match.
    handler->addRef();
    _fds.push_back({handler, fd});
    ++fdRegistrations;
    return kResultOk;
}

tresult PlugFrame::unregisterEventHandler(Linux::IEventHandler* handler) {
    auto it =
        std::find_if(_fds.begin(), _fds.end(), [&](const Fd& f) { return f.handler == handler; });
    if (it == _fds.end()) return kInvalidArgument;
    it->handler->release();
    _fds.erase(it);
    return kResultOk;
}

tresult PlugFrame::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) {
    if (handler == nullptr) return kInvalidArgument;
    handler->addRef();
    _timers.push_back({handler, ms});
    ++timerRegistrations;
    return kResultOk;
}

tresult PlugFrame::unregisterTimer(Linux::ITimerHandler* handler) {
    auto it = std::find_if(_timers.begin(), _timers.end(),
                           [&](const Timer& t) { return t.handler == handler; });
    if (it == _timers.end()) return kInvalidArgument;
    it->handler->release();
    _timers.erase(it);
    return kResultOk;
}

int PlugFrame::fireTimers() {
    // A handler may unregister itself or others while it runs: fire a snapshot, each only
    // while still registered.
    std::vector<Linux::ITimerHandler*> snapshot;
    for (Timer& t : _timers) snapshot.push_back(t.handler);
    int fired = 0;
    for (Linux::ITimerHandler* h : snapshot) {
        const bool still = std::any_of(_timers.begin(), _timers.end(),
                                       [&](const Timer& t) { return t.handler == h; });
        if (!still) continue;
        // The extra reference keeps the handler alive if onTimer unregisters it, since
        // unregistering releases the frame's own reference.
        h->addRef();
        h->onTimer();
        h->release();
        ++fired;
    }
    return fired;
}

int PlugFrame::pumpFds(int timeoutMs) {
#if defined(_WIN32)
    (void)timeoutMs;
    return 0;
#else
    // With nothing to poll, sleeping for the timeout keeps run from looping without any wait.
    if (_fds.empty()) {
        if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return 0;
    }
    std::vector<pollfd> polls;
    for (const Fd& f : _fds) polls.push_back({f.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), timeoutMs) <= 0) return 0;
    // Ready entries are copied out before any handler runs, because a handler may unregister and
    // shift _fds. Any nonzero revents counts as ready, including hang-up or error.
    std::vector<Fd> ready;
    for (std::size_t i = 0; i < polls.size(); ++i)
        if (polls[i].revents != 0) ready.push_back(_fds[i]);
    int called = 0;
    for (const Fd& f : ready) {
        const bool still = std::any_of(_fds.begin(), _fds.end(),
                                       [&](const Fd& g) { return g.handler == f.handler; });
        if (!still) continue;
        f.handler->addRef();
        f.handler->onFDIsSet(f.fd);
        f.handler->release();
        ++called;
    }
    return called;
#endif
}

// Each pass waits up to 16 ms for descriptors, then fires every timer once, whatever interval it
// registered. With no descriptors, a 100 ms run starts passes at 0, 16, ... 96 ms, so each timer
// fires seven times.
void PlugFrame::run(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        pumpFds(16);
        fireTimers();
    }
}

} // namespace trovane::vst3host
