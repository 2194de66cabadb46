// Set-up, activation and the block: VST3 buffers, events, parameter queues and transport
// turned into one CLAP process call per slice of at most the activated block size.

#include "clapwrapper/component.h"

#include "clapwrapper/thread_roles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clapwrapper {
namespace {

constexpr uint32_t kEventCapacity = 8192;
constexpr uint32_t kMaxBlock = 1u << 16;
constexpr uint32_t kDefaultBlock = 1024;

// What a host can mean on its timelines: anything beyond (or not finite) counts as absent.
// Either bound times its fixed-point factor, doubled, stays well inside 64 bits. The tempo's
// bound is the plug-in's.
constexpr double kMaxSeconds = 1e9; // some 31 years
constexpr double kMaxBeats = 1e9;   // quarter notes

// value x factor rounded, when |value| <= limit; false (out untouched) otherwise or for NaN.
bool toFixed(double value, double limit, double factor, int64_t& out) noexcept {
    if (!(std::fabs(value) <= limit)) return false;
    out = std::llround(value * factor);
    return true;
}

uint32_t clampOffset(int32 offset, uint32_t frames) {
    if (offset <= 0 || frames == 0) return 0;
    return std::min(static_cast<uint32_t>(offset), frames - 1);
}

uint64_t allChannels(int32 channels) {
    if (channels <= 0) return 0;
    return channels >= 64 ? ~uint64_t{0} : (uint64_t{1} << channels) - 1;
}

bool isSilent(const Vst::AudioBusBuffers& bus, uint32_t frames) noexcept {
    if (bus.channelBuffers32 == nullptr) return true;
    for (int32 c = 0; c < bus.numChannels; ++c) {
        const float* x = bus.channelBuffers32[c];
        if (x == nullptr) continue;
        for (uint32_t i = 0; i < frames; ++i)
            if (x[i] != 0.0f) return false;
    }
    return true;
}

// Zeroes what the host gave as outputs (all of it: the block could not be processed).
void silenceOutputs(Vst::ProcessData& data, uint32_t frames) noexcept {
    if (data.outputs == nullptr || data.numOutputs <= 0) return;
    for (int32 b = 0; b < data.numOutputs; ++b) {
        Vst::AudioBusBuffers& bus = data.outputs[b];
        if (bus.channelBuffers32 == nullptr || bus.numChannels <= 0) continue;
        for (int32 c = 0; c < bus.numChannels; ++c) {
            if (data.symbolicSampleSize == Vst::kSample64) {
                if (bus.channelBuffers64[c] != nullptr)
                    std::memset(bus.channelBuffers64[c], 0, frames * sizeof(double));
            } else if (bus.channelBuffers32[c] != nullptr) {
                std::memset(bus.channelBuffers32[c], 0, frames * sizeof(float));
            }
        }
        bus.silenceFlags = allChannels(bus.numChannels);
    }
}

} // namespace

tresult Component::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == Vst::kSample32 ? kResultTrue : kResultFalse;
}

tresult Component::setupProcessing(Vst::ProcessSetup& setup) {
    if (setup.symbolicSampleSize != Vst::kSample32) return kResultFalse;
    // Refused at set-up already: the plug-in would not activate at such a rate.
    if (!(setup.sampleRate >= _limits.minSampleRate) || !(setup.sampleRate > 0) ||
        !std::isfinite(setup.sampleRate))
        return kInvalidArgument;
    // Takes effect at the next activation: a CLAP plug-in keeps its rate while active.
    _setup = setup;
    return kResultOk;
}

