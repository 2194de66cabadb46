// The edit controller side: parameter information, normalisation and texts through the CLAP
// parameter extension, the MIDI-controller assignments, units and the editor view.

#include "clapwrapper/component.h"

#include "clapwrapper/editor_view.h"
#include "clapwrapper/text.h"
#include "clapwrapper/thread_roles.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace clapwrapper {
namespace {

// Each MIDI channel's program list offers this many programs; getProgramName accepts indexes 0 to
// 127 and names them from "Program 1" on.
constexpr int32 kProgramCount = 128;

} // namespace

int32 Component::getParameterCount() {
    return _paramTable.count();
}

tresult Component::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info) {
    // An index outside the table gives a null entry and so kInvalidArgument, with info left
    // untouched.
    const ParamEntry* p = _paramTable.at(paramIndex);
    if (p == nullptr) return kInvalidArgument;
    _paramTable.fillInfo(*p, info);
    return kResultOk;
}

tresult Component::getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized,
                                         String128 string) {
    const ParamEntry* p = _paramTable.find(id);
    if (p == nullptr || string == nullptr) return kInvalidArgument;
    // CLAP texts work on plain values, so the host's normalised value is converted first.
    const double plain = ParamTable::toPlain(*p, valueNormalized);
    char text[128] = {};
    bool ok = false;
    // MIDI controller entries have no CLAP parameter, so they always take the numeric fallback, as
    // does a plug-in without value_to_text or one whose call fails.
    if (!p->isMidi() && _params != nullptr && _params->value_to_text != nullptr) {
        RoleScope main(ThreadRole::Main);
        ok = _params->value_to_text(_plugin, p->clapId, plain, text, sizeof text);
        // Ends the text even where the plug-in filled all 128 bytes without a terminator.
        text[sizeof text - 1] = 0;
    }
    // A stepped parameter prints as a whole number (plain 3.0 gives "3"); a continuous one uses %g
    // (0.25 gives "0.25").
    if (!ok) std::snprintf(text, sizeof text, p->stepCount > 0 ? "%.0f" : "%g", plain);
    utf8ToUtf16(text, string, 128);
    return kResultOk;
}

tresult Component::getParamValueByString(Vst::ParamID id, char16* string,
                                         Vst::ParamValue& valueNormalized) {
    const ParamEntry* p = _paramTable.find(id);
    if (p == nullptr || string == nullptr) return kInvalidArgument;
    const std::string text = utf16ToUtf8(string, 128);
    double plain = 0;
    if (!p->isMidi()) {
        // Without text_to_value no text can be parsed: kResultFalse, and valueNormalized keeps
        // whatever it held.
        if (_params == nullptr || _params->text_to_value == nullptr) return kResultFalse;
        RoleScope main(ThreadRole::Main);
        if (!_params->text_to_value(_plugin, p->clapId, text.c_str(), &plain)) return kResultFalse;
    } else {
        // Controller values are whole numbers in their range.
        char* end = nullptr;
        // Cleared so that an out-of-range number, which strtol reports through errno, is caught
        // below.
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        while (end != nullptr && *end == ' ') ++end;
        // Rejects an empty or non-numeric text, trailing characters, overflow, negatives and
        // values above the entry's max; with a max of 127, "128" fails.
        if (end == text.c_str() || end == nullptr || *end != 0 || errno != 0 || v < 0 || v > p->max)
            return kResultFalse;
        plain = static_cast<double>(v);
    }
    valueNormalized = ParamTable::toNormalized(*p, plain);
    return kResultOk;
}

Vst::ParamValue Component::normalizedParamToPlain(Vst::ParamID id,
                                                  Vst::ParamValue valueNormalized) {
    const ParamEntry* p = _paramTable.find(id);
    // These calls return a value, not a status, so an unknown id answers 0.0.
    return p != nullptr ? ParamTable::toPlain(*p, valueNormalized) : 0.0;
}

