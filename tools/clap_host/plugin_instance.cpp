/*
 * Drives one CLAP plug-in the way a host would, keeping active and processing flags, input and
 * output audio buffers, an output event list and a steady-time counter. activate sizes the buffers
 * from the audio ports unless setAudioPorts chose them. process starts processing on first use,
 * grows the buffers, builds the clap_process record and advances steady time. Calls that have a
 * thread role run inside an AudioRole scope so the host's thread-check answers match. Extension
 * wrappers fetch the extension on each call and answer empty when it is missing.
 */
#include "clap_host/plugin_instance.h"

#include <cstring>

#include "clap_host/host.h"

namespace trovane::claphost {

// Marks the calling code as the host's audio thread for the scope of one call.
class PluginInstance::AudioRole {
public:
    // Saves the host's current role and, only when autoThreadRoles is on, sets Audio (or Main when
    // audio is false); the destructor restores the saved role, so nested scopes unwind correctly.
    explicit AudioRole(Host& host, bool audio = true)
        : _host(host), _saved(host.threadRole()), _active(host.autoThreadRoles) {
        if (_active) host.setThreadRole(audio ? ThreadRole::Audio : ThreadRole::Main);
    }
    ~AudioRole() {
        if (_active) _host.setThreadRole(_saved);
    }

private:
    Host& _host;
    ThreadRole _saved;
    bool _active;
};

PluginInstance::PluginInstance(const clap_plugin* plugin, Host& host)
    : _plugin(plugin), _host(host) {
    // Attaching lets the host fire timers, fds and main-thread callbacks into this plug-in.
    host.attach(plugin);
}

PluginInstance::~PluginInstance() {
    destroy();
}

bool PluginInstance::init() {
    return _plugin && _plugin->init(_plugin);
}

void PluginInstance::destroy() {
    // Clearing _plugin makes a second destroy, including the destructor's, do nothing; detaching
    // from the host stops timers and callbacks from reaching a destroyed plug-in.
    if (!_plugin) return;
    _plugin->destroy(_plugin);
    _host.attach(nullptr);
    _plugin = nullptr;
    _active = _processing = false;
}

const void* PluginInstance::extension(const char* id) const {
    return _plugin ? _plugin->get_extension(_plugin, id) : nullptr;
}

// ---- lifecycle

bool PluginInstance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
    if (!_plugin) return false;
    if (!_portsChosen) sizeBuffersFromPorts(maxFrames);
    // activate and deactivate run with the main role (audio = false).
    AudioRole role(_host, false);
    // A failed activate does not clear an earlier success: _active stays true if it already was.
    _active = _plugin->activate(_plugin, sampleRate, minFrames, maxFrames) || _active;
    return _active;
}

void PluginInstance::deactivate() {
    if (!_plugin) return;
    AudioRole role(_host, false);
    _plugin->deactivate(_plugin);
    _active = _processing = false;
}

bool PluginInstance::startProcessing() {
    if (!_plugin) return false;
    AudioRole role(_host);
    _processing = _plugin->start_processing(_plugin) || _processing;
    return _processing;
}

void PluginInstance::stopProcessing() {
    if (!_plugin) return;
    AudioRole role(_host);
    _plugin->stop_processing(_plugin);
    _processing = false;
}

void PluginInstance::reset() {
    if (!_plugin) return;
    AudioRole role(_host);
    _plugin->reset(_plugin);
}

// ---- processing

void PluginInstance::sizeBuffersFromPorts(uint32_t maxFrames) {
    std::vector<uint32_t> ins, outs;
    // A port whose info the plug-in refuses counts as zero channels, so buffer port indexes still
    // line up with the plug-in's.
    for (uint32_t i = 0; i < audioPortsCount(true); ++i)
        ins.push_back(audioPortsInfo(i, true).value_or(clap_audio_port_info{}).channel_count);
    for (uint32_t i = 0; i < audioPortsCount(false); ++i)
        outs.push_back(audioPortsInfo(i, false).value_or(clap_audio_port_info{}).channel_count);
    _inputs = AudioBuffers(ins, maxFrames);
    _outputs = AudioBuffers(outs, maxFrames);
}

void PluginInstance::setAudioPorts(std::vector<uint32_t> inputChannels,
                                   std::vector<uint32_t> outputChannels, uint32_t maxFrames) {
    _inputs = AudioBuffers(std::move(inputChannels), maxFrames);
    _outputs = AudioBuffers(std::move(outputChannels), maxFrames);
    _portsChosen = true;
}

clap_process_status PluginInstance::process(uint32_t frames) {
    InputEvents none;
    return process(frames, none);
}