void Component::prepareBuffers(uint32_t maxFrames) {
    _maxFrames = maxFrames;
    // Beyond the events of any kind, room for the last point of every parameter.
    const auto params = static_cast<uint32_t>(std::max(_paramTable.count(), 0));
    _inEvents.reserve(kEventCapacity, params);
    _lastPointBlock.assign(params, 0);
    _lastPointIndex.assign(params, 0);
    _blockSerial = 0;
    std::size_t outChannels = 0;
    for (bool isInput : {true, false}) {
        auto& buses = isInput ? _audioIn : _audioOut;
        auto& ports = isInput ? _inPorts : _outPorts;
        auto& clap = isInput ? _clapIn : _clapOut;
        ports.assign(buses.size(), PortBuffers{});
        clap.assign(buses.size(), clap_audio_buffer{});
        for (std::size_t p = 0; p < buses.size(); ++p) {
            ports[p].channels = static_cast<uint32_t>(std::max(buses[p].channels, 0));
            ports[p].active = buses[p].active;
            ports[p].pointers.assign(ports[p].channels, nullptr);
            if (!isInput) {
                // Each output channel has scratch of its own: outputs never share memory.
                ports[p].scratch = outChannels * maxFrames;
                outChannels += ports[p].channels;
            }
            clap[p].data32 = ports[p].pointers.data();
            clap[p].channel_count = ports[p].channels;
        }
    }
    _silence.assign(maxFrames, 0.0f);
    _discard.assign(static_cast<std::size_t>(maxFrames) * std::max<std::size_t>(outChannels, 1),
                    0.0f);
}

tresult Component::setActive(TBool state) {
    if (_plugin == nullptr) return state ? kNotInitialized : kResultOk;
    if (!state) {
        deactivateNow();
        return kResultOk;
    }
    if (_active.load()) return kResultOk;
    RoleScope main(ThreadRole::Main);
    uint32_t maxFrames = _setup.maxSamplesPerBlock > 0
                             ? static_cast<uint32_t>(_setup.maxSamplesPerBlock)
                             : kDefaultBlock;
    maxFrames = std::min(maxFrames, kMaxBlock);
    prepareBuffers(maxFrames);
    if (!_plugin->activate(_plugin, _setup.sampleRate, 1, maxFrames)) return kResultFalse;
    _activeRate = _setup.sampleRate;
    _steadyTime = 0;
    _active.store(true);
    return kResultOk;
}

void Component::deactivateNow() noexcept {
    if (!_active.load()) return;
    stopProcessingNow();
    RoleScope main(ThreadRole::Main);
    _plugin->deactivate(_plugin);
    _active.store(false);
    drainEdits();
}

bool Component::startProcessingNow() noexcept {
    if (_processing.load()) return true;
    if (!_active.load()) return false;
    RoleScope audio(ThreadRole::Audio);
    if (!_plugin->start_processing(_plugin)) return false;
    _processing.store(true);
    return true;
}

void Component::stopProcessingNow() noexcept {
    if (!_processing.load()) return;
    RoleScope audio(ThreadRole::Audio);
    _plugin->stop_processing(_plugin);
    // A VST3 host restarts processing after a stop as after a seek: from a clean state.
    _plugin->reset(_plugin);
    _processing.store(false);
}

tresult Component::setProcessing(TBool state) {
    if (_plugin == nullptr || !_active.load()) return state ? kNotInitialized : kResultOk;
    if (!state) {
        stopProcessingNow();
        return kResultOk;
    }
    return startProcessingNow() ? kResultOk : kResultFalse;
}

uint32 Component::getLatencySamples() {
    if (_plugin == nullptr || _latency == nullptr || !_active.load()) return 0;
    RoleScope main(ThreadRole::Main);
    return _latency->get(_plugin);
}

uint32 Component::getTailSamples() {
    // Without a tail of its own a plug-in may sound on after its input ends: never cut it off.
    if (_plugin == nullptr || _tail == nullptr || !_active.load()) return Vst::kInfiniteTail;
    const uint32_t tail = _tail->get(_plugin);
    return tail >= INT32_MAX ? Vst::kInfiniteTail : tail;
}

uint32 Component::getProcessContextRequirements() {
    using R = Vst::IProcessContextRequirements;
    return R::kNeedProjectTimeMusic | R::kNeedBarPositionMusic | R::kNeedCycleMusic |
           R::kNeedTempo | R::kNeedTimeSignature | R::kNeedTransportState;
}

