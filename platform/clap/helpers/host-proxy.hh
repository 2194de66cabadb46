#pragma once

#include <string>

#include <clap/clap.h>

#include "checking-level.hh"
#include "misbehaviour-handler.hh"

namespace clap::helpers {

// The plug-in's view of its host. Every host extension is optional: each group of calls has a
// canUse... query, and a call the host cannot serve does nothing (answering false where it
// answers at all). Host extensions are fetched once, by init(), which the plug-in base calls
// from clap_plugin.init (never earlier: hosts may not be asked anything before that).
template <MisbehaviourHandler h, CheckingLevel l> class HostProxy {
public:
    explicit HostProxy(const clap_host* host) noexcept : _host(host) {}

    HostProxy(const HostProxy&) = delete;
    HostProxy& operator=(const HostProxy&) = delete;

    void init() noexcept;

    const clap_host* clapHost() const noexcept { return _host; }

    // clap_host
    void requestRestart() const noexcept;
    void requestProcess() const noexcept;
    void requestCallback() const noexcept;

    // Log. Without the host's log, messages go to the standard error stream.
    bool canUseHostLog() const noexcept;
    void log(clap_log_severity severity, const char* msg) const noexcept;
    void hostMisbehaving(const char* msg) const noexcept;
    void hostMisbehaving(const std::string& msg) const noexcept { hostMisbehaving(msg.c_str()); }
    void pluginMisbehaving(const char* msg) const noexcept;
    void pluginMisbehaving(const std::string& msg) const noexcept {
        pluginMisbehaving(msg.c_str());
    }

    // Thread check. Without the host's extension nothing is known: both answer true.
    bool canUseThreadCheck() const noexcept;
    bool isMainThread() const noexcept;
    bool isAudioThread() const noexcept;

    // Params. A host extension with a missing function counts as absent (and is reported).
    bool canUseParams() const noexcept;
    void paramsRescan(clap_param_rescan_flags flags) const noexcept;
    void paramsClear(clap_id paramId, clap_param_clear_flags flags) const noexcept;
    void paramsRequestFlush() const noexcept;

    // State
    bool canUseState() const noexcept;
    void stateMarkDirty() const noexcept;

    // GUI
    bool canUseGui() const noexcept;
    void guiResizeHintsChanged() const noexcept;
    bool guiRequestResize(uint32_t width, uint32_t height) const noexcept;
    bool guiRequestShow() const noexcept;
    bool guiRequestHide() const noexcept;
    void guiClosed(bool wasDestroyed) const noexcept;

    // Timer support
    bool canUseTimerSupport() const noexcept;
    bool timerSupportRegister(uint32_t periodMs, clap_id* timerId) const noexcept;
    bool timerSupportUnregister(clap_id timerId) const noexcept;

    // POSIX fd support
    bool canUsePosixFdSupport() const noexcept;
    bool posixFdSupportRegister(int fd, clap_posix_fd_flags_t flags) const noexcept;
    bool posixFdSupportModify(int fd, clap_posix_fd_flags_t flags) const noexcept;
    bool posixFdSupportUnregister(int fd) const noexcept;

    // Audio and note ports
    bool canUseAudioPorts() const noexcept;
    bool audioPortsIsRescanFlagSupported(uint32_t flag) const noexcept;
    void audioPortsRescan(uint32_t flags) const noexcept;
    bool canUseNotePorts() const noexcept;
    uint32_t notePortsSupportedDialects() const noexcept;
    void notePortsRescan(uint32_t flags) const noexcept;

    // Latency and tail
    bool canUseLatency() const noexcept;
    void latencyChanged() const noexcept;
    bool canUseTail() const noexcept;
    void tailChanged() const noexcept;

    // Reports a plug-in call of a host function from the wrong thread; the call still goes on.
    void ensureMainThread(const char* method) const noexcept;
    void ensureNotAudioThread(const char* method) const noexcept;

private:
    template <typename T> void getExtension(const T*& out, const char* id) noexcept;

    const clap_host* const _host;
    const clap_host_log* _hostLog = nullptr;
    const clap_host_thread_check* _hostThreadCheck = nullptr;
    const clap_host_params* _hostParams = nullptr;
    const clap_host_state* _hostState = nullptr;
    const clap_host_gui* _hostGui = nullptr;
    const clap_host_timer_support* _hostTimerSupport = nullptr;
    const clap_host_posix_fd_support* _hostPosixFdSupport = nullptr;
    const clap_host_audio_ports* _hostAudioPorts = nullptr;
    const clap_host_note_ports* _hostNotePorts = nullptr;
    const clap_host_latency* _hostLatency = nullptr;
    const clap_host_tail* _hostTail = nullptr;
};

} // namespace clap::helpers

#include "host-proxy.hxx"
