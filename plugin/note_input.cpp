/*
 * Turns the host's note, MIDI and parameter events into the wheel's playing state. handleEvent
 * dispatches on the core event type, and every note goes either to the brake key or to noteOn and
 * noteOff, which keep a bitset of keys down and an ordered held-note list. In kick mode a press
 * adds speed to the wheel through kickChordAware; otherwise priorityPick chooses the gear note
 * from the held list. Latching and the sustain pedal decide when released keys leave that list.
 */
#include "plugin/trovane_plugin.h"

#include <algorithm>
#include <cstdint>

namespace trovane {
namespace {

// A brake-key press never brakes softer than this, even from a note-on whose velocity sanitises to
// 0.
constexpr double kBrakeKeyMinVelocity = 0.15;
constexpr double kGearMinVelocity = 0.2; // the clutch never engages softer than this

// The brake key as an integer; -1 means none, and because note keys are 0..127 it then never
// matches.
int32_t brakeKey(const Params& params) {
    return truncClamped(params.values[kBrakeKey], -1, 127);
}

// Key mode below 0.5 kicks the wheel; any other value plays gear notes.
bool kickMode(const Params& params) {
    return params.values[kKeyMode] < 0.5;
}

// Released keys stay in the held-note list while latching.
bool latching(const TrovanePlugin& p) {
    // Latch 1 latches always; latch 2 only while the sustain pedal (CC64) is at least halfway
    // down.
    const int32_t latch = truncClamped(p.params.values[kLatch], 0, 2);
    return latch == 1 || (latch == 2 && p.playing.cc64 >= 0.5);
}

// A host velocity outside 0..1 (or NaN) must not reach the wheel's speed or the brake.
double sanitisedVelocity(double v) {
    if (!(v > 0)) return 0;
    return v > 1 ? 1 : v;
}

// CLAP keys are 0..127; a key beyond them (from a faulty host) would reach the held-note list
// and through it the card's pitch.
bool validKey(int16_t key) {
    return key >= 0 && key <= 127;
}

// Null when the header claims fewer bytes than the event type, so fields past a short event are
// never read.
template <typename Event> const Event* eventAs(const clap_event_header* header) {
    return header->size >= sizeof(Event) ? reinterpret_cast<const Event*>(header) : nullptr;
}

void pressBrakeKey(TrovanePlugin& p, double velocity) {
    // The key brake is the larger of the held brake key and a sustain pedal set to brake, so
    // releasing one leaves the other in force.
    p.playing.brakeKeyVel = std::max(velocity, kBrakeKeyMinVelocity);
    p.playing.keyBrake = std::max(p.playing.brakeKeyVel, p.playing.cc64Brake);
}

void releaseBrakeKey(TrovanePlugin& p) {
    p.playing.brakeKeyVel = 0;
    p.playing.keyBrake = std::max(0.0, p.playing.cc64Brake);
}

void sustainPedal(TrovanePlugin& p, uint8_t data2) {
    // For example, data2 64 gives v of about 0.504, which already counts as down for latch mode 2.
    const double v = data2 / 127.0;
    const int32_t sustain = truncClamped(p.params.values[kSustain], 0, 2);
    // Sustain 1 sends the pedal to the brake and 2 to the pedal drive; 0 only records it in cc64.
    p.playing.cc64Brake = sustain == 1 ? v : 0;
    p.playing.cc64Pedal = sustain == 2 ? v : 0;
    p.playing.cc64 = v;
    // Lifting the pedal in latch mode 2 with no key down ends the latch: the held list, the
    // arpeggiator position and the gear note are all cleared.
    if (v < 0.5 && truncClamped(p.params.values[kLatch], 0, 2) == 2 &&
        p.playing.keysDownCount == 0) {
        p.playing.heldCount = 0;
        p.playing.arpPos = -1;
        p.playing.arpLastIdx = -1;
        p.playing.gearNote = -1;
    }
    // Recomputed because cc64Brake may just have changed.
    p.playing.keyBrake = std::max(p.playing.brakeKeyVel, p.playing.cc64Brake);
}

void handleMidi(TrovanePlugin& p, const clap_event_midi& midi) {
    // The low nibble, the channel, is dropped, so every channel plays alike.
    const uint8_t status = midi.data[0] & 0xF0;
    const uint8_t d1 = midi.data[1];
    const uint8_t d2 = midi.data[2];
    if ((d1 | d2) & 0x80) return; // data bytes are 7-bit; anything else is malformed
    const int32_t bk = brakeKey(p.params);

    // A note-on of velocity 0 is a release, as MIDI defines, and falls through to the branch
    // below.
    if (status == 0x90 && d2 > 0) {
        if (d1 == bk) {
            pressBrakeKey(p, d2 / 127.0);
        } else {
            p.noteOn(d1, d2 / 127.0);
        }
    } else if (status == 0x90 || status == 0x80) {
        // A MIDI release of the brake key releases the brake only.
        if (d1 == bk) {
            releaseBrakeKey(p);
        } else {
            p.noteOff(d1);
        }
    } else if (status == 0xB0 && d1 == 64) {
        sustainPedal(p, d2);
    }
}

} // namespace

void TrovanePlugin::handleEvent(const clap_event_header* event) noexcept {
    // Events of any other space are ignored.
    if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID) return;

