/*
 * Maps a CLAP plug-in's parameters to VST3 parameter entries, optionally followed by a grid of
 * MIDI parameters, one for each channel and slot. build fills _entries and then _byId, sorted (id,
 * index) pairs that find binary-searches. midiParam reads _midiIds by channel and slot. toPlain
 * and toNormalized convert between the host's 0..1 values and the plug-in's range, and fillInfo
 * writes the VST3 ParameterInfo for one entry. build starts from clear, and lookups are valid only
 * after it.
 */
#include "clapwrapper/parameters.h"

#include "clapwrapper/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace clapwrapper {

namespace Vst = Steinberg::Vst;

namespace {

// Ids at or above this are reserved for hosts.
constexpr ParamID kIdMask = 0x7FFFFFFF;

// Slots other than the three named ones are controller numbers, so slot 7 gives "CC 7".
std::string midiSlotName(int32 slot) {
    if (slot == ParamTable::kSlotAftertouch) return "Aftertouch";
    if (slot == ParamTable::kSlotPitchBend) return "Pitch Bend";
    if (slot == ParamTable::kSlotProgram) return "Program";
    return "CC " + std::to_string(slot);
}

} // namespace

void ParamTable::clear() {
    _entries.clear();
    _byId.clear();
    _midiIds.clear();
}

void ParamTable::build(const clap_plugin* plugin, const clap_plugin_params* params, bool withMidi) {
    clear();
    std::vector<ParamID> used;
    // A plug-in with no params extension, or no count function, gets no plug-in parameters.
    const uint32_t n =
        params != nullptr && params->count != nullptr ? params->count(plugin) : uint32_t{0};
    for (uint32_t i = 0; i < n; ++i) {
        clap_param_info info{};
        // Unreadable parameters are skipped, so table indices need not match CLAP indices.
        if (params->get_info == nullptr || !params->get_info(plugin, i, &info)) continue;
        ParamEntry p;
        // The top bit is dropped and clapId keeps the full id for the plug-in. For example
        // 0x80000005 becomes 5, and a later id 5 is then skipped.
        p.id = info.id & kIdMask;
        // Two ids that differ only in the reserved bit would be one parameter to the host.
        if (std::find(used.begin(), used.end(), p.id) != used.end()) continue;
        used.push_back(p.id);
        p.clapId = info.id;
        p.cookie = info.cookie;
        // The name is forced to end inside its array before it is copied.
        info.name[sizeof info.name - 1] = 0;
        p.name = info.name;
        p.min = info.min_value;
        p.max = info.max_value;
        p.defaultValue = info.default_value;
        if ((info.flags & (CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_ENUM)) != 0 && p.max > p.min)
            p.stepCount = static_cast<int32>(std::lround(p.max - p.min));
        if (info.flags & CLAP_PARAM_IS_AUTOMATABLE) p.flags |= Vst::ParameterInfo::kCanAutomate;
        if (info.flags & CLAP_PARAM_IS_READONLY) {
            p.flags |= Vst::ParameterInfo::kIsReadOnly;
            // Read-only wins over automatable.
            p.flags &= ~Vst::ParameterInfo::kCanAutomate;
        }
        if (info.flags & CLAP_PARAM_IS_HIDDEN) p.flags |= Vst::ParameterInfo::kIsHidden;
        if (info.flags & CLAP_PARAM_IS_ENUM) p.flags |= Vst::ParameterInfo::kIsList;
        if (info.flags & CLAP_PARAM_IS_BYPASS) p.flags |= Vst::ParameterInfo::kIsBypass;
        _entries.push_back(std::move(p));
    }

    if (withMidi) {
        // MIDI ids count up from kMidiFirstId and jump over plug-in ids. `used` is not extended
        // here; next++ alone keeps the MIDI ids distinct.
        ParamID next = kMidiFirstId;
        _midiIds.resize(kMidiChannels * kMidiSlots);
        for (int32 c = 0; c < kMidiChannels; ++c)
            for (int32 s = 0; s < kMidiSlots; ++s) {
                while (std::find(used.begin(), used.end(), next) != used.end()) ++next;
                ParamEntry p;
                p.id = next++;
                p.name = "Ch " + std::to_string(c + 1) + " " + midiSlotName(s);
                // Pitch bend has 14 bits of range and every other slot 7. Each value is one step.
                p.max = s == kSlotPitchBend ? 16383 : 127;
                p.stepCount = static_cast<int32>(p.max);
                p.flags = s == kSlotProgram ? Vst::ParameterInfo::kIsProgramChange |
                                                  Vst::ParameterInfo::kCanAutomate
                                            : 0;
                // Each channel is its own unit, numbered from 1.
                p.unit = c + 1;
                p.midiChannel = c;
                p.midiSlot = s;
                // _midiIds is laid out channel-major: index c * kMidiSlots + s.
                _midiIds[c * kMidiSlots + s] = p.id;
                _entries.push_back(std::move(p));
            }
    }

    _byId.reserve(_entries.size());
    // The pairs are sorted by id. Ids are unique, so each id has one pair.
    for (int32 i = 0; i < count(); ++i) _byId.emplace_back(_entries[i].id, i);
    std::sort(_byId.begin(), _byId.end());
}

