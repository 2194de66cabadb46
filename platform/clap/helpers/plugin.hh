#pragma once

#include <atomic>
#include <cstdint>

#include <clap/clap.h>

#include "checking-level.hh"
#include "host-proxy.hh"
#include "misbehaviour-handler.hh"

namespace clap::helpers {

// Base of a plug-in object. It embeds the clap_plugin record the host drives, maps each C
// callback onto a virtual operation below, and offers an extension only when the matching
// implements... operation answers true (extension() may add others). It tracks activation,
// processing and the GUI, checks threads through the host's thread-check extension, and
// reports host misbehaviour (CLAP_LOG_HOST_MISBEHAVING) before recovering: a call out of order
// is refused harmlessly; destroying with a GUI open or while active closes/deactivates first.
//
// The derived class is created with new (by the factory) and returned to the host through
// clapPlugin(); clap_plugin.destroy deletes it.
template <MisbehaviourHandler h, CheckingLevel l> class Plugin {
public:
    const clap_plugin* clapPlugin() const noexcept { return &_plugin; }

    // The object behind a record handed out by clapPlugin(); null (after a report) for a
    // foreign record or, when requireInitialized, before clap_plugin.init.
    static Plugin* from(const clap_plugin* plugin, bool requireInitialized = true) noexcept;

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

protected:
    Plugin(const clap_plugin_descriptor* desc, const clap_host* host);
    virtual ~Plugin() = default;

    // ---- clap_plugin
    virtual bool init() noexcept { return true; }
    virtual bool activate(double sampleRate, uint32_t minFrameCount,
                          uint32_t maxFrameCount) noexcept;
    virtual void deactivate() noexcept {}
    virtual bool startProcessing() noexcept { return true; }
    virtual void stopProcessing() noexcept {}
    virtual clap_process_status process(const clap_process* process) noexcept;
    virtual void reset() noexcept {}
    virtual void onMainThread() noexcept {}
    // Extensions beyond those the base knows; null when unknown.
    virtual const void* extension(const char* id) noexcept;

    // ---- clap_plugin_state
    virtual bool implementsState() const noexcept { return false; }
    virtual bool stateSave(const clap_ostream* stream) noexcept;
    virtual bool stateLoad(const clap_istream* stream) noexcept;

    // ---- clap_plugin_audio_ports
    virtual bool implementsAudioPorts() const noexcept { return false; }
    virtual uint32_t audioPortsCount(bool isInput) const noexcept;
    virtual bool audioPortsInfo(uint32_t index, bool isInput,
                                clap_audio_port_info* info) const noexcept;

    // ---- clap_plugin_note_ports
    virtual bool implementsNotePorts() const noexcept { return false; }
    virtual uint32_t notePortsCount(bool isInput) const noexcept;
    virtual bool notePortsInfo(uint32_t index, bool isInput,
                               clap_note_port_info* info) const noexcept;

    // ---- clap_plugin_params
    virtual bool implementsParams() const noexcept { return false; }
    virtual uint32_t paramsCount() const noexcept { return 0; }
    virtual bool paramsInfo(uint32_t paramIndex, clap_param_info* info) const noexcept;
    virtual bool paramsValue(clap_id paramId, double* value) noexcept;
    virtual bool paramsValueToText(clap_id paramId, double value, char* display,
                                   uint32_t size) noexcept;
    virtual bool paramsTextToValue(clap_id paramId, const char* display, double* value) noexcept;
    virtual void paramsFlush(const clap_input_events* in, const clap_output_events* out) noexcept;

    // ---- clap_plugin_gui (guiCreate ... guiHide reach the plug-in only while they make sense)
    virtual bool implementsGui() const noexcept { return false; }
    virtual bool guiIsApiSupported(const char* api, bool isFloating) noexcept;
    virtual bool guiGetPreferredApi(const char** api, bool* isFloating) noexcept;
    virtual bool guiCreate(const char* api, bool isFloating) noexcept;
    virtual void guiDestroy() noexcept {}
    virtual bool guiSetScale(double scale) noexcept;
    virtual bool guiShow() noexcept { return false; }
    virtual bool guiHide() noexcept { return false; }
    virtual bool guiGetSize(uint32_t* width, uint32_t* height) noexcept;
    virtual bool guiCanResize() const noexcept { return false; }
    virtual bool guiGetResizeHints(clap_gui_resize_hints* hints) noexcept;
    virtual bool guiAdjustSize(uint32_t* width, uint32_t* height) noexcept;
    virtual bool guiSetSize(uint32_t width, uint32_t height) noexcept;
    virtual bool guiSetParent(const clap_window* window) noexcept;
    virtual bool guiSetTransient(const clap_window* window) noexcept;
    virtual void guiSuggestTitle(const char* title) noexcept;

    // ---- clap_plugin_timer_support
    virtual bool implementsTimerSupport() const noexcept { return false; }
    virtual void onTimer(clap_id timerId) noexcept;

    // ---- clap_plugin_posix_fd_support
    virtual bool implementsPosixFdSupport() const noexcept { return false; }
    virtual void onPosixFd(int fd, clap_posix_fd_flags_t flags) noexcept;

    // ---- clap_plugin_latency, clap_plugin_tail, clap_plugin_render, clap_plugin_voice_info
    virtual bool implementsLatency() const noexcept { return false; }
    virtual uint32_t latencyGet() const noexcept { return 0; }
    virtual bool implementsTail() const noexcept { return false; }
    virtual uint32_t tailGet() const noexcept { return 0; }
    virtual bool implementsRender() const noexcept { return false; }
    virtual bool renderHasHardRealtimeRequirement() noexcept { return false; }
    virtual bool renderSet(clap_plugin_render_mode mode) noexcept;
    virtual bool implementsVoiceInfo() const noexcept { return false; }
    virtual bool voiceInfoGet(clap_voice_info* info) noexcept;

    // ---- state the base tracks
    bool isActive() const noexcept { return _isActive; }
    bool isBeingActivated() const noexcept { return _isBeingActivated; }
    bool isProcessing() const noexcept { return _isProcessing; }
    bool isGuiCreated() const noexcept { return _isGuiCreated; }
    bool isGuiFloating() const noexcept { return _isGuiFloating; }
    double sampleRate() const noexcept { return _sampleRate; }
    const clap_plugin_descriptor* descriptor() const noexcept { return _plugin.desc; }

    // Report a host call from the wrong thread (and carry on).
    void ensureMainThread(const char* method) const noexcept;
    void ensureAudioThread(const char* method) const noexcept;
    // Report a host call that a working host never makes. Each kind (each distinct text) is
    // reported once per activation: a host that repeats a fault for every block would
    // otherwise fill its log.
    void hostMisbehaving(const char* msg) const noexcept;

    HostProxy<h, l> _host;

private:
    // clap_plugin
    static bool clapInit(const clap_plugin* plugin) noexcept;
    static void clapDestroy(const clap_plugin* plugin) noexcept;
    static bool clapActivate(const clap_plugin* plugin, double sampleRate, uint32_t minFrameCount,
                             uint32_t maxFrameCount) noexcept;
    static void clapDeactivate(const clap_plugin* plugin) noexcept;
    static bool clapStartProcessing(const clap_plugin* plugin) noexcept;
    static void clapStopProcessing(const clap_plugin* plugin) noexcept;
    static void clapReset(const clap_plugin* plugin) noexcept;
    static clap_process_status clapProcess(const clap_plugin* plugin,
                                           const clap_process* process) noexcept;
    static const void* clapExtension(const clap_plugin* plugin, const char* id) noexcept;
    static void clapOnMainThread(const clap_plugin* plugin) noexcept;

    // state, ports
    static bool clapStateSave(const clap_plugin* plugin, const clap_ostream* stream) noexcept;
    static bool clapStateLoad(const clap_plugin* plugin, const clap_istream* stream) noexcept;
    static uint32_t clapAudioPortsCount(const clap_plugin* plugin, bool isInput) noexcept;
    static bool clapAudioPortsInfo(const clap_plugin* plugin, uint32_t index, bool isInput,
                                   clap_audio_port_info* info) noexcept;
    static uint32_t clapNotePortsCount(const clap_plugin* plugin, bool isInput) noexcept;
    static bool clapNotePortsInfo(const clap_plugin* plugin, uint32_t index, bool isInput,
                                  clap_note_port_info* info) noexcept;

    // params
    static uint32_t clapParamsCount(const clap_plugin* plugin) noexcept;
    static bool clapParamsInfo(const clap_plugin* plugin, uint32_t paramIndex,
                               clap_param_info* info) noexcept;
    static bool clapParamsValue(const clap_plugin* plugin, clap_id paramId, double* value) noexcept;
    static bool clapParamsValueToText(const clap_plugin* plugin, clap_id paramId, double value,
                                      char* display, uint32_t size) noexcept;
    static bool clapParamsTextToValue(const clap_plugin* plugin, clap_id paramId,
                                      const char* display, double* value) noexcept;
    static void clapParamsFlush(const clap_plugin* plugin, const clap_input_events* in,
                                const clap_output_events* out) noexcept;

    // gui
    static bool clapGuiIsApiSupported(const clap_plugin* plugin, const char* api,
                                      bool isFloating) noexcept;
    static bool clapGuiGetPreferredApi(const clap_plugin* plugin, const char** api,
                                       bool* isFloating) noexcept;
    static bool clapGuiCreate(const clap_plugin* plugin, const char* api, bool isFloating) noexcept;
    static void clapGuiDestroy(const clap_plugin* plugin) noexcept;
    static bool clapGuiSetScale(const clap_plugin* plugin, double scale) noexcept;
    static bool clapGuiGetSize(const clap_plugin* plugin, uint32_t* width,
                               uint32_t* height) noexcept;
    static bool clapGuiCanResize(const clap_plugin* plugin) noexcept;
    static bool clapGuiGetResizeHints(const clap_plugin* plugin,
                                      clap_gui_resize_hints* hints) noexcept;
    static bool clapGuiAdjustSize(const clap_plugin* plugin, uint32_t* width,
                                  uint32_t* height) noexcept;
    static bool clapGuiSetSize(const clap_plugin* plugin, uint32_t width, uint32_t height) noexcept;
    static bool clapGuiSetParent(const clap_plugin* plugin, const clap_window* window) noexcept;
    static bool clapGuiSetTransient(const clap_plugin* plugin, const clap_window* window) noexcept;
    static void clapGuiSuggestTitle(const clap_plugin* plugin, const char* title) noexcept;
    static bool clapGuiShow(const clap_plugin* plugin) noexcept;
    static bool clapGuiHide(const clap_plugin* plugin) noexcept;
    // The GUI object for a call that needs a created GUI; null (after a report) otherwise.
    static Plugin* guiFrom(const clap_plugin* plugin, const char* method) noexcept;

    // timer, fd, latency, tail, render, voice info
    static void clapOnTimer(const clap_plugin* plugin, clap_id timerId) noexcept;
    static void clapOnPosixFd(const clap_plugin* plugin, int fd,
                              clap_posix_fd_flags_t flags) noexcept;
    static uint32_t clapLatencyGet(const clap_plugin* plugin) noexcept;
    static uint32_t clapTailGet(const clap_plugin* plugin) noexcept;
    static bool clapRenderHasHardRealtimeRequirement(const clap_plugin* plugin) noexcept;
    static bool clapRenderSet(const clap_plugin* plugin, clap_plugin_render_mode mode) noexcept;
    static bool clapVoiceInfoGet(const clap_plugin* plugin, clap_voice_info* info) noexcept;

    // Maximal checking: input events sorted by time and within their declared sizes.
    void checkProcessEvents(const clap_process* process) const noexcept;
    // Writes silence to every output channel the record makes reachable.
    static void silenceOutputs(const clap_process* process) noexcept;

    static const clap_plugin_state _pluginState;
    static const clap_plugin_audio_ports _pluginAudioPorts;
    static const clap_plugin_note_ports _pluginNotePorts;
    static const clap_plugin_params _pluginParams;
    static const clap_plugin_gui _pluginGui;
    static const clap_plugin_timer_support _pluginTimerSupport;
    static const clap_plugin_posix_fd_support _pluginPosixFdSupport;
    static const clap_plugin_latency _pluginLatency;
    static const clap_plugin_tail _pluginTail;
    static const clap_plugin_render _pluginRender;
    static const clap_plugin_voice_info _pluginVoiceInfo;

    // Fingerprints of the misbehaviour reported since the last activation (0 = free slot).
    // Any thread may report, the audio thread too: a fixed table of atomics, no lock.
    static constexpr int kReportedKinds = 64;
    mutable std::atomic<uint64_t> _reported[kReportedKinds] = {};

    clap_plugin _plugin;
    bool _wasInitialized = false;
    bool _isActive = false;
    bool _isBeingActivated = false;
    bool _isProcessing = false;
    bool _isGuiCreated = false;
    bool _isGuiFloating = false;
    double _sampleRate = 0;
};

} // namespace clap::helpers

#include "plugin-ext.hxx"
#include "plugin-gui.hxx"
#include "plugin.hxx"
