#pragma once

// The host-visible parameters of one instance: the plug-in's own (from the CLAP parameter
// extension) and, when its note input takes MIDI, one parameter per channel for each MIDI
// controller, channel pressure, pitch bend and program change, so that hosts can route those
// messages to it. Built on the main thread; find() is safe on the audio thread.

#include <cstdint>
#include <string>
#include <vector>

#include <clap/clap.h>
#include <vst3/controller.h>

namespace clapwrapper {

using Steinberg::int32;
using Steinberg::Vst::ParamID;

struct ParamEntry {
    ParamID id = 0;
    clap_id clapId = CLAP_INVALID_ID;
    void* cookie = nullptr;
    std::string name;
    double min = 0;
    double max = 1;
    double defaultValue = 0;
    int32 stepCount = 0; // 0 continuous
    int32 flags = 0;     // ParameterInfo flags
    int32 unit = Steinberg::Vst::kRootUnitId;
    // MIDI parameters: channel 0..15 and slot (0..127 controllers, then the ones below).
    int32 midiChannel = -1;
    int32 midiSlot = -1;
    double midiValue = 0; // normalised; what the host last set
    bool isMidi() const { return midiChannel >= 0; }
};

class ParamTable {
public:
    static constexpr ParamID kMidiFirstId = 0xB00000;
    static constexpr int32 kMidiChannels = 16;
    static constexpr int32 kSlotAftertouch = 128;
    static constexpr int32 kSlotPitchBend = 129;
    static constexpr int32 kSlotProgram = 130;
    static constexpr int32 kMidiSlots = 131;

    // The plug-in's parameters, then the MIDI ones when withMidi.
    void build(const clap_plugin* plugin, const clap_plugin_params* params, bool withMidi);
    void clear();

    int32 count() const { return static_cast<int32>(_entries.size()); }
    const ParamEntry* at(int32 index) const;
    ParamEntry* find(ParamID id) noexcept;
    const ParamEntry* find(ParamID id) const noexcept;
    bool hasMidi() const { return !_midiIds.empty(); }
    // The parameter of a channel's slot; kNoParamId when there is none.
    ParamID midiParam(int32 channel, int32 slot) const;

    static double toPlain(const ParamEntry& p, double normalized) noexcept;
    static double toNormalized(const ParamEntry& p, double plain) noexcept;
    void fillInfo(const ParamEntry& p, Steinberg::Vst::ParameterInfo& info) const;

private:
    std::vector<ParamEntry> _entries;
    std::vector<std::pair<ParamID, int32>> _byId; // sorted by id
    std::vector<ParamID> _midiIds;                // channel * kMidiSlots + slot
};

} // namespace clapwrapper
