/*
 * Plays the host side of CLAP for tests. One clap_host record carries this object in host_data,
 * and every callback, including those of the static extension records, recovers the Host through
 * self(). Each callback then counts the call, records its arguments, or answers from a public
 * setting. get_extension records each queried id and offers an extension only when its flag in
 * offer is set; for params it can hand out a record with one callback removed. Timers, fds and
 * main-thread callbacks that the plug-in registers are only stored; the plug-in's matching code
 * runs when the test calls the fire or run methods.
 */
#include "clap_host/host.h"

#include <cstring>

namespace trovane::claphost {

// host_data is set to this object's address in the constructor, so the record refers to this Host
// only while it stays at that address.
Host& Host::self(const clap_host* host) {
    return *static_cast<Host*>(host->host_data);
}

Host::Host() {
    _host.clap_version = CLAP_VERSION;
    _host.host_data = this;
    _host.name = "trovane test host";
    _host.vendor = "trovane";
    _host.url = "";
    _host.version = "1.0";
    _host.get_extension = [](const clap_host* host, const char* id) -> const void* {
        Host& h = self(host);
        // A null id is answered with null and is not recorded.
        if (!id) return nullptr;
        {
            std::lock_guard lock(h._mutex);
            // The id is recorded before the offer is checked, so queries for refused or unknown
            // extensions appear as well.
            h._queries.emplace_back(id);
        }
        const Offer& o = h.offer;
        const std::string_view name(id);
        if (name == CLAP_EXT_LOG) return o.log ? &kLog : nullptr;
        if (name == CLAP_EXT_THREAD_CHECK) return o.threadCheck ? &kThreadCheck : nullptr;
        if (name == CLAP_EXT_STATE) return o.state ? &kState : nullptr;
        if (name == CLAP_EXT_GUI) return o.gui ? &kGui : nullptr;
        if (name == CLAP_EXT_TIMER_SUPPORT) return o.timerSupport ? &kTimerSupport : nullptr;
        if (name == CLAP_EXT_POSIX_FD_SUPPORT) return o.posixFdSupport ? &kPosixFdSupport : nullptr;
        if (name == CLAP_EXT_AUDIO_PORTS) return o.audioPorts ? &kAudioPorts : nullptr;
        if (name == CLAP_EXT_NOTE_PORTS) return o.notePorts ? &kNotePorts : nullptr;
        if (name == CLAP_EXT_LATENCY) return o.latency ? &kLatency : nullptr;
        if (name == CLAP_EXT_TAIL) return o.tail ? &kTail : nullptr;
        if (name == CLAP_EXT_PARAMS) {
            if (!o.params) return nullptr;
            // The params record is copied into a member on each query, so one callback can be
            // nulled without touching the shared kParams. The copy is rebuilt from the current
            // paramsMissing every time.
            h._paramsRecord = kParams;
            switch (h.paramsMissing) {
            case ParamsMissing::None:
                break;
            case ParamsMissing::Rescan:
                h._paramsRecord.rescan = nullptr;
                break;
            case ParamsMissing::Clear:
                h._paramsRecord.clear = nullptr;
                break;
            case ParamsMissing::RequestFlush:
                h._paramsRecord.request_flush = nullptr;
                break;
            }
            return &h._paramsRecord;
        }
        return nullptr;
    };
    _host.request_restart = [](const clap_host* host) { ++self(host).restartRequests; };
    _host.request_process = [](const clap_host* host) { ++self(host).processRequests; };
    _host.request_callback = [](const clap_host* host) {
        Host& h = self(host);
        ++h.callbackRequests;
        // Only a flag is set; the plug-in's on_main_thread runs later, from runMainThreadCallback.
        // Several requests before then lead to one run, although callbackRequests counts each of
        // them.
        h._callbackPending = true;
    };
}

void Host::record(clap_log_severity severity, const char* msg) {
    std::lock_guard lock(_mutex);
    // A null message is still kept as an entry, with an empty message.
    _logs.push_back({severity, msg ? msg : ""});
}

std::vector<std::string> Host::extensionQueries() const {
    std::lock_guard lock(_mutex);
    // Returns a copy taken under the lock.
    return _queries;
}

std::vector<LogEntry> Host::logs() const {
    std::lock_guard lock(_mutex);
    return _logs;
}

int Host::logged(clap_log_severity severity, const std::string& part) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const LogEntry& e : _logs)
        if (e.severity == severity && e.message.find(part) != std::string::npos) ++n;
    return n;
}

void Host::clearLogs() {
    std::lock_guard lock(_mutex);
    _logs.clear();
}

bool Host::fireTimer(clap_id id) {
    // Only ids that were registered and not unregistered fire. The extension is looked up on every
    // fire, so the answer is false when the plug-in offers no timer support.
    if (!_plugin || !_timers.count(id)) return false;
    auto* ext = static_cast<const clap_plugin_timer_support*>(
        _plugin->get_extension(_plugin, CLAP_EXT_TIMER_SUPPORT));
    if (!ext || !ext->on_timer) return false;
    ext->on_timer(_plugin, id);
    return true;
}

