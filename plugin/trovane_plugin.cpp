// Construction, activation, reset, destruction and the audio and note ports.

#include "plugin/trovane_plugin.h"

#include "engine/wheel_params.h"
#include "params/host_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace trovane {
namespace {

// A host may pass any rate; the integer sample counts derived from it must stay defined.
std::int32_t samplesIn(double seconds, double sampleRate) noexcept {
    const double n = seconds * sampleRate;
    if (!(n > 0)) return 0;
    return static_cast<std::int32_t>(std::min(n, 1.0e9));
}

struct AudioPortRow {
    clap_id id;
    const char* name;
    std::uint32_t flags;
};

// Input 0 is the side-chain (drive voltage left, brake voltage right), not a main input.
constexpr AudioPortRow kAudioInputs[] = {{0, "Drive+Brake CV", 0}};
constexpr AudioPortRow kAudioOutputs[] = {{0, "Striker", CLAP_AUDIO_PORT_IS_MAIN},
                                          {1, "Tach+Gate CV", 0}};

constexpr const char* kNoteInputName = "Kick / Gear";
constexpr const char* kNoteOutputName = "Spokes";

} // namespace

TrovanePlugin::TrovanePlugin(const clap_host* host) : PluginBase(&descriptor, host) {}

TrovanePlugin::~TrovanePlugin() {
    // Normally the GUI is gone already; a window still open is deleted without closing.
    stopEditorPump();
    editor.reset();
}

bool TrovanePlugin::activate(double rate, std::uint32_t, std::uint32_t) noexcept {
    // No sound can come of a rate that is not a positive number, and no stable one of a rate
    // far below any host's: refuse it, change nothing.
    if (!(rate >= kMinSampleRate) || !std::isfinite(rate)) return false;
    engineRate = rate;
    wheel.setSampleRate(rate);
    wheel.fillSpokeTables(Wheel::kSpokeSeed);
    wheel.clearMotion();
    wheel.clearCards();

    const WheelParams wp = makeWheelParams(params);
    wheel.tuneCardAt(wp, wheel.tuningPitch(wp));
    lastPitch = params.values[kPitch];
    lastDecay = params.values[kDecay];
    lastMaterial = params.values[kMaterial];

    minNoteGap = samplesIn(0.012, rate);
    return true;
}

void TrovanePlugin::reset() noexcept {
    wheel.clearMotion();
    wheel.clearCards();
    playing = PlayingState{};
    guiState.seqPos = GuiState{}.seqPos;
    // A note sounding on the note output gets no note-off; the next hit may send at once.
    playing.samplesSinceNote = minNoteGap;
}

std::uint32_t TrovanePlugin::audioPortsCount(bool isInput) const noexcept {
    return isInput ? std::size(kAudioInputs) : std::size(kAudioOutputs);
}

bool TrovanePlugin::audioPortsInfo(std::uint32_t index, bool isInput,
                                   clap_audio_port_info* info) const noexcept {
    if (info == nullptr || index >= audioPortsCount(isInput)) return false;
    const AudioPortRow& row = isInput ? kAudioInputs[index] : kAudioOutputs[index];
    info->id = row.id;
    std::snprintf(info->name, sizeof info->name, "%s", row.name);
    info->flags = row.flags; // 32-bit float only
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = CLAP_INVALID_ID;
    return true;
}

std::uint32_t TrovanePlugin::notePortsCount(bool) const noexcept {
    return 1;
}

bool TrovanePlugin::notePortsInfo(std::uint32_t index, bool isInput,
                                  clap_note_port_info* info) const noexcept {
    if (info == nullptr || index != 0) return false;
    info->id = 0;
    info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
    info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
    std::snprintf(info->name, sizeof info->name, "%s", isInput ? kNoteInputName : kNoteOutputName);
    return true;
}

} // namespace trovane
