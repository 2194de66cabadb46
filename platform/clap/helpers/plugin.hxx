/*
 * Implements the base's lifecycle. The constructor wires the clap_plugin record to static
 * callbacks, and from() maps a record back to its object. Each callback then checks thread and
 * state before forwarding to a virtual operation. _wasInitialized, _isActive and _isProcessing
 * enforce the order init, activate, start_processing, process, stop_processing, deactivate,
 * destroy. Out-of-order calls are reported through hostMisbehaving and either refused or repaired:
 * process starts processing, and destroy closes the GUI and deactivates. Reports are deduplicated
 * by text in a lock-free table that each successful activation clears.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugin.hh"

namespace clap::helpers {

// Only the core callbacks are placed in the record; extension tables are reached through
// get_extension. plugin_data points back at this object so that from() can recover it.
template <MisbehaviourHandler h, CheckingLevel l>
Plugin<h, l>::Plugin(const clap_plugin_descriptor* desc, const clap_host* host) : _host(host) {
    _plugin.desc = desc;
    _plugin.plugin_data = this;
    _plugin.init = clapInit;
    _plugin.destroy = clapDestroy;
    _plugin.activate = clapActivate;
    _plugin.deactivate = clapDeactivate;
    _plugin.start_processing = clapStartProcessing;
    _plugin.stop_processing = clapStopProcessing;
    _plugin.reset = clapReset;
    _plugin.process = clapProcess;
    _plugin.get_extension = clapExtension;
    _plugin.on_main_thread = clapOnMainThread;
}

template <MisbehaviourHandler h, CheckingLevel l>
Plugin<h, l>* Plugin<h, l>::from(const clap_plugin* plugin, bool requireInitialized) noexcept {
    // No object can be reached here, so the fault goes to stderr instead of the host's log.
    if (!plugin || !plugin->plugin_data) {
        std::fprintf(stderr, "[host misbehaving] called with a null or foreign clap_plugin\n");
        return nullptr;
    }
    auto* self = static_cast<Plugin*>(plugin->plugin_data);
    // The object must own this very record; a plugin_data pointing at an object whose embedded
    // _plugin lies elsewhere is rejected.
    if (&self->_plugin != plugin) {
        std::fprintf(stderr, "[host misbehaving] called with a foreign clap_plugin\n");
        return nullptr;
    }
    // init, destroy and get_extension pass false here; callbacks using the default stop at this
    // check until init has run.
    if (requireInitialized && !self->_wasInitialized) {
        self->hostMisbehaving("a clap_plugin function was called before clap_plugin.init()");
        return nullptr;
    }
    return self;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::hostMisbehaving(const char* msg) const noexcept {
    uint64_t fingerprint = 14695981039346656037ull; // FNV-1a over the text
    for (const char* c = msg ? msg : ""; *c; ++c)
        fingerprint = (fingerprint ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    // Zero marks a free slot, so a text that hashes to 0 is stored as 1.
    if (fingerprint == 0) fingerprint = 1;
    // Slots are scanned in order and a free one is claimed with compare-exchange. If another
    // thread claims it first, seen receives that thread's fingerprint, and the equality test below
    // catches the same text being reported concurrently.
    for (auto& slot : _reported) {
        uint64_t seen = slot.load(std::memory_order_relaxed);
        if (seen == 0 && slot.compare_exchange_strong(seen, fingerprint, std::memory_order_relaxed))
            break; // a new kind: reported below
        // This kind was already reported since the last activation, so stay silent.
        if (seen == fingerprint) return;
    }
    // A full table reports everything: better a long log than a lost report.
    _host.hostMisbehaving(msg);
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::ensureMainThread(const char* method) const noexcept {
    // With no checking, or when the host offers no thread check, nothing is reported; the call
    // itself proceeds either way.
    if constexpr (l == CheckingLevel::None) return;
    if (!_host.canUseThreadCheck() || _host.isMainThread()) return;
    char msg[256];
    std::snprintf(msg, sizeof msg, "Host called %s() from a thread other than the main thread",
                  method);
    hostMisbehaving(msg);
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::ensureAudioThread(const char* method) const noexcept {
    if constexpr (l == CheckingLevel::None) return;
    // This works the same as ensureMainThread, but against the audio thread.
    if (!_host.canUseThreadCheck() || _host.isAudioThread()) return;
    char msg[256];
    std::snprintf(msg, sizeof msg, "Host called %s() from a thread other than the audio thread",
                  method);
    hostMisbehaving(msg);
}

// ---- default operations

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::activate(double, uint32_t, uint32_t) noexcept {
    return true;
}

template <MisbehaviourHandler h, CheckingLevel l>
clap_process_status Plugin<h, l>::process(const clap_process*) noexcept {
    return CLAP_PROCESS_SLEEP;
}

template <MisbehaviourHandler h, CheckingLevel l>
const void* Plugin<h, l>::extension(const char*) noexcept {
    // Unknown ids end here with null; clapExtension asks this only for ids outside its own table.
    return nullptr;
}

// ---- clap_plugin callbacks

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapInit(const clap_plugin* plugin) noexcept {
    // init must be reachable before _wasInitialized is set, so the initialization check is
    // skipped.
    auto* self = from(plugin, false);
    if (!self) return false;
    // A second init is reported but answered true without running init() again, so the plug-in
    // initializes once.
    if (self->_wasInitialized) {
        self->hostMisbehaving("clap_plugin.init() was called twice");
        return true;
    }
    // Host extensions may be fetched from here on, never earlier.
    self->_host.init();
    // The thread check comes after _host.init(), since it goes through a host extension fetched
    // there.
    self->ensureMainThread("clap_plugin.init");
    self->_wasInitialized = true;
    return self->init();
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapDestroy(const clap_plugin* plugin) noexcept {
    // Destroy is accepted even without init, because the object still has to be deleted.
    auto* self = from(plugin, false);
    if (!self) return;
    self->ensureMainThread("clap_plugin.destroy");
    // A forgotten GUI is torn down first, then a forgotten activation, with processing stopped
    // before deactivate. The plug-in therefore sees the usual shutdown order.
    if (self->_isGuiCreated) {
        self->hostMisbehaving("host forgot to destroy the gui");
        self->guiDestroy();
        self->_isGuiCreated = false;
    }
    if (self->_isActive) {
        self->hostMisbehaving("host forgot to deactivate the plugin before destroying it");
        if (self->_isProcessing) {
            self->stopProcessing();
            self->_isProcessing = false;
        }
        self->deactivate();
        self->_isActive = false;
    }
    // Nothing may touch self or the record after this line, since the record is a member of the
    // deleted object.
    delete self;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapActivate(const clap_plugin* plugin, double sampleRate,
                                uint32_t minFrameCount, uint32_t maxFrameCount) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin.activate");
    if (self->_isActive) {
        self->hostMisbehaving("clap_plugin.activate() was called while the plugin is already "
                              "active");
        return false;
    }
    // Written as !(sampleRate > 0) so that NaN, which fails every comparison, is refused along
    // with 0 and negative rates; isfinite adds infinity. For example, 48000 passes, while NaN and
    // -1 do not.
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) {
        self->hostMisbehaving("clap_plugin.activate() was called with an invalid sample rate");
        return false;
    }
    // This is only reported: activation proceeds with the frame counts as given.
    if (minFrameCount > maxFrameCount)
        self->hostMisbehaving("clap_plugin.activate() was called with min_frames_count > "
                              "max_frames_count");
    // The flag brackets the plug-in's activate(), so isBeingActivated() answers true only during
    // that call.
    self->_isBeingActivated = true;
    const bool ok = self->activate(sampleRate, minFrameCount, maxFrameCount);
    self->_isBeingActivated = false;
    // A failed activate leaves the plug-in inactive, with its old sample rate and the report table
    // uncleared.
    if (ok) {
        self->_isActive = true;
        self->_sampleRate = sampleRate;
        // Clearing the table starts a new reporting period, so each kind of misbehaviour may be
        // reported once more during this activation.
        for (auto& slot : self->_reported) slot.store(0, std::memory_order_relaxed);
    }
    return ok;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapDeactivate(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    self->ensureMainThread("clap_plugin.deactivate");
    if (!self->_isActive) {
        self->hostMisbehaving("clap_plugin.deactivate() was called while the plugin is not "
                              "active");
        return;
    }
    // Processing stops before deactivate, so the plug-in never sees deactivate while processing.
    if (self->_isProcessing) {
        self->hostMisbehaving("host forgot to stop processing before deactivating the plugin");
        self->stopProcessing();
        self->_isProcessing = false;
    }
    self->deactivate();
    self->_isActive = false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapStartProcessing(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    // start_processing, stop_processing and reset are checked against the audio thread, unlike
    // activate and deactivate.
    self->ensureAudioThread("clap_plugin.start_processing");
    if (!self->_isActive) {
        self->hostMisbehaving("clap_plugin.start_processing() was called while the plugin is not "
                              "active");
        return false;
    }
    // A duplicate start answers true, since processing is already on, and does not call
    // startProcessing() again.
    if (self->_isProcessing) {
        self->hostMisbehaving("clap_plugin.start_processing() was called while the plugin is "
                              "already processing");
        return true;
    }
    // If startProcessing() fails, _isProcessing stays false and the next process call tries to
    // start again.
    self->_isProcessing = self->startProcessing();
    return self->_isProcessing;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapStopProcessing(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    self->ensureAudioThread("clap_plugin.stop_processing");
    if (!self->_isProcessing) {
        self->hostMisbehaving("clap_plugin.stop_processing() was called while the plugin is not "
                              "processing");
        return;
    }
    self->stopProcessing();
    self->_isProcessing = false;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapReset(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    self->ensureAudioThread("clap_plugin.reset");
    if (!self->_isActive) {
        self->hostMisbehaving("clap_plugin.reset() was called while the plugin is not active");
        return;
    }
    self->reset();
}

template <MisbehaviourHandler h, CheckingLevel l>
clap_process_status Plugin<h, l>::clapProcess(const clap_plugin* plugin,
                                              const clap_process* process) noexcept {
    auto* self = from(plugin);
    if (!self) return CLAP_PROCESS_ERROR;
    self->ensureAudioThread("clap_plugin.process");
    if (!self->_isActive) {
        self->hostMisbehaving("clap_plugin.process() was called while the plugin is not active");
        // Outputs are zeroed on each refusal so the host does not play whatever the buffers held.
        silenceOutputs(process);
        return CLAP_PROCESS_ERROR;
    }
    if (!self->_isProcessing) {
        // Some hosts do this after taking a plug-in out and putting it back. Refusing the
        // block would leave the host replaying its stale buffers; start processing instead.
        self->hostMisbehaving("clap_plugin.process() was called without a prior call to "
                              "clap_plugin.start_processing()");
        self->_isProcessing = self->startProcessing();
        if (!self->_isProcessing) {
            silenceOutputs(process);
            return CLAP_PROCESS_ERROR;
        }
    }
    // in_events and out_events are required even for a block with no events, and a port count
    // above zero needs its array.
    if (!process || !process->in_events || !process->out_events ||
        (process->audio_inputs_count > 0 && !process->audio_inputs) ||
        (process->audio_outputs_count > 0 && !process->audio_outputs)) {
        self->hostMisbehaving("clap_plugin.process() was called with an incomplete clap_process");
        silenceOutputs(process);
        return CLAP_PROCESS_ERROR;
    }
    // Maximal checking only reports bad event order; the block is still processed.
    if constexpr (l == CheckingLevel::Maximal) self->checkProcessEvents(process);
    return self->process(process);
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::silenceOutputs(const clap_process* process) noexcept {
    // This accepts a null process or output array, since it also runs for blocks that failed
    // validation. Each channel gets frames_count zeros in whichever of data32 and data64 is
    // present.
    if (!process || !process->audio_outputs) return;
    for (uint32_t port = 0; port < process->audio_outputs_count; ++port) {
        const clap_audio_buffer& buffer = process->audio_outputs[port];
        for (uint32_t ch = 0; ch < buffer.channel_count; ++ch) {
            if (buffer.data32 && buffer.data32[ch])
                std::fill_n(buffer.data32[ch], process->frames_count, 0.0f);
            if (buffer.data64 && buffer.data64[ch])
                std::fill_n(buffer.data64[ch], process->frames_count, 0.0);
        }
    }
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::checkProcessEvents(const clap_process* process) const noexcept {
    // Precondition: process and in_events are non-null, which clapProcess checks before calling
    // this.
    const auto* in = process->in_events;
    if (!in->size || !in->get) {
        hostMisbehaving("clap_input_events lacks size() or get()");
        return;
    }
    const uint32_t n = in->size(in);
    uint32_t lastTime = 0;
    // Checking stops at the first fault. Equal times are allowed: 0, 5, 5, 3 passes the second 5
    // and reports at 3.
    for (uint32_t i = 0; i < n; ++i) {
        const clap_event_header* e = in->get(in, i);
        if (!e) {
            hostMisbehaving("clap_input_events.get() returned null");
            return;
        }
        if (e->time < lastTime) {
            hostMisbehaving("clap_input_events are not sorted by time");
            return;
        }
        lastTime = e->time;
    }
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapOnMainThread(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    self->ensureMainThread("clap_plugin.on_main_thread");
    self->onMainThread();
}

template <MisbehaviourHandler h, CheckingLevel l>
const void* Plugin<h, l>::clapExtension(const clap_plugin* plugin, const char* id) noexcept {
    // Allowed from inside init, so only the record itself is checked here.
    auto* self = from(plugin, false);
    // A null id matches nothing, so null is returned without asking extension().
    if (!self || !id) return nullptr;
    struct Entry {
        const char* id;
        bool (Plugin::*implements)() const noexcept;
        const void* table;
    };
    const Entry entries[] = {
        {CLAP_EXT_STATE, &Plugin::implementsState, &_pluginState},
        {CLAP_EXT_AUDIO_PORTS, &Plugin::implementsAudioPorts, &_pluginAudioPorts},
        {CLAP_EXT_NOTE_PORTS, &Plugin::implementsNotePorts, &_pluginNotePorts},
        {CLAP_EXT_PARAMS, &Plugin::implementsParams, &_pluginParams},
        {CLAP_EXT_GUI, &Plugin::implementsGui, &_pluginGui},
        {CLAP_EXT_TIMER_SUPPORT, &Plugin::implementsTimerSupport, &_pluginTimerSupport},
        {CLAP_EXT_POSIX_FD_SUPPORT, &Plugin::implementsPosixFdSupport, &_pluginPosixFdSupport},
        {CLAP_EXT_LATENCY, &Plugin::implementsLatency, &_pluginLatency},
        {CLAP_EXT_TAIL, &Plugin::implementsTail, &_pluginTail},
        {CLAP_EXT_RENDER, &Plugin::implementsRender, &_pluginRender},
        {CLAP_EXT_VOICE_INFO, &Plugin::implementsVoiceInfo, &_pluginVoiceInfo},
    };
    // A known id is answered from this table alone. If its implements... check says false, the
    // result is null and extension() is not asked, so an override cannot supply that id.
    for (const Entry& e : entries)
        if (std::strcmp(id, e.id) == 0) return (self->*e.implements)() ? e.table : nullptr;
    // Ids not in the table go to the plug-in's extension().
    return self->extension(id);
}

} // namespace clap::helpers