const ParamEntry* ParamTable::at(int32 index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &_entries[static_cast<std::size_t>(index)];
}

ParamEntry* ParamTable::find(ParamID id) noexcept {
    // Pairing with index 0 makes lower_bound land on the id's only pair, if it has one.
    auto it = std::lower_bound(_byId.begin(), _byId.end(), std::make_pair(id, int32{0}));
    if (it == _byId.end() || it->first != id) return nullptr;
    return &_entries[static_cast<std::size_t>(it->second)];
}

const ParamEntry* ParamTable::find(ParamID id) const noexcept {
    return const_cast<ParamTable*>(this)->find(id);
}

ParamID ParamTable::midiParam(int32 channel, int32 slot) const {
    // Gives kNoParamId when the MIDI grid was not built or the channel or slot is out of range.
    if (!hasMidi() || channel < 0 || channel >= kMidiChannels || slot < 0 || slot >= kMidiSlots)
        return Vst::kNoParamId;
    return _midiIds[static_cast<std::size_t>(channel * kMidiSlots + slot)];
}

double ParamTable::toPlain(const ParamEntry& p, double normalized) noexcept {
    // NaN fails the comparison and so becomes 0.
    if (!(normalized >= 0)) normalized = 0; // also NaN
    if (normalized > 1) normalized = 1;
    if (p.stepCount > 0) {
        // Equal shares of the range for each step; 1 is the last step.
        const double step =
            std::min<double>(p.stepCount, std::floor(normalized * (p.stepCount + 1)));
        return p.min + step;
    }
    return p.min + normalized * (p.max - p.min);
}

double ParamTable::toNormalized(const ParamEntry& p, double plain) noexcept {
    // Stepped parameters use stepCount as the range, matching toPlain: plain min + 2 with 4 steps
    // gives 0.5. A zero or NaN range gives 0.
    const double range = p.stepCount > 0 ? static_cast<double>(p.stepCount) : p.max - p.min;
    if (!(range > 0)) return 0;
    double v = (plain - p.min) / range;
    if (!(v >= 0)) v = 0;
    return v > 1 ? 1 : v;
}

void ParamTable::fillInfo(const ParamEntry& p, Vst::ParameterInfo& info) const {
    std::memset(&info, 0, sizeof info);
    info.id = p.id;
    utf8ToUtf16(p.name.c_str(), info.title, 128);
    // MIDI entries get the bare slot name as their short title, without the channel.
    utf8ToUtf16(p.isMidi() ? midiSlotName(p.midiSlot).c_str() : p.name.c_str(), info.shortTitle,
                128);
    info.stepCount = p.stepCount;
    info.defaultNormalizedValue = toNormalized(p, p.defaultValue);
    info.unitId = p.unit;
    info.flags = p.flags;
}

} // namespace clapwrapper