int Host::fireAllTimers() {
    int n = 0;
    // A timer callback may (un)register timers: iterate over a copy.
    for (const auto& [id, period] : timers()) n += fireTimer(id) ? 1 : 0;
    // The number of timers whose callback actually ran.
    return n;
}

bool Host::fireFd(int fd, clap_posix_fd_flags_t flags) {
    if (!_plugin || !_fds.count(fd)) return false;
    auto* ext = static_cast<const clap_plugin_posix_fd_support*>(
        _plugin->get_extension(_plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    if (!ext || !ext->on_fd) return false;
    ext->on_fd(_plugin, fd, flags);
    return true;
}

bool Host::runMainThreadCallback() {
    // exchange reads and clears the flag in one step, so a request made during on_main_thread
    // stays pending for the next call.
    if (!_plugin || !_callbackPending.exchange(false)) return false;
    _plugin->on_main_thread(_plugin);
    return true;
}

// ---- extension records

const clap_host_log Host::kLog = {[](const clap_host* host, clap_log_severity severity,
                                     const char* msg) { self(host).record(severity, msg); }};

const clap_host_thread_check Host::kThreadCheck = {
    [](const clap_host* host) {
        const Host& h = self(host);
        // With _byThread set, the recorded audio thread counts as audio and every other thread
        // counts as main; otherwise the answer comes from _role, whatever thread calls.
        if (h._byThread) return std::this_thread::get_id() != h._audioThread;
        return h._role == ThreadRole::Main;
    },
    [](const clap_host* host) {
        const Host& h = self(host);
        if (h._byThread) return std::this_thread::get_id() == h._audioThread;
        return h._role == ThreadRole::Audio;
    }};

const clap_host_state Host::kState = {[](const clap_host* host) { ++self(host).stateDirtyMarks; }};

const clap_host_gui Host::kGui = {[](const clap_host* host) { ++self(host).resizeHintsChanges; },
                                  [](const clap_host* host, uint32_t width, uint32_t height) {
                                      Host& h = self(host);
                                      h.resizeRequests.emplace_back(width, height);
                                      // Every request is recorded, and the plug-in gets whatever
                                      // resizeAnswer currently holds.
                                      return h.resizeAnswer;
                                  },
                                  [](const clap_host* host) {
                                      ++self(host).showRequests;
                                      return true;
                                  },
                                  [](const clap_host* host) {
                                      ++self(host).hideRequests;
                                      return true;
                                  },
                                  [](const clap_host* host, bool wasDestroyed) {
                                      self(host).guiClosedCalls.push_back(wasDestroyed);
                                  }};

const clap_host_timer_support Host::kTimerSupport = {
    [](const clap_host* host, uint32_t periodMs, clap_id* timerId) {
        Host& h = self(host);
        ++h.timerRegistrations;
        // Every attempt is counted, refused ones included. Ids grow by one with each accepted
        // registration, so an unregistered id is not reused by the next registration.
        if (!h.acceptTimers || !timerId) return false;
        *timerId = h._nextTimerId++;
        h._timers[*timerId] = periodMs;
        return true;
    },
    [](const clap_host* host, clap_id timerId) { return self(host)._timers.erase(timerId) > 0; }};

const clap_host_posix_fd_support Host::kPosixFdSupport = {
    [](const clap_host* host, int fd, clap_posix_fd_flags_t flags) {
        Host& h = self(host);
        ++h.fdRegistrations;
        // Registering the same fd twice is refused, as is any fd while acceptFds is false.
        if (!h.acceptFds || h._fds.count(fd)) return false;
        h._fds[fd] = flags;
        return true;
    },
    [](const clap_host* host, int fd, clap_posix_fd_flags_t flags) {
        Host& h = self(host);
        auto it = h._fds.find(fd);
        // Modifying requires an fd that is already registered; its flags are replaced, not merged.
        if (!h.acceptFds || it == h._fds.end()) return false;
        it->second = flags;
        return true;
    },
    [](const clap_host* host, int fd) { return self(host)._fds.erase(fd) > 0; }};

// Every rescan flag is reported as supported; each rescan is recorded with its flags.
const clap_host_audio_ports Host::kAudioPorts = {
    [](const clap_host*, uint32_t) { return true; },
    [](const clap_host* host, uint32_t flags) { self(host).audioPortsRescans.push_back(flags); }};

// Both the CLAP and the MIDI note dialects are reported as supported.
const clap_host_note_ports Host::kNotePorts = {
    [](const clap_host*) -> uint32_t { return CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI; },
    [](const clap_host* host, uint32_t flags) { self(host).notePortsRescans.push_back(flags); }};

const clap_host_latency Host::kLatency = {
    [](const clap_host* host) { ++self(host).latencyChanges; }};

const clap_host_tail Host::kTail = {[](const clap_host* host) { ++self(host).tailChanges; }};

// Rescans and clears are recorded with their arguments in call order; flush requests are only
// counted.
const clap_host_params Host::kParams = {
    [](const clap_host* host, clap_param_rescan_flags flags) {
        self(host).paramsRescans.push_back(flags);
    },
    [](const clap_host* host, clap_id id, clap_param_clear_flags flags) {
        self(host).paramsClears.emplace_back(id, flags);
    },
    [](const clap_host* host) { ++self(host).paramsFlushRequests; }};

} // namespace trovane::claphost
