#pragma once

// A small CLAP host for tests, benchmarks and tools: it loads a built .clap through its
// clap_entry symbol only and records everything the plug-in asks of it.
//
//   Host host;                                   // one host per plug-in instance
//   auto lib = PluginLibrary::load(TROVANE_CLAP_PATH); // load + "clap_entry" + init
//   ASSERT_TRUE(lib) << lib.error();
//   auto plugin = lib.create(host, "com.example.id"); // create_plugin + init; null on failure
//   plugin->activate(48000);                         // audio ports sized from the plug-in
//   InputEvents in;
//   in.noteOn(0, 60, 0.8).paramValue(16, 3, 0.5);
//   plugin->process(64, in);                         // start_processing on first use
//   plugin->output().paramValues();                  // what the plug-in pushed
//   plugin->outputs().channel(0, 0)[10];             // audio it wrote
//   host.logged(CLAP_LOG_HOST_MISBEHAVING, "forgot");
//
// Headers: host.h (this one: Host, and all others), plugin_library.h
// (PluginLibrary), plugin_instance.h (PluginInstance: init, activate, process, params, state,
// ports, gui), event_lists.h (InputEvents builder, recording OutputEvents), audio_buffers.h
// (AudioBuffers with channel counts, null buffers), transport.h (makeTransport), streams.h
// (MemoryOStream / MemoryIStream with a byte limit per call and a failure point).
//
// Threads: the host answers thread-check from a role (main, audio, other). By default
// PluginInstance switches the role to audio around the audio-thread calls and back to main;
// a test that sets autoThreadRoles = false chooses the role itself with setThreadRole.
//
// Extensions: set offer.* before creating the plug-in (the plug-in fetches them in init);
// paramsMissing makes clap_host_params lack one function.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <clap/clap.h>

#include "clap_host/audio_buffers.h"
#include "clap_host/event_lists.h"
#include "clap_host/plugin_instance.h"
#include "clap_host/plugin_library.h"
#include "clap_host/streams.h"
#include "clap_host/transport.h"

namespace trovane::claphost {

enum class ThreadRole { Main, Audio, Other };

struct LogEntry {
    clap_log_severity severity;
    std::string message;
};

class Host {
public:
    struct Offer {
        bool log = true;
        bool threadCheck = true;
        bool params = true;
        bool state = true;
        bool gui = true;
        bool timerSupport = true;
        bool posixFdSupport = true;
        bool audioPorts = true;
        bool notePorts = true;
        bool latency = true;
        bool tail = true;
    };
    enum class ParamsMissing { None, Rescan, Clear, RequestFlush };

    Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const clap_host* clapHost() const { return &_host; }

    // ---- configuration (before the plug-in's init)
    Offer offer;
    ParamsMissing paramsMissing = ParamsMissing::None;
    bool acceptTimers = true;    // register_timer answers
    bool acceptFds = true;       // register_fd / modify_fd answer
    bool resizeAnswer = true;    // gui.request_resize answers
    bool autoThreadRoles = true; // PluginInstance sets the role per call
    void setThreadRole(ThreadRole role) { _role = role; }
    // For a host that runs process on a thread of its own while its main thread pumps the
    // editor: from now on thread-check answers by the calling thread (this one is the audio
    // thread, every other the main thread) and the roles above are no longer consulted.
    void setAudioThread(std::thread::id audio) {
        _audioThread = audio;
        _byThread = true;
    }
    ThreadRole threadRole() const { return _role; }

    // The instance the host drives timers, fds and callbacks into (set by PluginLibrary).
    void attach(const clap_plugin* plugin) { _plugin = plugin; }

    // ---- what the plug-in asked
    std::vector<std::string> extensionQueries() const;
    std::vector<LogEntry> logs() const;
    // Number of log lines with this severity whose text contains part ("" = any text).
    int logged(clap_log_severity severity, const std::string& part = "") const;
    void clearLogs();

    int restartRequests = 0;
    int processRequests = 0;
    int callbackRequests = 0;
    std::vector<clap_param_rescan_flags> paramsRescans;
    std::vector<std::pair<clap_id, clap_param_clear_flags>> paramsClears;
    std::atomic<int> paramsFlushRequests{0};
    int stateDirtyMarks = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    int resizeHintsChanges = 0;
    int showRequests = 0;
    int hideRequests = 0;
    std::vector<bool> guiClosedCalls;
    std::vector<uint32_t> audioPortsRescans;
    std::vector<uint32_t> notePortsRescans;
    int latencyChanges = 0;
    int tailChanges = 0;

    // ---- timers and fds: registrations, and firing them into the attached plug-in
    std::map<clap_id, uint32_t> timers() const { return _timers; } // id -> period in ms
    std::map<int, clap_posix_fd_flags_t> fds() const { return _fds; }
    int timerRegistrations = 0;
    int fdRegistrations = 0;
    bool fireTimer(clap_id id); // false when not registered or no plug-in extension
    int fireAllTimers();        // number fired
    bool fireFd(int fd, clap_posix_fd_flags_t flags);
    // Calls on_main_thread when the plug-in asked for a callback since the last run.
    bool runMainThreadCallback();

private:
    static Host& self(const clap_host* host);
    void record(clap_log_severity severity, const char* msg);

    clap_host _host{};
    const clap_plugin* _plugin = nullptr;
    std::atomic<ThreadRole> _role{ThreadRole::Main};
    std::atomic<bool> _byThread{false};
    std::thread::id _audioThread;
    mutable std::mutex _mutex; // log and queries may come from any thread
    std::vector<LogEntry> _logs;
    std::vector<std::string> _queries;
    std::map<clap_id, uint32_t> _timers;
    clap_id _nextTimerId = 1;
    std::map<int, clap_posix_fd_flags_t> _fds;
    std::atomic<bool> _callbackPending{false};
    clap_host_params _paramsRecord{};

    static const clap_host_log kLog;
    static const clap_host_thread_check kThreadCheck;
    static const clap_host_state kState;
    static const clap_host_gui kGui;
    static const clap_host_timer_support kTimerSupport;
    static const clap_host_posix_fd_support kPosixFdSupport;
    static const clap_host_audio_ports kAudioPorts;
    static const clap_host_note_ports kNotePorts;
    static const clap_host_latency kLatency;
    static const clap_host_tail kTail;
    static const clap_host_params kParams;
};

} // namespace trovane::claphost
