/*
 * Declares the VST3 event record and the list interface that carries events into and out of a
 * block. Event is a tagged union: type selects the valid member, busIndex names the bus, and
 * sampleOffset places the event in time. The processor reads an input list with getEventCount and
 * getEvent, and appends outgoing events with addEvent.
 */
#pragma once

// Note and data events, and the lists that carry them in and out of a block.

#include <vst3/base.h>

namespace Steinberg::Vst {

struct NoteOnEvent {
    int16 channel;
    int16 pitch;    // MIDI key 0..127
    float tuning;   // cents
    float velocity; // 0..1
    int32 length;
    int32 noteId; // -1 when unknown
};

struct NoteOffEvent {
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    // Here tuning comes last, unlike in NoteOnEvent; the field order is binary layout and cannot
    // be regrouped.
    float tuning;
};

struct DataEvent {
    uint32 size;
    uint32 type; // 0 = MIDI system exclusive
    // The bytes field points to size bytes with no terminator implied.
    const uint8* bytes;
};

struct PolyPressureEvent {
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};

struct ChordEvent {
    int16 root;
    int16 bassNote;
    int16 mask;
    uint16 textLen;
    const char16* text;
};

struct ScaleEvent {
    int16 root;
    int16 mask;
    uint16 textLen;
    const char16* text;
};

struct LegacyMIDICCOutEvent {
    uint8 controlNumber;
    // int8 is plain char in base.h, so whether these fields are signed depends on the platform's
    // char.
    int8 channel;
    int8 value;
    int8 value2;
};

struct NoteExpressionValueEvent {
    uint32 typeId;
    int32 noteId;
    double value;
};

struct NoteExpressionTextEvent {
    uint32 typeId;
    int32 noteId;
    uint32 textLen;
    const char16* text;
};

// Only the union member that matches type may be read; for example, type 0 (kNoteOnEvent) means
// noteOn.
struct Event {
    enum EventFlags : uint16 {
        kIsLive = 1 << 0,
        kUserReserved1 = 1 << 14,
        kUserReserved2 = 1 << 15
    };
    enum EventTypes : uint16 {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        // This value sits at the top of the uint16 range, apart from the 0..7 sequence.
        kLegacyMIDICCOutEvent = 65535,
    };
    int32 busIndex;
    int32 sampleOffset; // from the block's start
    double ppqPosition;
    uint16 flags;
    uint16 type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        NoteExpressionValueEvent noteExpressionValue;
        NoteExpressionTextEvent noteExpressionText;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
    };
};

class IEventList : public FUnknown {
public:
    VST3_IID(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
    virtual int32 getEventCount() = 0;
    // Copies the event at index into the caller's Event.
    virtual tresult getEvent(int32 index, Event& e) = 0;
    // Takes the event by non-const reference and adds it to the list.
    virtual tresult addEvent(Event& e) = 0;
};

} // namespace Steinberg::Vst
