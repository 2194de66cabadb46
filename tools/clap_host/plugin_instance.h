#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <clap/clap.h>

#include "clap_host/audio_buffers.h"
#include "clap_host/event_lists.h"
#include "clap_host/streams.h"

namespace trovane::claphost {

class Host;

// One plug-in instance, driven as a host would. Wrappers answer nullopt/false/0 where the
// plug-in lacks the extension. Audio-thread calls run with the host's thread role set to audio
// (unless the host's autoThreadRoles is off). Destroying the wrapper destroys the plug-in.
class PluginInstance {
public:
    PluginInstance(const clap_plugin* plugin, Host& host);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    const clap_plugin* clap() const { return _plugin; }
    Host& host() const { return _host; }

    bool init();
    void destroy(); // clap_plugin.destroy once; the wrapper is inert afterwards

    const void* extension(const char* id) const;
    template <typename T> const T* extension(const char* id) const {
        return static_cast<const T*>(extension(id));
    }
    const clap_plugin_params* params() const {
        return extension<clap_plugin_params>(CLAP_EXT_PARAMS);
    }
    const clap_plugin_state* state() const { return extension<clap_plugin_state>(CLAP_EXT_STATE); }
    const clap_plugin_gui* gui() const { return extension<clap_plugin_gui>(CLAP_EXT_GUI); }
    const clap_plugin_audio_ports* audioPorts() const {
        return extension<clap_plugin_audio_ports>(CLAP_EXT_AUDIO_PORTS);
    }
    const clap_plugin_note_ports* notePorts() const {
        return extension<clap_plugin_note_ports>(CLAP_EXT_NOTE_PORTS);
    }

    // ---- lifecycle. activate sizes the audio buffers from the plug-in's audio ports unless
    // setAudioPorts chose them.
    bool activate(double sampleRate = 48000, uint32_t minFrames = 1, uint32_t maxFrames = 4096);
    void deactivate();
    bool startProcessing();
    void stopProcessing();
    void reset();
    bool active() const { return _active; }
    bool processing() const { return _processing; }

    // ---- processing
    void setAudioPorts(std::vector<uint32_t> inputChannels, std::vector<uint32_t> outputChannels,
                       uint32_t maxFrames = 4096);
    AudioBuffers& inputs() { return _inputs; }
    AudioBuffers& outputs() { return _outputs; }
    void setTransport(std::optional<clap_event_transport> transport) { _transport = transport; }
    OutputEvents& output() { return _out; } // what the last process pushed
    int64_t steadyTime() const { return _steadyTime; }

    // One block: starts processing first when active and not yet processing; clears output()
    // first; zeroes the output buffers; steady time advances by frames. Buffers grow to frames.
    clap_process_status process(uint32_t frames, const InputEvents& in);
    clap_process_status process(uint32_t frames);
    // The record as given (still with the audio role).
    clap_process_status process(const clap_process& block);

    // ---- params
    uint32_t paramsCount() const;
    std::optional<clap_param_info> paramsInfo(uint32_t index) const;
    std::optional<double> paramsValue(clap_id id) const;
    std::optional<std::string> paramsValueToText(clap_id id, double value,
                                                 uint32_t capacity = 256) const;
    std::optional<double> paramsTextToValue(clap_id id, const std::string& text) const;
    // On the audio thread while active, else on the main thread.
    void paramsFlush(const InputEvents& in, OutputEvents& out);

    // ---- state
    std::optional<std::vector<uint8_t>> stateSave(uint64_t maxPerCall = kNoLimit) const;
    bool stateLoad(const std::vector<uint8_t>& data, uint64_t maxPerCall = kNoLimit) const;

    // ---- ports
    uint32_t audioPortsCount(bool isInput) const;
    std::optional<clap_audio_port_info> audioPortsInfo(uint32_t index, bool isInput) const;
    uint32_t notePortsCount(bool isInput) const;
    std::optional<clap_note_port_info> notePortsInfo(uint32_t index, bool isInput) const;

private:
    class AudioRole;

    void sizeBuffersFromPorts(uint32_t maxFrames);

    const clap_plugin* _plugin;
    Host& _host;
    bool _active = false;
    bool _processing = false;
    bool _portsChosen = false;
    AudioBuffers _inputs;
    AudioBuffers _outputs;
    std::optional<clap_event_transport> _transport;
    OutputEvents _out;
    int64_t _steadyTime = 0;
};

} // namespace trovane::claphost
