// The stub plug-in and its library's front door: clap_entry with one plug-in, the received
// record as a factory of its own, and the limits the wrapping layer reads.

#include "layer_stub.h"

#include <clap/helpers/plugin.hh>
#include <clapwrapper/plugin_limits.h>

#include <cstring>
#include <new>

namespace trovane::layerstub {
namespace {

// Every StubPlugin instance writes this one static record, and getFactory hands out its address,
// so a test can read what each process call received without reaching into the instance.
Received gReceived{};

constexpr const char* kStubId = "org.trovane.test.layer-stub";
// The features array ends with a null entry, as the descriptor's list requires.
const char* const kFeatures[] = {"instrument", nullptr};
const clap_plugin_descriptor kDescriptor = {
    CLAP_VERSION_INIT, kStubId, "layer stub", "trovane", "", "", "", "1.0", "", kFeatures};

// Of the helper's optional extensions, this class declares only audio ports, note ports and
// parameters as implemented; the helper routes the CLAP callbacks to the overrides below.
class StubPlugin final : public clap::helpers::Plugin<clap::helpers::MisbehaviourHandler::Terminate,
                                                      clap::helpers::CheckingLevel::Minimal> {
public:
    explicit StubPlugin(const clap_host* host) : Plugin(&kDescriptor, host) {}

protected:
    // Any rate: refusing a rate is the layer's part here.
    bool activate(double rate, uint32_t, uint32_t) noexcept override {
        // The record is cleared before the rate is stored, so each activation starts with zero
        // calls, zero events and no overflow, whatever an earlier activation left behind.
        gReceived.clear();
        gReceived.activatedRate = rate;
        return true;
    }

    clap_process_status process(const clap_process* p) noexcept override {
        Received& r = gReceived;
        // Once kMaxCalls calls are recorded, each later call only sets overflow. It still returns
        // CONTINUE, so the layer keeps running and the test can see that the record is incomplete.
        if (r.calls >= kMaxCalls) {
            r.overflow = true;
            return CLAP_PROCESS_CONTINUE;
        }
        const uint32_t call = r.calls++;
        r.frames[call] = p->frames_count;
        r.hasTransport[call] = p->transport != nullptr;
        // A call without a transport stores a zeroed transport. Only hasTransport tells that case
        // apart from a transport whose flags are all clear.
        r.transport[call] = p->transport != nullptr ? *p->transport : clap_event_transport{};
        const uint32_t n = p->in_events->size(p->in_events);
        for (uint32_t i = 0; i < n; ++i) {
            const clap_event_header* h = p->in_events->get(p->in_events, i);
            // The limit is checked for each event. A call that would pass kMaxEvents keeps its
            // first events, sets overflow and drops the rest.
            if (r.eventCount >= kMaxEvents) {
                r.overflow = true;
                break;
            }
            ReceivedEvent& e = r.events[r.eventCount++];
            // Fields an event type does not fill keep the markers -1 and CLAP_INVALID_ID. Value
            // stays 0 unless a note's velocity or a parameter's value sets it.
            e = ReceivedEvent{call, h->time, h->type, -1, -1, CLAP_INVALID_ID, 0};
            if (h->type == CLAP_EVENT_NOTE_ON || h->type == CLAP_EVENT_NOTE_OFF) {
                const auto* note = reinterpret_cast<const clap_event_note*>(h);
                e.noteId = note->note_id;
                e.key = note->key;
                e.value = note->velocity;
            } else if (h->type == CLAP_EVENT_PARAM_VALUE) {
                const auto* param = reinterpret_cast<const clap_event_param_value*>(h);
                e.paramId = param->param_id;
                e.value = param->value;
            }
        }
        // Every channel of the first output port is zeroed for this call's frame count, so the
        // layer receives silence rather than whatever its buffers held.
        for (uint32_t c = 0; c < p->audio_outputs[0].channel_count; ++c)
            std::memset(p->audio_outputs[0].data32[c], 0, p->frames_count * sizeof(float));
        return CLAP_PROCESS_CONTINUE;
    }

    bool implementsAudioPorts() const noexcept override { return true; }
    uint32_t audioPortsCount(bool isInput) const noexcept override { return isInput ? 0 : 1; }
    bool audioPortsInfo(uint32_t index, bool isInput,
                        clap_audio_port_info* info) const noexcept override {
        if (isInput || index != 0) return false;
        *info = {};
        std::strcpy(info->name, "out");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        info->in_place_pair = CLAP_INVALID_ID;
        return true;
    }

    bool implementsNotePorts() const noexcept override { return true; }
    uint32_t notePortsCount(bool isInput) const noexcept override { return isInput ? 1 : 0; }
    bool notePortsInfo(uint32_t index, bool isInput,
                       clap_note_port_info* info) const noexcept override {
        if (!isInput || index != 0) return false;
        *info = {0, CLAP_NOTE_DIALECT_CLAP, CLAP_NOTE_DIALECT_CLAP, "notes"};
        return true;
    }

    bool implementsParams() const noexcept override { return true; }
    uint32_t paramsCount() const noexcept override { return kParams; }
    bool paramsInfo(uint32_t index, clap_param_info* info) const noexcept override {
        if (index >= kParams) return false;
        *info = {};
        info->id = index;
        info->flags = CLAP_PARAM_IS_AUTOMATABLE;
        std::strcpy(info->name, "value");
        // Worked example: strcpy writes "value" plus its terminator at index 5. Replacing that
        // byte with '0' + index gives "value0" to "value3", still terminated by the zero that
        // *info = {} left at index 6. min_value also stays 0, so every range runs from 0 to 1.
        info->name[5] = static_cast<char>('0' + index);
        info->max_value = 1;
        return true;
    }
    bool paramsValue(clap_id id, double* value) noexcept override {
        if (id >= kParams) return false;
        *value = 0;
        return true;
    }
    // Events passed to flush are ignored; only what process receives goes into the record.
    void paramsFlush(const clap_input_events*, const clap_output_events*) noexcept override {}
};

const clap_plugin_factory kFactory = {
    [](const clap_plugin_factory*) -> uint32_t { return 1; },
    [](const clap_plugin_factory*, uint32_t index) -> const clap_plugin_descriptor* {
        return index == 0 ? &kDescriptor : nullptr;
    },
    [](const clap_plugin_factory*, const clap_host* host, const char* id) -> const clap_plugin* {
        // Creation refuses a null host, a null id and any id other than the stub's. A failed
        // nothrow allocation also returns null.
        if (host == nullptr || id == nullptr || std::strcmp(id, kStubId) != 0) return nullptr;
        auto* plugin = new (std::nothrow) StubPlugin(host);
        return plugin != nullptr ? plugin->clapPlugin() : nullptr;
    }};

const void* CLAP_ABI getFactory(const char* id) {
    if (id == nullptr) return nullptr;
    if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &kFactory;
    // The record is reached through the exported clap_entry alone. The fixture casts this pointer
    // back to Received.
    if (std::strcmp(id, kReceivedFactoryId) == 0) return &gReceived;
    return nullptr;
}

} // namespace
} // namespace trovane::layerstub

namespace clapwrapper {
// The stub's limits, in the order the initializer takes them: lowest sample rate, lowest tempo,
// highest tempo.
const PluginLimits kModulePluginLimits = {trovane::layerstub::kMinSampleRate,
                                          trovane::layerstub::kMinTempo,
                                          trovane::layerstub::kMaxTempo};
} // namespace clapwrapper

// Init accepts any path and deinit does nothing, because all of the module's state is in statics.
extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry = {
    CLAP_VERSION_INIT, [](const char*) { return true; }, [] {}, trovane::layerstub::getFactory};