Vst::ParamValue Component::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue) {
    const ParamEntry* p = _paramTable.find(id);
    return p != nullptr ? ParamTable::toNormalized(*p, plainValue) : 0.0;
}

Vst::ParamValue Component::getParamNormalized(Vst::ParamID id) {
    const ParamEntry* p = _paramTable.find(id);
    if (p == nullptr) return 0.0;
    // A MIDI controller entry's value lives only in the table, as the normalised value last set by
    // setParamNormalized.
    if (p->isMidi()) return p->midiValue;
    double plain = p->defaultValue;
    if (_params != nullptr && _params->get_value != nullptr) {
        RoleScope main(ThreadRole::Main);
        // A failed read falls back to the default, so the host still gets a value in range.
        if (!_params->get_value(_plugin, p->clapId, &plain)) plain = p->defaultValue;
    }
    return ParamTable::toNormalized(*p, plain);
}

tresult Component::setParamNormalized(Vst::ParamID id, Vst::ParamValue value) {
    ParamEntry* p = _paramTable.find(id);
    if (p == nullptr) return kInvalidArgument;
    // Written as a negation so that NaN is rejected too.
    if (!(value >= 0 && value <= 1)) return kInvalidArgument;
    if (p->isMidi()) {
        // Only stored; nothing is sent to the plug-in for a controller entry here.
        p->midiValue = value;
        return kResultOk;
    }
    // While processing, values reach the plug-in through process; while inactive, params.flush
    // gives the plug-in this one now so that the host reads it back.
    if (_active.load() || _params == nullptr || _params->flush == nullptr) return kResultOk;
    RoleScope main(ThreadRole::Main);
    // _inEvents, the buffer process fills, is used here only while inactive, for one event at time
    // 0, and is emptied once the flush returns.
    _inEvents.reserve(1, 0);
    StoredEvent s{};
    s.param = paramValueEvent(p->clapId, p->cookie, ParamTable::toPlain(*p, value), 0);
    _inEvents.push(s);
    _inEvents.sortByTime();
    // The slice from 0 to UINT32_MAX hands over every stored event; events the plug-in writes back
    // go to _outList, whose try_push is outputTryPush.
    _params->flush(_plugin, _inEvents.slice(0, UINT32_MAX), &_outList);
    _inEvents.clear();
    // Runs right after the flush, on the main thread, so whatever the flush left in _edits is
    // handled before this call returns.
    drainEdits();
    return kResultOk;
}

tresult Component::setComponentHandler(Vst::IComponentHandler* handler) {
    _handler.share(handler);
    // _handler holds its own reference to the host's handler; _handler2 is the same object queried
    // for IComponentHandler2.
    _handler2.adopt(queryAs<Vst::IComponentHandler2>(handler));
    return kResultOk;
}

IPlugView* Component::createView(FIDString name) {
    // One view at a time: while _view is set, a second request gets null.
    if (_plugin == nullptr || _gui == nullptr || _view != nullptr) return nullptr;
    // A null name is taken as a request for the editor.
    if (name != nullptr && std::strcmp(name, ViewType::kEditor) != 0) return nullptr;
    RoleScope main(ThreadRole::Main);
    // Only an embedded view (not floating) in the platform's window API is offered.
    if (!_gui->is_api_supported(_plugin, EditorView::kWindowApi, false)) return nullptr;
    // With nothrow, a failed allocation reaches the host as a null view instead of an exception.
    _view = new (std::nothrow) EditorView(*this);
    return _view;
}

tresult Component::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                               Vst::CtrlNumber midiControllerNumber,
                                               Vst::ParamID& id) {
    // Only the first event bus carries controllers, and only numbers within VST3's controller
    // range are looked up.
    if (busIndex != 0 || midiControllerNumber < 0 || midiControllerNumber >= Vst::kCountCtrlNumber)
        return kResultFalse;
    const Vst::ParamID param = _paramTable.midiParam(channel, midiControllerNumber);
    if (param == Vst::kNoParamId) return kResultFalse;
    id = param;
    return kResultTrue;
}

