/*
 * Implements the host proxy. init() asks the host once for each extension table and keeps the
 * pointers; every later call tests the stored table and the function pointers it needs before
 * calling through, so an absent or partial extension turns calls into no-ops that answer false or
 * 0. Calls the host expects on a particular thread first run ensureMainThread or
 * ensureNotAudioThread, which only log a plug-in-misbehaving message and let the call continue.
 * log() carries every report, falling back to the standard error stream when the host has no
 * usable log.
 */
#pragma once

#include <cstdio>
#include <cstring>

#include "host-proxy.hh"

namespace clap::helpers {

// Clears out first, so a host without get_extension leaves the extension absent rather than
// holding an old pointer; the host's untyped answer is cast to T, so each id must be paired with
// its own table type, as init() does.
template <MisbehaviourHandler h, CheckingLevel l>
template <typename T>
void HostProxy<h, l>::getExtension(const T*& out, const char* id) noexcept {
    out = nullptr;
    if (_host && _host->get_extension) out = static_cast<const T*>(_host->get_extension(_host, id));
}

// Until this runs every cached pointer is null and each canUse... answers false, so calls made
// earlier are silently dropped; running it again refetches all tables.
template <MisbehaviourHandler h, CheckingLevel l> void HostProxy<h, l>::init() noexcept {
    getExtension(_hostLog, CLAP_EXT_LOG);
    getExtension(_hostThreadCheck, CLAP_EXT_THREAD_CHECK);
    getExtension(_hostParams, CLAP_EXT_PARAMS);
    getExtension(_hostState, CLAP_EXT_STATE);
    getExtension(_hostGui, CLAP_EXT_GUI);
    getExtension(_hostTimerSupport, CLAP_EXT_TIMER_SUPPORT);
    getExtension(_hostPosixFdSupport, CLAP_EXT_POSIX_FD_SUPPORT);
    getExtension(_hostAudioPorts, CLAP_EXT_AUDIO_PORTS);
    getExtension(_hostNotePorts, CLAP_EXT_NOTE_PORTS);
    getExtension(_hostLatency, CLAP_EXT_LATENCY);
    getExtension(_hostTail, CLAP_EXT_TAIL);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::requestRestart() const noexcept {
    // These three requests check only the host and the function pointer; none of them makes a
    // thread check.
    if (_host && _host->request_restart) _host->request_restart(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::requestProcess() const noexcept {
    if (_host && _host->request_process) _host->request_process(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::requestCallback() const noexcept {
    if (_host && _host->request_callback) _host->request_callback(_host);
}

// ---- log

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseHostLog() const noexcept {
    return _hostLog && _hostLog->log;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::log(clap_log_severity severity, const char* msg) const noexcept {
    // A null message becomes an empty string so neither the host's log nor fprintf receives a null
    // pointer.
    if (!msg) msg = "";
    if (canUseHostLog()) {
        _hostLog->log(_host, severity, msg);
        return;
    }
    // Indexed by severity: severity 3 selects names[3] and prints "[error] text"; any severity
    // outside 0 to 6 prints as "unknown", which keeps the index inside the seven-entry table.
    static const char* const names[] = {
        "debug", "info", "warning", "error", "fatal", "host misbehaving", "plugin misbehaving"};
    const char* name = severity >= 0 && severity <= 6 ? names[severity] : "unknown";
    std::fprintf(stderr, "[%s] %s\n", name, msg);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::hostMisbehaving(const char* msg) const noexcept {
    log(CLAP_LOG_HOST_MISBEHAVING, msg);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::pluginMisbehaving(const char* msg) const noexcept {
    log(CLAP_LOG_PLUGIN_MISBEHAVING, msg);
}

// ---- thread check

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseThreadCheck() const noexcept {
    // Both functions must exist; with either one missing the proxy behaves as if the host had no
    // thread check at all.
    return _hostThreadCheck && _hostThreadCheck->is_main_thread &&
           _hostThreadCheck->is_audio_thread;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::isMainThread() const noexcept {
    // Answers true when nothing can be checked, so no caller reports a wrong thread it cannot
    // detect.
    return !canUseThreadCheck() || _hostThreadCheck->is_main_thread(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::isAudioThread() const noexcept {
    return !canUseThreadCheck() || _hostThreadCheck->is_audio_thread(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::ensureMainThread(const char* method) const noexcept {
    // At CheckingLevel::None the check returns before the host is asked anything.
    if constexpr (l == CheckingLevel::None) return;
    // For method "params.rescan" on a wrong thread the message reads "Plugin called
    // clap_host_params.rescan() from a thread other than the main thread"; snprintf cuts anything
    // beyond 255 characters.
    if (!canUseThreadCheck() || isMainThread()) return;
    char msg[256];
    std::snprintf(msg, sizeof msg,
                  "Plugin called clap_host_%s() from a thread other than the "
                  "main thread",
                  method);
    pluginMisbehaving(msg);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::ensureNotAudioThread(const char* method) const noexcept {
    if constexpr (l == CheckingLevel::None) return;
    // Asks the host directly: the guard has already proven the extension usable, and only a
    // positive audio-thread answer is reported.
    if (!canUseThreadCheck() || !_hostThreadCheck->is_audio_thread(_host)) return;
    char msg[256];
    std::snprintf(msg, sizeof msg, "Plugin called clap_host_%s() from the audio thread", method);
    pluginMisbehaving(msg);
}

// ---- params

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseParams() const noexcept {
    // Unlike the other queries, a table missing any of its three functions is reported as host
    // misbehaviour, and this happens on each query, so every params call to such a host logs
    // again.
    if (!_hostParams) return false;
    if (_hostParams->rescan && _hostParams->clear && _hostParams->request_flush) return true;
    hostMisbehaving("clap_host_params is partially implemented");
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::paramsRescan(clap_param_rescan_flags flags) const noexcept {
    // The availability test comes before the thread check, so a call that is dropped is never
    // reported.
    if (!canUseParams()) return;
    ensureMainThread("params.rescan");
    _hostParams->rescan(_host, flags);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::paramsClear(clap_id paramId, clap_param_clear_flags flags) const noexcept {
    if (!canUseParams()) return;
    ensureMainThread("params.clear");
    _hostParams->clear(_host, paramId, flags);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::paramsRequestFlush() const noexcept {
    if (!canUseParams()) return;
    // request_flush may be called from any thread except the audio thread, so only that case is
    // reported.
    ensureNotAudioThread("params.request_flush");
    _hostParams->request_flush(_host);
}

// ---- state

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseState() const noexcept {
    return _hostState && _hostState->mark_dirty;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::stateMarkDirty() const noexcept {
    if (!canUseState()) return;
    ensureMainThread("state.mark_dirty");
    _hostState->mark_dirty(_host);
}

// ---- gui

template <MisbehaviourHandler h, CheckingLevel l> bool HostProxy<h, l>::canUseGui() const noexcept {
    // Tests only the table; each GUI call below checks its own function pointer, so this can
    // answer true while a particular request still does nothing.
    return _hostGui != nullptr;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::guiResizeHintsChanged() const noexcept {
    if (_hostGui && _hostGui->resize_hints_changed) _hostGui->resize_hints_changed(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::guiRequestResize(uint32_t width, uint32_t height) const noexcept {
    // Here the thread check runs before the availability test, so a wrong-thread call is reported
    // even when the host cannot resize.
    ensureMainThread("gui.request_resize");
    if (!_hostGui || !_hostGui->request_resize) return false;
    return _hostGui->request_resize(_host, width, height);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::guiRequestShow() const noexcept {
    // Short-circuit evaluation calls the host only when table and function both exist; show, hide,
    // closed and the hints call make no thread check.
    return _hostGui && _hostGui->request_show && _hostGui->request_show(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::guiRequestHide() const noexcept {
    return _hostGui && _hostGui->request_hide && _hostGui->request_hide(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::guiClosed(bool wasDestroyed) const noexcept {
    if (_hostGui && _hostGui->closed) _hostGui->closed(_host, wasDestroyed);
}

// ---- timer support

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseTimerSupport() const noexcept {
    return _hostTimerSupport && _hostTimerSupport->register_timer &&
           _hostTimerSupport->unregister_timer;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::timerSupportRegister(uint32_t periodMs, clap_id* timerId) const noexcept {
    // A null timerId is refused before reaching the host, since the host writes the new timer's id
    // through it.
    if (!canUseTimerSupport() || !timerId) return false;
    ensureMainThread("timer_support.register_timer");
    return _hostTimerSupport->register_timer(_host, periodMs, timerId);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::timerSupportUnregister(clap_id timerId) const noexcept {
    if (!canUseTimerSupport()) return false;
    ensureMainThread("timer_support.unregister_timer");
    return _hostTimerSupport->unregister_timer(_host, timerId);
}

// ---- posix fd support

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUsePosixFdSupport() const noexcept {
    return _hostPosixFdSupport && _hostPosixFdSupport->register_fd &&
           _hostPosixFdSupport->modify_fd && _hostPosixFdSupport->unregister_fd;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::posixFdSupportRegister(int fd, clap_posix_fd_flags_t flags) const noexcept {
    if (!canUsePosixFdSupport()) return false;
    ensureMainThread("posix_fd_support.register_fd");
    return _hostPosixFdSupport->register_fd(_host, fd, flags);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::posixFdSupportModify(int fd, clap_posix_fd_flags_t flags) const noexcept {
    if (!canUsePosixFdSupport()) return false;
    ensureMainThread("posix_fd_support.modify_fd");
    return _hostPosixFdSupport->modify_fd(_host, fd, flags);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::posixFdSupportUnregister(int fd) const noexcept {
    if (!canUsePosixFdSupport()) return false;
    ensureMainThread("posix_fd_support.unregister_fd");
    return _hostPosixFdSupport->unregister_fd(_host, fd);
}

// ---- audio and note ports

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseAudioPorts() const noexcept {
    // Both functions are required, so audioPortsIsRescanFlagSupported answers false for every flag
    // when either is missing.
    return _hostAudioPorts && _hostAudioPorts->is_rescan_flag_supported && _hostAudioPorts->rescan;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::audioPortsIsRescanFlagSupported(uint32_t flag) const noexcept {
    return canUseAudioPorts() && _hostAudioPorts->is_rescan_flag_supported(_host, flag);
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::audioPortsRescan(uint32_t flags) const noexcept {
    if (!canUseAudioPorts()) return;
    ensureMainThread("audio_ports.rescan");
    _hostAudioPorts->rescan(_host, flags);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseNotePorts() const noexcept {
    return _hostNotePorts && _hostNotePorts->supported_dialects && _hostNotePorts->rescan;
}

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t HostProxy<h, l>::notePortsSupportedDialects() const noexcept {
    // Without the extension the answer is 0, meaning no dialect bit is set.
    return canUseNotePorts() ? _hostNotePorts->supported_dialects(_host) : 0;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::notePortsRescan(uint32_t flags) const noexcept {
    if (!canUseNotePorts()) return;
    ensureMainThread("note_ports.rescan");
    _hostNotePorts->rescan(_host, flags);
}

// ---- latency and tail

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseLatency() const noexcept {
    return _hostLatency && _hostLatency->changed;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::latencyChanged() const noexcept {
    // No thread or timing check: keeping latency.h's rule of calling this only inside activate is
    // left to the caller.
    if (canUseLatency()) _hostLatency->changed(_host);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool HostProxy<h, l>::canUseTail() const noexcept {
    return _hostTail && _hostTail->changed;
}

template <MisbehaviourHandler h, CheckingLevel l>
void HostProxy<h, l>::tailChanged() const noexcept {
    // tail.h places changed on the audio thread; this proxy does not check that.
    if (canUseTail()) _hostTail->changed(_host);
}

} // namespace clap::helpers
