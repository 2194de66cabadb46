/*
 * Declares the edit-controller side of VST3. IEditController covers parameters, their display text
 * and conversions between normalized and plain values. IComponentHandler and IComponentHandler2
 * are the host's objects through which the controller reports edits back, IMidiMapping maps MIDI
 * controllers to parameters, and IUnitInfo describes units and program lists. Parameter values
 * crossing these interfaces are normalized doubles.
 */
#pragma once

// The edit controller: parameters, their texts, the host's handler for edits, MIDI-controller
// assignments and units.

#include <vst3/processor.h>

namespace Steinberg {
// A forward declaration is enough here, because createView only returns a pointer.
class IPlugView;
}

namespace Steinberg::Vst {

using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;

inline constexpr UnitID kRootUnitId = 0;
// A unit whose parentUnitId is -1 has no parent; kRootUnitId is 0.
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// A host fills one of these for each index from 0 to getParameterCount() - 1.
struct ParameterInfo {
    // The flags are single bits OR'd into the int32 flags field below.
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // For example, a stepCount of 1 is a two-value switch.
    int32 stepCount; // 0 continuous, n > 0: n + 1 values
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// These bits can be combined in one restartComponent call: kParamValuesChanged |
// kParamTitlesChanged is 0x14.
enum RestartFlags : int32 {
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
    kNoteExpressionChanged = 1 << 6,
    kIoTitlesChanged = 1 << 7,
    kPrefetchableSupportChanged = 1 << 8,
    kRoutingInfoChanged = 1 << 9,
    kKeyswitchChanged = 1 << 10,
    kParamIDMappingChanged = 1 << 11,
};

// Controller numbers of IMidiMapping: 0..127 the MIDI controllers, then these.
enum ControllerNumbers : int16 {
    kCtrlSustainOnOff = 64,
    // Controller numbers above 127 stand for messages that have no CC number: aftertouch is 128
    // and pitch bend 129. kCountCtrlNumber is one past the last, so a full scan runs from 0 to
    // 129.
    kAfterTouch = 128,
    kPitchBend = 129,
    kCountCtrlNumber = 130,
};

// This is the host object handed to setComponentHandler; the controller calls it to report user
// edits.
class IComponentHandler : public FUnknown {
public:
    VST3_IID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
    // A gesture on one ParamID is reported as beginEdit, then any number of performEdit calls,
    // then endEdit.
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    // The flags are a combination of RestartFlags bits.
    virtual tresult restartComponent(int32 flags) = 0;
};

// This derives from FUnknown, not from IComponentHandler, so it is reached by calling
// queryInterface on the handler rather than by a cast.
class IComponentHandler2 : public FUnknown {
public:
    VST3_IID(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name) = 0;
    // These two calls bracket several parameter edits as one group.
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;
};

// getState and setState of this interface sit in other slots than the component's methods of
// the same name; they carry other names here so that one class can implement both.
class IEditController : public IPluginBase {
public:
    VST3_IID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
    // Receives the stream the component wrote, so the controller can match its own values to it;
    // the two calls that follow carry the controller's own state.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setControllerState(IBStream* state) = 0;
    virtual tresult getControllerState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // The String128 parameter decays to a char16 pointer, and the callee writes at most 128 units,
    // terminator included.
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                          String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, char16* string,
                                          ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    // This is the inverse of normalizedParamToPlain for the same id.
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* createView(FIDString name) = 0; // a new reference, or null
};

class IMidiMapping : public FUnknown {
public:
    VST3_IID(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
    // Answers through id the parameter assigned to a controller number (0..127, kAfterTouch or
    // kPitchBend) on a given bus and channel.
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                CtrlNumber midiControllerNumber, ParamID& id) = 0;
};

// parentUnitId is kNoParentUnitId for the root, and programListId is kNoProgramListId when the
// unit has no program list.
struct UnitInfo {
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32 programCount;
};

class IUnitInfo : public FUnknown {
public:
    VST3_IID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
    virtual int32 getUnitCount() = 0;
    virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 getProgramListCount() = 0;
    virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, FIDString attributeId,
                                   String128 attributeValue) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                        String128 name) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                 UnitID& unitId) = 0;
    // The first argument holds either a program-list id or a unit id.
    virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
};

} // namespace Steinberg::Vst