int32 Component::getUnitCount() {
    // The root unit, plus one unit for each MIDI channel when the plug-in reads MIDI.
    return 1 + (_paramTable.hasMidi() ? ParamTable::kMidiChannels : 0);
}

tresult Component::getUnitInfo(int32 unitIndex, Vst::UnitInfo& info) {
    if (unitIndex < 0 || unitIndex >= getUnitCount()) return kInvalidArgument;
    std::memset(&info, 0, sizeof info);
    if (unitIndex == 0) {
        info.id = Vst::kRootUnitId;
        info.parentUnitId = Vst::kNoParentUnitId;
        utf8ToUtf16("Root", info.name, 128);
        info.programListId = Vst::kNoProgramListId;
        return kResultOk;
    }
    // Unit ids match their indexes, so unit 1 is channel 0 and is named "MIDI Channel 1".
    info.id = unitIndex;
    info.parentUnitId = Vst::kRootUnitId;
    utf8ToUtf16(("MIDI Channel " + std::to_string(unitIndex)).c_str(), info.name, 128);
    // A channel's program list id is the id of its program-change parameter, the same id
    // getProgramName looks up.
    info.programListId = static_cast<Vst::ProgramListID>(
        _paramTable.midiParam(unitIndex - 1, ParamTable::kSlotProgram));
    return kResultOk;
}

int32 Component::getProgramListCount() {
    return _paramTable.hasMidi() ? ParamTable::kMidiChannels : 0;
}

tresult Component::getProgramListInfo(int32 listIndex, Vst::ProgramListInfo& info) {
    if (listIndex < 0 || listIndex >= getProgramListCount()) return kInvalidArgument;
    std::memset(&info, 0, sizeof info);
    info.id =
        static_cast<Vst::ProgramListID>(_paramTable.midiParam(listIndex, ParamTable::kSlotProgram));
    utf8ToUtf16("Program Changes", info.name, 128);
    info.programCount = kProgramCount;
    return kResultOk;
}

tresult Component::getProgramName(Vst::ProgramListID listId, int32 programIndex, String128 name) {
    const ParamEntry* p = _paramTable.find(static_cast<Vst::ParamID>(listId));
    // A list id is accepted only when it names a program-slot parameter.
    if (p == nullptr || p->midiSlot != ParamTable::kSlotProgram || programIndex < 0 ||
        programIndex >= kProgramCount || name == nullptr)
        return kInvalidArgument;
    utf8ToUtf16(("Program " + std::to_string(programIndex + 1)).c_str(), name, 128);
    return kResultOk;
}

tresult Component::getProgramInfo(Vst::ProgramListID, int32, FIDString, String128) {
    return kResultFalse;
}

tresult Component::hasProgramPitchNames(Vst::ProgramListID, int32) {
    return kResultFalse;
}

tresult Component::getProgramPitchName(Vst::ProgramListID, int32, int16, String128) {
    return kResultFalse;
}

Vst::UnitID Component::getSelectedUnit() {
    return _selectedUnit;
}

tresult Component::selectUnit(Vst::UnitID unitId) {
    // Any id from 0 (the root) to the last channel unit is valid, the same range getUnitInfo
    // answers for.
    if (unitId < 0 || unitId >= getUnitCount()) return kInvalidArgument;
    _selectedUnit = unitId;
    return kResultOk;
}

tresult Component::getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                int32 channel, Vst::UnitID& unitId) {
    // Only the first event input maps channels to units, and only when there are MIDI units at
    // all.
    if (type != Vst::kEvent || dir != Vst::kInput || busIndex != 0 || !_paramTable.hasMidi() ||
        channel < 0 || channel >= ParamTable::kMidiChannels)
        return kResultFalse;
    // Channel 0 is unit 1, matching the numbering in getUnitInfo.
    unitId = channel + 1;
    return kResultOk;
}

tresult Component::setUnitProgramData(int32, int32, IBStream*) {
    return kNotImplemented;
}

} // namespace clapwrapper