tresult Component::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                      Vst::SpeakerArrangement* outputs, int32 numOuts) {
    // The plug-in's ports are fixed: only their own arrangements are accepted.
    if (numIns != static_cast<int32>(_audioIn.size()) ||
        numOuts != static_cast<int32>(_audioOut.size()))
        return kResultFalse;
    if ((numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
        return kInvalidArgument;
    for (int32 i = 0; i < numIns; ++i)
        if (inputs[i] != _audioIn[static_cast<std::size_t>(i)].arrangement) return kResultFalse;
    for (int32 i = 0; i < numOuts; ++i)
        if (outputs[i] != _audioOut[static_cast<std::size_t>(i)].arrangement) return kResultFalse;
    return kResultOk;
}

tresult Component::getBusArrangement(Vst::BusDirection dir, int32 index,
                                     Vst::SpeakerArrangement& arr) {
    const auto* list = busList(Vst::kAudio, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    arr = (*list)[static_cast<std::size_t>(index)].arrangement;
    return kResultOk;
}

void Component::collectEvents(Vst::ProcessData& data, uint32_t frames) noexcept {
    Vst::IEventList* list = data.inputEvents;
    const int32 n = list != nullptr ? list->getEventCount() : 0;
    for (int32 i = 0; i < n; ++i) {
        Vst::Event e{};
        if (list->getEvent(i, e) != kResultOk) continue;
        if (e.type != Vst::Event::kNoteOnEvent && e.type != Vst::Event::kNoteOffEvent) continue;
        if (e.busIndex < 0 || e.busIndex >= static_cast<int32>(_eventIn.size())) continue;
        const bool on = e.type == Vst::Event::kNoteOnEvent;
        const int16 channel = on ? e.noteOn.channel : e.noteOff.channel;
        const int16 pitch = on ? e.noteOn.pitch : e.noteOff.pitch;
        if (channel < 0 || channel > 15 || pitch < 0 || pitch > 127) continue;
        StoredEvent s{};
        s.note.header = eventHeader(on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF,
                                    sizeof(clap_event_note), clampOffset(e.sampleOffset, frames));
        s.note.note_id = on ? e.noteOn.noteId : e.noteOff.noteId;
        s.note.port_index =
            static_cast<int16_t>(_eventIn[static_cast<std::size_t>(e.busIndex)].portIndex);
        s.note.channel = channel;
        s.note.key = pitch;
        const float velocity = on ? e.noteOn.velocity : e.noteOff.velocity;
        s.note.velocity = std::isfinite(velocity) ? std::clamp(velocity, 0.0f, 1.0f) : 0.0;
        _inEvents.push(s);
    }
}

void Component::collectParamChanges(Vst::IParameterChanges* changes, uint32_t frames) noexcept {
    const int32 queues = changes != nullptr ? changes->getParameterCount() : 0;
    for (int32 q = 0; q < queues; ++q) {
        Vst::IParamValueQueue* queue = changes->getParameterData(q);
        if (queue == nullptr) continue;
        const ParamEntry* p = _paramTable.find(queue->getParameterId());
        if (p == nullptr) continue;
        // Every point acts at its own sample, not only the last of the block. A queue's times
        // never run backwards, so that its last point is also its latest.
        const int32 points = queue->getPointCount();
        uint32_t latest = 0;
        for (int32 i = 0; i < points; ++i) {
            int32 offset = 0;
            double value = 0;
            if (queue->getPoint(i, offset, value) != kResultOk) continue;
            const double plain = ParamTable::toPlain(*p, value);
            const uint32_t time = std::max(latest, clampOffset(offset, frames));
            latest = time;
            StoredEvent s{};
            if (!p->isMidi()) {
                s.param = paramValueEvent(p->clapId, p->cookie, plain, time);
            } else {
                const auto v = static_cast<uint32_t>(plain);
                const auto ch = static_cast<uint8_t>(p->midiChannel);
                s.midi.header = eventHeader(CLAP_EVENT_MIDI, sizeof(clap_event_midi), time);
                s.midi.port_index = static_cast<uint16_t>(_eventIn.front().portIndex);
                if (p->midiSlot < 128) {
                    s.midi.data[0] = static_cast<uint8_t>(0xB0 | ch);
                    s.midi.data[1] = static_cast<uint8_t>(p->midiSlot);
                    s.midi.data[2] = static_cast<uint8_t>(v);
                } else if (p->midiSlot == ParamTable::kSlotAftertouch) {
                    s.midi.data[0] = static_cast<uint8_t>(0xD0 | ch);
                    s.midi.data[1] = static_cast<uint8_t>(v);
                } else if (p->midiSlot == ParamTable::kSlotPitchBend) {
                    s.midi.data[0] = static_cast<uint8_t>(0xE0 | ch);
                    s.midi.data[1] = static_cast<uint8_t>(v & 0x7F);
                    s.midi.data[2] = static_cast<uint8_t>((v >> 7) & 0x7F);
                } else {
                    s.midi.data[0] = static_cast<uint8_t>(0xC0 | ch);
                    s.midi.data[1] = static_cast<uint8_t>(v);
                }
            }
            // Earlier points give way when the buffer is full; the last one stays.
            if (i + 1 < points)
                _inEvents.push(s);
            else
                keepLastPoint(*p, s);
        }
    }
}

void Component::keepLastPoint(const ParamEntry& p, const StoredEvent& event) noexcept {
    const auto param = static_cast<std::size_t>(&p - _paramTable.at(0));
    if (param >= _lastPointBlock.size()) { // a parameter added since activation
        _inEvents.pushReserved(event);
        return;
    }
    if (_lastPointBlock[param] != _blockSerial) {
        // The first queue of this parameter in the block: the reserved room has a place for it.
        if (_inEvents.pushReserved(event)) {
            _lastPointBlock[param] = _blockSerial;
            _lastPointIndex[param] = _inEvents.size() - 1;
        }
        return;
    }
    // A second queue for the same parameter: its last point replaces the first queue's when
    // there is no room for both.
    if (_inEvents.push(event)) {
        _lastPointIndex[param] = _inEvents.size() - 1;
    } else {
        StoredEvent& kept = _inEvents.at(_lastPointIndex[param]);
        if (event.header.time >= kept.header.time) kept = event;
    }
}

void Component::buildTransport(const Vst::ProcessContext* ctx) noexcept {
    _hasTransport = ctx != nullptr;
    if (ctx == nullptr) return;
    using C = Vst::ProcessContext;
    clap_event_transport& t = _transport;
    t = clap_event_transport{};
    t.header = eventHeader(CLAP_EVENT_TRANSPORT, sizeof(clap_event_transport), 0);
    if (ctx->state & C::kPlaying) t.flags |= CLAP_TRANSPORT_IS_PLAYING;
    if (ctx->state & C::kRecording) t.flags |= CLAP_TRANSPORT_IS_RECORDING;
    if (ctx->state & C::kCycleActive) t.flags |= CLAP_TRANSPORT_IS_LOOP_ACTIVE;
    // Samples count at the rate the plug-in runs at, whatever rate the context names.
    if (toFixed(static_cast<double>(ctx->projectTimeSamples) / _activeRate, kMaxSeconds,
                CLAP_SECTIME_FACTOR, t.song_pos_seconds))
        t.flags |= CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
    if ((ctx->state & C::kProjectTimeMusicValid) &&
        toFixed(ctx->projectTimeMusic, kMaxBeats, CLAP_BEATTIME_FACTOR, t.song_pos_beats))
        t.flags |= CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
    if ((ctx->state & C::kBarPositionValid) &&
        !toFixed(ctx->barPositionMusic, kMaxBeats, CLAP_BEATTIME_FACTOR, t.bar_start))
        t.bar_start = 0;
    if ((ctx->state & C::kTempoValid) && ctx->tempo > 0 && ctx->tempo > _limits.minTempo &&
        ctx->tempo <= _limits.maxTempo && std::isfinite(ctx->tempo)) {
        t.flags |= CLAP_TRANSPORT_HAS_TEMPO;
        t.tempo = ctx->tempo;
    }
    if ((ctx->state & C::kTimeSigValid) && ctx->timeSigNumerator > 0 &&
        ctx->timeSigNumerator <= 65535 && ctx->timeSigDenominator > 0 &&
        ctx->timeSigDenominator <= 65535) {
        t.flags |= CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
        t.tsig_num = static_cast<uint16_t>(ctx->timeSigNumerator);
        t.tsig_denom = static_cast<uint16_t>(ctx->timeSigDenominator);
    }
    if ((ctx->state & C::kCycleValid) &&
        !(toFixed(ctx->cycleStartMusic, kMaxBeats, CLAP_BEATTIME_FACTOR, t.loop_start_beats) &&
          toFixed(ctx->cycleEndMusic, kMaxBeats, CLAP_BEATTIME_FACTOR, t.loop_end_beats)))
        t.loop_start_beats = t.loop_end_beats = 0;
}

void Component::advanceTransport(uint32_t frames) noexcept {
    // Later slices of a long block start later on the timelines; a timeline that would leave
    // the bounds is dropped rather than wrapped.
    if (!_hasTransport) return;
    clap_event_transport& t = _transport;
    const double seconds = frames / _activeRate;
    int64_t step = 0;
    if (t.flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) {
        if (toFixed(seconds, kMaxSeconds, CLAP_SECTIME_FACTOR, step) &&
            std::fabs(static_cast<double>(t.song_pos_seconds + step)) <=
                kMaxSeconds * CLAP_SECTIME_FACTOR)
            t.song_pos_seconds += step;
        else
            t.flags &= ~CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
    }
    if ((t.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) && (t.flags & CLAP_TRANSPORT_HAS_TEMPO) &&
        (t.flags & CLAP_TRANSPORT_IS_PLAYING)) {
        if (toFixed(seconds * t.tempo / 60.0, kMaxBeats, CLAP_BEATTIME_FACTOR, step) &&
            std::fabs(static_cast<double>(t.song_pos_beats + step)) <=
                kMaxBeats * CLAP_BEATTIME_FACTOR)
            t.song_pos_beats += step;
        else
            t.flags &= ~CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
    }
}

void Component::mapBuffers(const Vst::ProcessData& data, uint32_t offset) noexcept {
    for (bool isInput : {true, false}) {
        auto& ports = isInput ? _inPorts : _outPorts;
        const Vst::AudioBusBuffers* given = isInput ? data.inputs : data.outputs;
        const int32 count = isInput ? data.numInputs : data.numOutputs;
        for (std::size_t p = 0; p < ports.size(); ++p) {
            const Vst::AudioBusBuffers* bus =
                ports[p].active && given != nullptr && static_cast<int32>(p) < count ? &given[p]
                                                                                     : nullptr;
            for (uint32_t c = 0; c < ports[p].channels; ++c) {
                float* host = bus != nullptr && bus->channelBuffers32 != nullptr &&
                                      static_cast<int32>(c) < bus->numChannels
                                  ? bus->channelBuffers32[c]
                                  : nullptr;
                if (host != nullptr)
                    ports[p].pointers[c] = host + offset;
                else
                    ports[p].pointers[c] =
                        isInput ? _silence.data()
                                : _discard.data() + ports[p].scratch + c * _maxFrames;
            }
        }
    }
}

tresult Component::process(Vst::ProcessData& data) {
    const uint32_t frames = data.numSamples > 0 ? static_cast<uint32_t>(data.numSamples) : 0;
    if (_plugin == nullptr || !_active.load()) {
        silenceOutputs(data, frames);
        return kNotInitialized;
    }
    if (data.symbolicSampleSize != Vst::kSample32) {
        silenceOutputs(data, frames);
        return kInvalidArgument;
    }
    RoleScope audio(ThreadRole::Audio);
    // A host that forgot setProcessing(true) still gets its block processed.
    if (!startProcessingNow()) {
        silenceOutputs(data, frames);
        return kResultOk;
    }

    _inEvents.clear();
    if (++_blockSerial == 0) { // after 2^32 blocks: no block may look like the current one
        std::fill(_lastPointBlock.begin(), _lastPointBlock.end(), 0);
        _blockSerial = 1;
    }
    collectEvents(data, frames);
    collectParamChanges(data.inputParameterChanges, frames);
    _inEvents.sortByTime();
    _block = &data;
    _blockOffset = 0;

    if (frames == 0) {
        // Parameter changes without audio.
        if (_params != nullptr && _params->flush != nullptr)
            _params->flush(_plugin, _inEvents.slice(0, UINT32_MAX), &_outList);
        finishOutputs(data, 0);
        _block = nullptr;
        return kResultOk;
    }

    buildTransport(data.processContext);
    for (uint32_t offset = 0; offset < frames;) {
        const uint32_t n = std::min(_maxFrames, frames - offset);
        mapBuffers(data, offset);
        _blockOffset = offset;
        clap_process p{};
        p.steady_time = _steadyTime;
        p.frames_count = n;
        p.transport = _hasTransport ? &_transport : nullptr;
        p.audio_inputs = _clapIn.empty() ? nullptr : _clapIn.data();
        p.audio_outputs = _clapOut.empty() ? nullptr : _clapOut.data();
        p.audio_inputs_count = static_cast<uint32_t>(_clapIn.size());
        p.audio_outputs_count = static_cast<uint32_t>(_clapOut.size());
        p.in_events = _inEvents.slice(offset, offset + n);
        p.out_events = &_outList;
        _plugin->process(_plugin, &p);
        _steadyTime += n;
        advanceTransport(n);
        offset += n;
    }
    finishOutputs(data, frames);
    _block = nullptr;
    return kResultOk;
}

void Component::finishOutputs(Vst::ProcessData& data, uint32_t frames) noexcept {
    if (data.outputs == nullptr) return;
    for (int32 b = 0; b < data.numOutputs; ++b) {
        Vst::AudioBusBuffers& bus = data.outputs[b];
        // Buffers of a bus the host did not activate hold silence, whatever they held before.
        const bool inactive =
            static_cast<std::size_t>(b) < _outPorts.size() && !_outPorts[b].active;
        if (inactive && bus.channelBuffers32 != nullptr)
            for (int32 c = 0; c < bus.numChannels; ++c)
                if (bus.channelBuffers32[c] != nullptr)
                    std::memset(bus.channelBuffers32[c], 0, frames * sizeof(float));
        // Hosts skip work downstream of a silent bus; a bus with any sound carries no flag.
        bus.silenceFlags = isSilent(bus, frames) ? allChannels(bus.numChannels) : 0;
    }
}

bool CLAP_ABI Component::outputTryPush(const clap_output_events* list,
                                       const clap_event_header* event) {
    return static_cast<Component*>(list->ctx)->pushOutputEvent(event);
}

bool Component::pushOutputEvent(const clap_event_header* event) noexcept {
    if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID) return false;
    const int32 offset = static_cast<int32>(event->time + _blockOffset);
    switch (event->type) {
    case CLAP_EVENT_NOTE_ON:
    case CLAP_EVENT_NOTE_OFF: {
        if (_block == nullptr || _block->outputEvents == nullptr || _eventOut.empty()) return true;
        const auto* note = reinterpret_cast<const clap_event_note*>(event);
        Vst::Event e{};
        e.busIndex = 0;
        e.sampleOffset = offset;
        if (event->type == CLAP_EVENT_NOTE_ON) {
            e.type = Vst::Event::kNoteOnEvent;
            e.noteOn.channel = note->channel;
            e.noteOn.pitch = note->key;
            e.noteOn.velocity = static_cast<float>(note->velocity);
            e.noteOn.noteId = note->note_id;
        } else {
            e.type = Vst::Event::kNoteOffEvent;
            e.noteOff.channel = note->channel;
            e.noteOff.pitch = note->key;
            e.noteOff.velocity = static_cast<float>(note->velocity);
            e.noteOff.noteId = note->note_id;
        }
        _block->outputEvents->addEvent(e);
        return true;
    }
    case CLAP_EVENT_PARAM_VALUE: {
        const auto* pv = reinterpret_cast<const clap_event_param_value*>(event);
        const Vst::ParamID id = pv->param_id & 0x7FFFFFFF;
        const ParamEntry* p = _paramTable.find(id);
        if (p == nullptr || p->isMidi()) return true;
        const double normalized = ParamTable::toNormalized(*p, pv->value);
        if (_block != nullptr && _block->outputParameterChanges != nullptr) {
            int32 index = 0;
            if (auto* queue = _block->outputParameterChanges->addParameterData(id, index))
                queue->addPoint(offset, normalized, index);
        }
        _edits.push({Edit::Perform, id, normalized});
        return true;
    }
    case CLAP_EVENT_PARAM_GESTURE_BEGIN:
    case CLAP_EVENT_PARAM_GESTURE_END: {
        const auto* g = reinterpret_cast<const clap_event_param_gesture*>(event);
        _edits.push({event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? Edit::Begin : Edit::End,
                     g->param_id & 0x7FFFFFFF, 0.0});
        return true;
    }
    default:
        return true; // accepted and dropped: the host has no place for it
    }
}

} // namespace clapwrapper