    switch (event->type) {
    case CLAP_EVENT_NOTE_ON: {
        const auto* note = eventAs<clap_event_note>(event);
        if (note == nullptr || !validKey(note->key)) return;
        const int32_t bk = brakeKey(params);
        const double velocity = sanitisedVelocity(note->velocity);
        if (bk >= 0 && note->key == bk) {
            pressBrakeKey(*this, velocity);
        } else {
            noteOn(note->key, velocity);
        }
        return;
    }
    case CLAP_EVENT_NOTE_OFF: {
        const auto* note = eventAs<clap_event_note>(event);
        if (note == nullptr || !validKey(note->key)) return;
        const int32_t bk = brakeKey(params);
        if (bk >= 0 && note->key == bk) releaseBrakeKey(*this);
        // Also for the brake key: it may have been held as a playing key before.
        noteOff(note->key);
        return;
    }
    case CLAP_EVENT_PARAM_VALUE: {
        if (const auto* value = eventAs<clap_event_param_value>(event)) {
            // Parameter changes in the event list go through the same store the editor's edits
            // use.
            params.store(value->param_id, value->value);
        }
        return;
    }
    case CLAP_EVENT_MIDI: {
        if (const auto* midi = eventAs<clap_event_midi>(event)) handleMidi(*this, *midi);
        return;
    }
    default:
        return;
    }
}

void TrovanePlugin::noteOn(std::int32_t key, double velocity) noexcept {
    // With latching on, the first key after all keys are up starts a new chord: the held list and
    // arpeggiator position are cleared.
    if (latching(*this) && playing.keysDownCount == 0) {
        playing.heldCount = 0;
        playing.arpPos = -1;
        playing.arpLastIdx = -1;
    }

    if (key >= 0 && key <= 127) {
        // Keys are kept in 32-bit words; key 70, for instance, is bit 6 of word 2. A repeated
        // note-on for a key already down is not counted twice.
        const uint32_t bit = 1u << (key % 32);
        if ((playing.keysDown[key / 32] & bit) == 0) {
            playing.keysDown[key / 32] |= bit;
            ++playing.keysDownCount;
        }
    }

    // A key already listed is not added again; once kMaxHeld keys are listed, further keys stay
    // off the list but still count as down.
    const bool listed = std::find(held, held + playing.heldCount, key) != held + playing.heldCount;
    if (!listed && playing.heldCount < kMaxHeld) held[playing.heldCount++] = key;

    if (kickMode(params)) {
        kickChordAware(velocity);
    } else {
        playing.gearVelocity = std::max(velocity, kGearMinVelocity);
        playing.gearNote = priorityPick();
    }
}

void TrovanePlugin::noteOff(std::int32_t key) noexcept {
    if (key >= 0 && key <= 127) {
        const uint32_t bit = 1u << (key % 32);
        if ((playing.keysDown[key / 32] & bit) != 0) {
            playing.keysDown[key / 32] &= ~bit;
            --playing.keysDownCount;
        }
    }

    // While latching, releases leave the held list as it is.
    if (!latching(*this)) {
        int32_t* const end = held + playing.heldCount;
        int32_t* const found = std::find(held, end, key);
        if (found != end) {
            // Removal keeps the list's order, which priority 0 depends on to find the last key
            // pressed.
            std::copy(found + 1, end, found);
            --playing.heldCount;
        }
    }

    // In kick mode a key going up does nothing to the wheel.
    if (!kickMode(params)) playing.gearNote = priorityPick();
}

void TrovanePlugin::kickChordAware(double velocity) noexcept {
    const double kick = params.values[kKick];
    const double chord = params.values[kChord];
    // A new chord window opens when chord is below 0.5 or the last window has run out. Chord is
    // read as milliseconds: 20 at an engineRate of 48000 gives 960 samples.
    if (chord < 0.5 || playing.chordCountdown <= 0) {
        wheel.omega += kick * velocity;
        playing.chordMaxVel = velocity;
        playing.chordCountdown = truncClamped(chord * engineRate / 1000.0, 0, INT32_MAX);
    } else if (velocity > playing.chordMaxVel) {
        // Inside the window a chord kicks once, as hard as its loudest key.
        wheel.omega += (velocity - playing.chordMaxVel) * kick;
        // A key at 0.4 and then one at 0.7 inside one window add 0.4 and then 0.3 times kick, 0.7
        // times kick in all.
        playing.chordMaxVel = velocity;
    }
}

std::int32_t TrovanePlugin::priorityPick() const noexcept {
    // -1 means no note, which the sample loop reads as no gear drive.
    if (playing.heldCount <= 0) return -1;
    const int32_t priority = truncClamped(params.values[kPriority], 0, 2);
    // Priority 0 picks the last key pressed, 1 the highest key and 2 the lowest.
    if (priority == 0) return held[playing.heldCount - 1];
    const int32_t* const end = held + playing.heldCount;
    return priority == 1 ? *std::max_element(held, end) : *std::min_element(held, end);
}

} // namespace trovane
