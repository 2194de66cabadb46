// The clap_host record and extensions the plug-in calls. The wrapper serves them from the VST3
// host's services: IComponentHandler for edits, restartComponent and setDirty, the view's
// IPlugFrame::resizeView for gui.request_resize, Linux::IRunLoop for timers and descriptors.

#include "clapwrapper/clap_host.h"

#include "clapwrapper/component.h"

#include <cstdio>
#include <cstring>

namespace clapwrapper {
namespace {

// Maps a host record back to its Component; the callbacks that use it test the result for null
// before calling into it.
Component* self(const clap_host* host) {
    return Component::from(host);
}

void CLAP_ABI hostLog(const clap_host*, clap_log_severity severity, const char* msg) {
    // Drops null messages and every severity at or below info, so only warnings and worse reach
    // stderr.
    if (severity <= CLAP_LOG_INFO || msg == nullptr) return;
    static constexpr const char* kNames[] = {
        "debug", "info", "warning", "error", "fatal", "host misbehaving", "plugin misbehaving"};
    // The seven names cover severities 0 to 6; anything else prints with the tag "log", e.g.
    // severity 9 gives "[log] msg".
    const char* name = severity >= 0 && severity <= 6 ? kNames[severity] : "log";
    std::fprintf(stderr, "[%s] %s\n", name, msg);
}

// Both checks report false when no Component is attached to the host record.
bool CLAP_ABI isMainThread(const clap_host* host) {
    return self(host) != nullptr && self(host)->isMainThread();
}
bool CLAP_ABI isAudioThread(const clap_host* host) {
    return self(host) != nullptr && self(host)->isAudioThread();
}

void CLAP_ABI paramsRescan(const clap_host* host, clap_param_rescan_flags flags) {
    if (auto* c = self(host)) c->hostRescanParams(flags);
}
// Clear requests are accepted and ignored; the rescan and flush requests are forwarded to the
// Component.
void CLAP_ABI paramsClear(const clap_host*, clap_id, clap_param_clear_flags) {}
void CLAP_ABI paramsRequestFlush(const clap_host* host) {
    if (auto* c = self(host)) c->hostRequestFlush();
}

void CLAP_ABI guiResizeHintsChanged(const clap_host*) {}
bool CLAP_ABI guiRequestResize(const clap_host* host, uint32_t width, uint32_t height) {
    auto* c = self(host);
    return c != nullptr && c->hostRequestResize(width, height);
}
// Show and hide requests return false, so the plug-in is told the request was not carried out.
bool CLAP_ABI guiRequestShow(const clap_host*) {
    return false;
}
bool CLAP_ABI guiRequestHide(const clap_host*) {
    return false;
}
void CLAP_ABI guiClosed(const clap_host*, bool) {}

// Timers may only be registered from the main thread; called elsewhere, or with no Component, it
// returns false before the run loop is touched and *id is left unchanged.
bool CLAP_ABI registerTimer(const clap_host* host, uint32_t periodMs, clap_id* id) {
    auto* c = self(host);
    if (c == nullptr || !c->isMainThread()) return false;
    return c->runLoop().addTimer(periodMs, id);
}
bool CLAP_ABI unregisterTimer(const clap_host* host, clap_id id) {
    auto* c = self(host);
    if (c == nullptr || !c->isMainThread()) return false;
    return c->runLoop().removeTimer(id);
}

// File descriptors follow the same main-thread rule as timers, and the Component's run loop does
// the work.
bool CLAP_ABI registerFd(const clap_host* host, int fd, clap_posix_fd_flags_t flags) {
    auto* c = self(host);
    if (c == nullptr || !c->isMainThread()) return false;
    return c->runLoop().addFd(fd, flags);
}
bool CLAP_ABI modifyFd(const clap_host* host, int fd, clap_posix_fd_flags_t flags) {
    auto* c = self(host);
    if (c == nullptr || !c->isMainThread()) return false;
    return c->runLoop().modifyFd(fd, flags);
}
bool CLAP_ABI unregisterFd(const clap_host* host, int fd) {
    auto* c = self(host);
    if (c == nullptr || !c->isMainThread()) return false;
    return c->runLoop().removeFd(fd);
}

void CLAP_ABI stateMarkDirty(const clap_host* host) {
    if (auto* c = self(host)) c->hostMarkDirty();
}

void CLAP_ABI latencyChanged(const clap_host* host) {
    if (auto* c = self(host)) c->hostLatencyChanged();
}

// One static table per extension; getExtension hands out their addresses, which stay valid for the
// life of the program.
const clap_host_log kLog = {hostLog};
const clap_host_thread_check kThreadCheck = {isMainThread, isAudioThread};
const clap_host_params kParams = {paramsRescan, paramsClear, paramsRequestFlush};
const clap_host_gui kGui = {guiResizeHintsChanged, guiRequestResize, guiRequestShow, guiRequestHide,
                            guiClosed};
const clap_host_timer_support kTimerSupport = {registerTimer, unregisterTimer};
const clap_host_posix_fd_support kPosixFdSupport = {registerFd, modifyFd, unregisterFd};
const clap_host_state kState = {stateMarkDirty};
const clap_host_latency kLatency = {latencyChanged};
const clap_host_tail kTail = {latencyChanged};

// A linear strcmp search over the table, returning null for a null id or an unknown id. The
// posix-fd entry exists only outside Windows, so on Windows that request also gets null.
const void* CLAP_ABI getExtension(const clap_host*, const char* id) {
    if (id == nullptr) return nullptr;
    struct Entry {
        const char* id;
        const void* table;
    };
    static const Entry kEntries[] = {
        {CLAP_EXT_LOG, &kLog},
        {CLAP_EXT_THREAD_CHECK, &kThreadCheck},
        {CLAP_EXT_PARAMS, &kParams},
        {CLAP_EXT_GUI, &kGui},
        {CLAP_EXT_TIMER_SUPPORT, &kTimerSupport},
#if !defined(_WIN32)
        {CLAP_EXT_POSIX_FD_SUPPORT, &kPosixFdSupport},
#endif
        {CLAP_EXT_STATE, &kState},
        {CLAP_EXT_LATENCY, &kLatency},
        {CLAP_EXT_TAIL, &kTail},
    };
    for (const Entry& e : kEntries)
        if (std::strcmp(id, e.id) == 0) return e.table;
    return nullptr;
}

void CLAP_ABI requestRestart(const clap_host* host) {
    if (auto* c = self(host)) c->hostRequestRestart();
}
// Process requests are ignored.
void CLAP_ABI requestProcess(const clap_host*) {}
void CLAP_ABI requestCallback(const clap_host* host) {
    if (auto* c = self(host)) c->hostRequestCallback();
}

} // namespace

// Sets only the four function pointers; the caller sets clap_version, host_data and the name
// strings.
void fillHostRecord(clap_host& host) {
    host.get_extension = getExtension;
    host.request_restart = requestRestart;
    host.request_process = requestProcess;
    host.request_callback = requestCallback;
}

} // namespace clapwrapper