clap_process_status PluginInstance::process(uint32_t frames, const InputEvents& in) {
    if (!_plugin) return CLAP_PROCESS_ERROR;
    if (_active && !_processing) startProcessing();
    // Buffers only grow: with maxFrames 4096, an 8192-frame block rebuilds both sets with the same
    // per-port channel counts at 8192 frames, while a 64-frame block keeps them.
    auto grow = [frames](AudioBuffers& buffers) {
        if (frames <= buffers.maxFrames()) return;
        std::vector<uint32_t> layout;
        for (uint32_t p = 0; p < buffers.portCount(); ++p)
            layout.push_back(buffers.channelCount(p));
        buffers = AudioBuffers(layout, frames);
    };
    grow(_inputs);
    grow(_outputs);
    // Zeroing the outputs and clearing the event list means outputs() and output() show only what
    // this block wrote.
    _outputs.zero();
    _out.clear();

    clap_process block{};
    // The block carries the steady time from before this call, which then advances, so successive
    // 64-frame blocks get 0, 64, 128.
    block.steady_time = _steadyTime;
    block.frames_count = frames;
    block.transport = _transport ? &*_transport : nullptr;
    block.audio_inputs = _inputs.clap();
    block.audio_inputs_count = _inputs.portCount();
    block.audio_outputs = _outputs.clap();
    block.audio_outputs_count = _outputs.portCount();
    block.in_events = in.clap();
    block.out_events = _out.clap();
    _steadyTime += frames;
    return process(block);
}

clap_process_status PluginInstance::process(const clap_process& block) {
    if (!_plugin) return CLAP_PROCESS_ERROR;
    // Every process path ends here, so the raw-record overload also runs under the audio role.
    AudioRole role(_host);
    return _plugin->process(_plugin, &block);
}

// ---- params

uint32_t PluginInstance::paramsCount() const {
    const auto* p = params();
    return p ? p->count(_plugin) : 0;
}

std::optional<clap_param_info> PluginInstance::paramsInfo(uint32_t index) const {
    const auto* p = params();
    clap_param_info info{};
    if (!p || !p->get_info(_plugin, index, &info)) return std::nullopt;
    return info;
}

std::optional<double> PluginInstance::paramsValue(clap_id id) const {
    const auto* p = params();
    double value = 0;
    if (!p || !p->get_value(_plugin, id, &value)) return std::nullopt;
    return value;
}

std::optional<std::string> PluginInstance::paramsValueToText(clap_id id, double value,
                                                             uint32_t capacity) const {
    const auto* p = params();
    if (!p) return std::nullopt;
    // One guard byte past the capacity shows an overrun.
    std::vector<char> buffer(capacity + 1, '\x7f');
    if (!p->value_to_text(_plugin, id, value, buffer.data(), capacity)) return std::nullopt;
    if (buffer[capacity] != '\x7f') return std::string("<buffer overrun>");
    // strnlen caps the length at capacity when the plug-in left no terminator.
    return std::string(buffer.data(), strnlen(buffer.data(), capacity));
}

std::optional<double> PluginInstance::paramsTextToValue(clap_id id, const std::string& text) const {
    const auto* p = params();
    double value = 0;
    if (!p || !p->text_to_value(_plugin, id, text.c_str(), &value)) return std::nullopt;
    return value;
}

void PluginInstance::paramsFlush(const InputEvents& in, OutputEvents& out) {
    const auto* p = params();
    if (!p) return;
    // Uses the audio role while active and the main role otherwise.
    AudioRole role(_host, _active);
    p->flush(_plugin, in.clap(), out.clap());
}

// ---- state

std::optional<std::vector<uint8_t>> PluginInstance::stateSave(uint64_t maxPerCall) const {
    const auto* s = state();
    // maxPerCall limits each write, so the plug-in must loop until all its bytes are taken.
    MemoryOStream stream(maxPerCall);
    if (!s || !s->save(_plugin, stream.clap())) return std::nullopt;
    return stream.data();
}

bool PluginInstance::stateLoad(const std::vector<uint8_t>& data, uint64_t maxPerCall) const {
    const auto* s = state();
    MemoryIStream stream(data, maxPerCall);
    return s && s->load(_plugin, stream.clap());
}

// ---- ports

uint32_t PluginInstance::audioPortsCount(bool isInput) const {
    const auto* a = audioPorts();
    return a ? a->count(_plugin, isInput) : 0;
}

std::optional<clap_audio_port_info> PluginInstance::audioPortsInfo(uint32_t index,
                                                                   bool isInput) const {
    const auto* a = audioPorts();
    clap_audio_port_info info{};
    if (!a || !a->get(_plugin, index, isInput, &info)) return std::nullopt;
    return info;
}

uint32_t PluginInstance::notePortsCount(bool isInput) const {
    const auto* n = notePorts();
    return n ? n->count(_plugin, isInput) : 0;
}

std::optional<clap_note_port_info> PluginInstance::notePortsInfo(uint32_t index,
                                                                 bool isInput) const {
    const auto* n = notePorts();
    clap_note_port_info info{};
    if (!n || !n->get(_plugin, index, isInput, &info)) return std::nullopt;
    return info;
}

} // namespace trovane::claphost
