/*
 * Supplies the default plug-in operations, the static C callbacks the host calls, and one const
 * call table per extension pointing at those callbacks. Each callback follows one path: recover
 * the object with from(), return 0 or false if that fails, report a wrong-thread call (the call
 * still continues), reject null out-pointers or unusable host objects as host misbehaviour, then
 * forward to the matching member operation. The defaults answer 0 or false, or do nothing, so an
 * extension left at its default tells the host it has nothing to offer.
 */
#pragma once

#include "plugin.hh"

// The plug-in extensions other than the GUI: default operations, C callbacks, call tables.

namespace clap::helpers {

// ---- default operations

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::stateSave(const clap_ostream*) noexcept {
    // With this default, a save request answers false for every stream, which the host sees as a
    // failed save.
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::stateLoad(const clap_istream*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::audioPortsCount(bool) const noexcept {
    // A count of 0 leaves the host no valid index to pass to audioPortsInfo, whose default answers
    // false anyway.
    return 0;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::audioPortsInfo(uint32_t, bool, clap_audio_port_info*) const noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::notePortsCount(bool) const noexcept {
    return 0;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::notePortsInfo(uint32_t, bool, clap_note_port_info*) const noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::paramsInfo(uint32_t, clap_param_info*) const noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::paramsValue(clap_id, double*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::paramsValueToText(clap_id, double, char*, uint32_t) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::paramsTextToValue(clap_id, const char*, double*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::paramsFlush(const clap_input_events*, const clap_output_events*) noexcept {}

template <MisbehaviourHandler h, CheckingLevel l> void Plugin<h, l>::onTimer(clap_id) noexcept {}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::onPosixFd(int, clap_posix_fd_flags_t) noexcept {}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::renderSet(clap_plugin_render_mode) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::voiceInfoGet(clap_voice_info*) noexcept {
    return false;
}

// ---- state

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapStateSave(const clap_plugin* plugin, const clap_ostream* stream) noexcept {
    // Without a plug-in object there is nothing to report through, so the call ends with false
    // before any check.
    auto* self = from(plugin);
    if (!self) return false;
    // A wrong thread is only reported; the save still goes ahead.
    self->ensureMainThread("clap_plugin_state.save");
    // The stream and its write function are both needed before stateSave may write; a missing one
    // is the host's fault and saving fails.
    if (!stream || !stream->write) {
        self->hostMisbehaving("clap_plugin_state.save() was called without a usable stream");
        return false;
    }
    return self->stateSave(stream);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapStateLoad(const clap_plugin* plugin, const clap_istream* stream) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_state.load");
    // Loading needs the stream's read function, just as saving needs write.
    if (!stream || !stream->read) {
        self->hostMisbehaving("clap_plugin_state.load() was called without a usable stream");
        return false;
    }
    return self->stateLoad(stream);
}

// ---- audio and note ports

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::clapAudioPortsCount(const clap_plugin* plugin, bool isInput) noexcept {
    auto* self = from(plugin);
    if (!self) return 0;
    self->ensureMainThread("clap_plugin_audio_ports.count");
    return self->audioPortsCount(isInput);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapAudioPortsInfo(const clap_plugin* plugin, uint32_t index, bool isInput,
                                      clap_audio_port_info* info) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_audio_ports.get");
    // The thread check comes first, so a null info on a wrong thread produces two reports.
    if (!info) {
        self->hostMisbehaving("clap_plugin_audio_ports.get() was called with a null info");
        return false;
    }
    return self->audioPortsInfo(index, isInput, info);
}

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::clapNotePortsCount(const clap_plugin* plugin, bool isInput) noexcept {
    auto* self = from(plugin);
    if (!self) return 0;
    self->ensureMainThread("clap_plugin_note_ports.count");
    return self->notePortsCount(isInput);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapNotePortsInfo(const clap_plugin* plugin, uint32_t index, bool isInput,
                                     clap_note_port_info* info) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_note_ports.get");
    if (!info) {
        self->hostMisbehaving("clap_plugin_note_ports.get() was called with a null info");
        return false;
    }
    return self->notePortsInfo(index, isInput, info);
}

// ---- params

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::clapParamsCount(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return 0;
    self->ensureMainThread("clap_plugin_params.count");
    return self->paramsCount();
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapParamsInfo(const clap_plugin* plugin, uint32_t paramIndex,
                                  clap_param_info* info) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_params.get_info");
    if (!info) {
        self->hostMisbehaving("clap_plugin_params.get_info() was called with a null info");
        return false;
    }
    return self->paramsInfo(paramIndex, info);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapParamsValue(const clap_plugin* plugin, clap_id paramId,
                                   double* value) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_params.get_value");
    if (!value) {
        self->hostMisbehaving("clap_plugin_params.get_value() was called with a null value");
        return false;
    }
    return self->paramsValue(paramId, value);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapParamsValueToText(const clap_plugin* plugin, clap_id paramId, double value,
                                         char* display, uint32_t size) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_params.value_to_text");
    // A size of 0 leaves no room even for a terminating null, so it is rejected just like a null
    // buffer.
    if (!display || size == 0) {
        self->hostMisbehaving("clap_plugin_params.value_to_text() was called without a buffer");
        return false;
    }
    return self->paramsValueToText(paramId, value, display, size);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapParamsTextToValue(const clap_plugin* plugin, clap_id paramId,
                                         const char* display, double* value) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_params.text_to_value");
    // Both pointers are needed: the text is read and the parsed number is written through value.
    if (!display || !value) {
        self->hostMisbehaving("clap_plugin_params.text_to_value() was called with a null text "
                              "or value");
        return false;
    }
    return self->paramsTextToValue(paramId, display, value);
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapParamsFlush(const clap_plugin* plugin, const clap_input_events* in,
                                   const clap_output_events* out) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    // While active, flush is expected on the audio thread; otherwise on the main thread, so
    // _isActive picks which check runs.
    if (self->_isActive)
        self->ensureAudioThread("clap_plugin_params.flush");
    else
        self->ensureMainThread("clap_plugin_params.flush");
    // Both lists must exist and expose size, get and try_push, since paramsFlush reads the input
    // and pushes to the output without further checks.
    if (!in || !in->size || !in->get || !out || !out->try_push) {
        self->hostMisbehaving("clap_plugin_params.flush() was called without usable event lists");
        return;
    }
    self->paramsFlush(in, out);
}

// ---- timer and fd support

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapOnTimer(const clap_plugin* plugin, clap_id timerId) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    // Timer ids arriving here are the ones the host wrote out in timerSupportRegister.
    self->ensureMainThread("clap_plugin_timer_support.on_timer");
    self->onTimer(timerId);
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapOnPosixFd(const clap_plugin* plugin, int fd,
                                 clap_posix_fd_flags_t flags) noexcept {
    auto* self = from(plugin);
    if (!self) return;
    self->ensureMainThread("clap_plugin_posix_fd_support.on_fd");
    self->onPosixFd(fd, flags);
}

// ---- latency, tail, render, voice info

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::clapLatencyGet(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return 0;
    // Latency is read on the main thread, matching latency.h's rule for get.
    self->ensureMainThread("clap_plugin_latency.get");
    return self->latencyGet();
}

template <MisbehaviourHandler h, CheckingLevel l>
uint32_t Plugin<h, l>::clapTailGet(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    // No thread check here because tail.h allows get from the main or the audio thread; a failed
    // lookup answers 0, a tail of no length.
    return self ? self->tailGet() : 0;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapRenderHasHardRealtimeRequirement(const clap_plugin* plugin) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_render.has_hard_realtime_requirement");
    return self->renderHasHardRealtimeRequirement();
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapRenderSet(const clap_plugin* plugin, clap_plugin_render_mode mode) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_render.set");
    // The mode is passed on as given; a value other than realtime or offline goes to renderSet
    // unchanged.
    return self->renderSet(mode);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapVoiceInfoGet(const clap_plugin* plugin, clap_voice_info* info) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_voice_info.get");
    // info is the record the plug-in fills, so a null one is refused before voiceInfoGet can write
    // through it.
    if (!info) {
        self->hostMisbehaving("clap_plugin_voice_info.get() was called with a null info");
        return false;
    }
    return self->voiceInfoGet(info);
}

// ---- call tables

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_state Plugin<h, l>::_pluginState = {clapStateSave, clapStateLoad};

// Each table is one static const object per template instantiation, initialised positionally, so
// the callbacks must stay in the C struct's field order.
template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_audio_ports Plugin<h, l>::_pluginAudioPorts = {clapAudioPortsCount,
                                                                 clapAudioPortsInfo};

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_note_ports Plugin<h, l>::_pluginNotePorts = {clapNotePortsCount,
                                                               clapNotePortsInfo};

// Order here is count, get_info, get_value, value_to_text, text_to_value, flush; swapping two
// entries of matching signature would still compile but route the host's calls to the wrong
// callback.
template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_params Plugin<h, l>::_pluginParams = {
    clapParamsCount,       clapParamsInfo,        clapParamsValue,
    clapParamsValueToText, clapParamsTextToValue, clapParamsFlush};

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_timer_support Plugin<h, l>::_pluginTimerSupport = {clapOnTimer};

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_posix_fd_support Plugin<h, l>::_pluginPosixFdSupport = {clapOnPosixFd};

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_latency Plugin<h, l>::_pluginLatency = {clapLatencyGet};

// Points at clapTailGet, the one callback that skips the thread check.
template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_tail Plugin<h, l>::_pluginTail = {clapTailGet};

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_render Plugin<h, l>::_pluginRender = {clapRenderHasHardRealtimeRequirement,
                                                        clapRenderSet};

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_voice_info Plugin<h, l>::_pluginVoiceInfo = {clapVoiceInfoGet};

} // namespace clap::helpers
