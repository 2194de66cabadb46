// Notes, the sustain pedal, the brake key and parameter events, in both note dialects.

#include "rig.h"

#include <cmath>

namespace trovane::processing {
namespace {

std::vector<int> heldList(const TrovanePlugin& p) {
    return {p.held, p.held + p.playing.heldCount};
}

// Two rigs spin up alike on key 60. Then one brakes with key 36 at velocity 0.1 and the other
// moves the Brake parameter to 0.15 at the same samples. Their tach recordings must match exactly,
// so a key brake quieter than 0.15 is raised to 0.15.
TEST(BrakeKey, BrakesLikeTheBrakeAmountWithAFloorOf015) {
    Rig keyed(frictionless({{kBrakeKey, 36}}));
    Rig lever(frictionless());
    for (Rig* rig : {&keyed, &lever}) rig->noteOn(0, 60, 1.0);
    keyed.noteOn(4800, 36, 0.1);
    lever.set(4800, kBrake, 0.15);
    keyed.noteOff(9600, 36);
    lever.set(9600, kBrake, 0.0);
    // run advances by a count of samples. 4900 here and 9600 later bring this rig to 14500, the
    // same length the lever rig runs in one call, so the two recordings line up sample for sample.
    keyed.run(4900);
    EXPECT_EQ(keyed.state().playing.keyBrake, 0.15);
    // The brake key only brakes, so it never joins the held list.
    EXPECT_EQ(heldList(keyed.state()), std::vector<int>{60}); // no note for the brake key
    keyed.run(9600);
    EXPECT_EQ(keyed.state().playing.keyBrake, 0.0);
    lever.run(14500);
    EXPECT_EQ(keyed.recording.tach, lever.recording.tach);
    EXPECT_LT(keyed.recording.tach.back(), 4.0f);
}

TEST(BrakeKey, MidiReleaseFreesTheBrakeButRunsNoKeyRelease) {
    // Key 36 is held as a playing key before it becomes the brake key.
    for (bool midiRelease : {true, false}) {
        Rig rig;
        rig.noteOn(0, 36, 1.0);
        rig.set(10, kBrakeKey, 36);
        // Key 36 is already held from its CLAP press at sample 0 when it becomes the brake key at
        // sample 10.
        rig.midi(20, 0x90, 36, 64);
        rig.run(30);
        // A MIDI press sets the brake to velocity / 127, here about 0.504, which is above the 0.15
        // floor.
        EXPECT_NEAR(rig.state().playing.keyBrake, 64 / 127.0, 1e-15);
        if (midiRelease) {
            rig.midi(40, 0x90, 36, 0);
        } else {
            rig.noteOff(40, 36);
        }
        rig.run(30);
        EXPECT_EQ(rig.state().playing.keyBrake, 0.0);
        // Either release frees the brake. After a MIDI release key 36 stays listed from its
        // earlier CLAP press, while a CLAP note-off also ends that held key.
        EXPECT_EQ(heldList(rig.state()), midiRelease ? std::vector<int>{36} : std::vector<int>{});
    }
}

TEST(BrakeKey, MinusOneLetsEveryKeyPlay) {
    Rig rig(frictionless());
    rig.noteOn(0, 36, 1.0);
    // Key 127, the top of the MIDI range, is listed like any other key.
    rig.midi(10, 0x90, 127, 127);
    rig.run(64);
    EXPECT_EQ(heldList(rig.state()), (std::vector<int>{36, 127}));
    EXPECT_EQ(rig.state().playing.keyBrake, 0.0);
}

TEST(Sustain, AsBrakeCombinesWithTheBrakeKeyByTheLarger) {
    Rig rig({{kBrakeKey, 36}});
    rig.midi(0, 0xBF, 64, 127); // channel 16 acts like channel 1
    rig.run(64);
    // Sustain fully down brakes at 1.0 while no brake key is held.
    EXPECT_EQ(rig.state().playing.keyBrake, 1.0);
    rig.noteOn(rig.position, 36, 0.5);
    rig.midi(rig.position, 0xB0, 1, 0);   // modulation wheel: ignored
    rig.midi(rig.position, 0xE0, 0, 127); // pitch bend: ignored
    rig.run(64);
    EXPECT_EQ(rig.state().playing.keyBrake, 1.0);
    // Lifting the pedal on another channel (status 0xB3) leaves the brake key's 0.5, so the two
    // brakes combine by the larger, not by their sum.
    rig.midi(rig.position, 0xB3, 64, 0);
    rig.run(64);
    EXPECT_EQ(rig.state().playing.keyBrake, 0.5);
    rig.noteOff(rig.position, 36);
    rig.run(64);
    EXPECT_EQ(rig.state().playing.keyBrake, 0.0);
}

TEST(Sustain, AsPedalCranksLikeThePedalParameter) {
    Rig sustain({{kSustain, 2}});
    Rig pedal;
    // With Sustain at 2, CC64 at 127 must drive the wheel exactly as the Pedal parameter at 1.0
    // does, and it must not brake.
    sustain.midi(4800, 0xB0, 64, 127);
    pedal.set(4800, kPedal, 1.0);
    sustain.run(48000);
    pedal.run(48000);
    EXPECT_EQ(sustain.state().playing.keyBrake, 0.0);
    EXPECT_GT(sustain.recording.tach.back(), 1.0f);
    EXPECT_EQ(sustain.recording.tach, pedal.recording.tach);
}

TEST(Sustain, OffOnlyRecordsThePedal) {
    Rig rig({{kSustain, 0}});
    rig.midi(0, 0xB0, 64, 127);
    rig.run(4800);
    // CC64 at 127 is stored as 1.0, yet it neither brakes nor turns the wheel.
    EXPECT_EQ(rig.state().playing.cc64, 1.0);
    EXPECT_EQ(rig.state().playing.keyBrake, 0.0);
    EXPECT_EQ(rig.recording.tach.back(), 0.0f);
}

TEST(Latch, OnKeepsReleasedKeysUntilTheNextFirstKey) {
    Rig rig({{kLatch, 1}});
    for (int key : {60, 64, 67}) rig.noteOn(0, key);
    for (int key : {60, 64, 67}) rig.noteOff(10, key);
    rig.run(64);
    EXPECT_EQ(heldList(rig.state()), (std::vector<int>{60, 64, 67}));
    // Key 62 comes when no key is down, so it starts a new list instead of joining the latched
    // chord.
    rig.noteOn(rig.position, 62);
    rig.run(64);
    EXPECT_EQ(heldList(rig.state()), std::vector<int>{62});
}

TEST(Latch, PedalHoldsWhileDownAndLetsGoWhenLiftedWithNoKeyDown) {
    // In latch mode 2 the sustain pedal does the latching, and Sustain 0 keeps CC64 from braking
    // or cranking.
    Rig rig({{kLatch, 2}, {kSustain, 0}});
    rig.midi(0, 0xB0, 64, 127);
    rig.noteOn(1, 60);
    rig.noteOn(2, 64);
    rig.noteOff(3, 60);       // stays: latched by the pedal
    rig.midi(4, 0xB0, 64, 0); // lifted while 64 is down: no reset
    rig.run(64);
    EXPECT_EQ(heldList(rig.state()), (std::vector<int>{60, 64}));
    rig.noteOff(rig.position, 64); // not latching any more: it leaves
    rig.run(64);
    EXPECT_EQ(heldList(rig.state()), std::vector<int>{60});
    rig.midi(rig.position, 0xB0, 64, 100);
    // The pedal goes down and is lifted again one sample later with no key down, which clears the
    // chord and returns arpPos to -1.
    rig.midi(rig.position + 1, 0xB0, 64, 10); // lifted with no key down: the chord goes
    rig.run(64);
    EXPECT_EQ(heldList(rig.state()), std::vector<int>{});
    EXPECT_EQ(rig.state().playing.arpPos, -1);
}

TEST(Chord, KeysWithinTheWindowKickOnceAsHardAsTheLoudest) {
    // 35 ms at 48 kHz: 1680 samples. The window opened at sample 0 is open through 1679.
    Rig rig(frictionless());
    rig.noteOn(0, 60, 0.5);
    rig.noteOn(1000, 64, 0.8);
    rig.noteOn(1679, 67, 0.3);
    rig.noteOn(1680, 72, 0.6);
    rig.noteOn(2000, 74, 0.7);
    const Recording& r = rig.run(2100);
    EXPECT_FLOAT_EQ(r.tach[999], 0.5f * 4);
    // Key 64 arrives inside the window and is louder, so the kick is raised to its 0.8 rather than
    // added: tach 3.2, not 5.2.
    EXPECT_FLOAT_EQ(r.tach[1000], 0.8f * 4);
    // Key 67 at sample 1679 is still inside the window but quieter, so it changes nothing.
    EXPECT_FLOAT_EQ(r.tach[1679], 0.8f * 4);
    // Sample 1680 is past the window, so key 72 opens a new one and its kick adds to the first:
    // (0.8 + 0.6) * 4 = 5.6.
    EXPECT_FLOAT_EQ(r.tach[1680], (0.8f + 0.6f) * 4);
    EXPECT_FLOAT_EQ(r.tach[2000], (0.8f + 0.7f) * 4); // 74 is louder than 72 in its window
}

TEST(Chord, BelowHalfAMillisecondEveryKeyKicksFully) {
    Rig rig(frictionless({{kChord, 0.4}}));
    rig.noteOn(0, 60, 0.5);
    rig.noteOn(1, 64, 0.5);
    // The repeated key arrives at the same sample as the previous key.
    rig.noteOn(1, 64, 0.25); // a repeated key kicks too
    const Recording& r = rig.run(64);
    // Every press kicks in full: (0.5 + 0.5 + 0.25) * 4 = 5.0.
    EXPECT_FLOAT_EQ(r.tach.back(), (0.5f + 0.5f + 0.25f) * 4);
}

TEST(HeldNotes, ANinthKeyIsNotListedButStillKicks) {
    Rig rig(frictionless({{kChord, 0}}));
    for (int key = 60; key < 69; ++key) rig.noteOn(0, key, 1.0);
    const Recording& r = rig.run(64);
    // The held list stops at eight keys, but keysDownCount still counts the ninth.
    EXPECT_EQ(heldList(rig.state()), (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67}));
    EXPECT_EQ(rig.state().playing.keysDownCount, 9);
    // All nine keys kick at velocity 1.0, giving 9 * 4 = 36.
    EXPECT_FLOAT_EQ(r.tach.back(), 36.0f);
}

// CLAP keys are 0..127. A key beyond them is ignored, down and up, in kick and gear mode: it
// neither lists, kicks, chases nor reaches the card's pitch (far keys once made it +inf).
TEST(HeldNotes, ClapKeysOutsideTheMidiRangeAreIgnored) {
    // Keys just past 127, far past it, the 16-bit extremes and -1.
    const int keys[] = {128, 130, 12252, 32767, -1, -32768};
    for (const double keyMode : {0.0, 1.0}) {
        for (const int key : keys) {
            Rig rig(frictionless({{kKeyMode, keyMode}, {kNotes, 1}, {kArp, 1}, {kVoice, 2}}));
            // Each key goes down, up and down again, so the release path and a repeated press are
            // also covered.
            rig.noteOn(0, key, 1.0);
            rig.noteOff(32, key);
            rig.noteOn(64, key, 1.0);
            const Recording& r = rig.run(256);
            const TrovanePlugin& p = rig.state();
            EXPECT_EQ(p.playing.heldCount, 0) << key;
            EXPECT_EQ(p.playing.keysDownCount, 0) << key;
            EXPECT_EQ(p.playing.gearNote, -1) << key;
            EXPECT_EQ(p.wheel.omega, 0.0) << key;
            EXPECT_EQ(r.tach.back(), 0.0f) << key;
        }
    }
}

TEST(HeldNotes, BadVelocitiesNeverPoisonTheWheel) {
    Rig rig(frictionless({{kBrakeKey, 36}}));
    rig.noteOn(0, 60, std::nan(""));
    rig.noteOn(0, 36, std::nan(""));
    rig.noteOn(100, 62, 1e300);
    const Recording& r = rig.run(200);
    // A NaN velocity on the brake key still brakes at the 0.15 floor.
    EXPECT_EQ(rig.state().playing.keyBrake, 0.15);
    EXPECT_TRUE(std::isfinite(rig.state().wheel.omega));
    EXPECT_FALSE(std::isnan(r.tach.back()));
}

struct PriorityCase {
    double priority;
    int first, afterRelease;
};

TEST(GearNotes, FollowThePriorityPick) {
    // Keys 60, 67, 64 in that order; then the picked key is released.
    const PriorityCase cases[] = {{0, 64, 67}, {1, 67, 64}, {2, 60, 64}};
    for (const auto& c : cases) {
        Rig rig({{kKeyMode, 1}, {kPriority, c.priority}});
        for (int key : {60, 67, 64}) rig.noteOn(0, key, 0.1);
        rig.run(64);
        EXPECT_EQ(rig.state().playing.gearNote, c.first) << c.priority;
        EXPECT_EQ(rig.state().playing.gearVelocity, 0.2);
        rig.noteOff(rig.position, c.first);
        rig.run(64);
        EXPECT_EQ(rig.state().playing.gearNote, c.afterRelease) << c.priority;
        for (int key : {60, 64, 67}) rig.noteOff(rig.position, key);
        rig.run(64);
        // Once every key is released, no gear note remains.
        EXPECT_EQ(rig.state().playing.gearNote, -1);
    }
}

// The same playing, once as CLAP note events and once as MIDI, gives the same wheel.
struct KeyAction {
    // Sample at which the action happens.
    int64_t sample;
    int key;
    int velocity7; // 0 = key up
};

TEST(Dialects, ClapAndMidiNotesPlayTheSame) {
    const std::vector<KeyAction> playing = {
        {0, 60, 127},   {500, 64, 90},  {3000, 67, 40},  {9000, 60, 0},  {9000, 62, 100},
        {20000, 64, 0}, {30000, 62, 0}, {30001, 36, 70}, {40000, 36, 0}, {40000, 67, 0}};
    for (double keyMode : {0.0, 1.0}) {
        Rig clap({{kKeyMode, keyMode}, {kBrakeKey, 36}});
        Rig midi({{kKeyMode, keyMode}, {kBrakeKey, 36}});
        for (const KeyAction& a : playing) {
            if (a.velocity7 > 0) {
                clap.noteOn(a.sample, a.key, a.velocity7 / 127.0);
                // Status 0x93 is a note-on on channel 4, and velocity7 / 127 gives the CLAP
                // velocity the same scale.
                midi.midi(a.sample, 0x93, uint8_t(a.key), uint8_t(a.velocity7));
            } else {
                // Both MIDI forms of a key release: note-off, and note-on at velocity 0.
                clap.noteOff(a.sample, a.key);
                // Even keys (60, 64, 62 and 36) release as a note-on at velocity 0 on channel 13.
                // Odd key 67 releases as a note-off with velocity 64.
                const bool asNoteOn = a.key % 2 == 0;
                midi.midi(a.sample, asNoteOn ? 0x9C : 0x80, uint8_t(a.key), asNoteOn ? 0 : 64);
            }
        }
        clap.run(48000);
        midi.run(48000);
        EXPECT_EQ(clap.recording.tach, midi.recording.tach) << keyMode;
        EXPECT_EQ(clap.recording.left, midi.recording.left) << keyMode;
        // More than ten hits show that the wheel really played, so the equal recordings compare
        // something.
        EXPECT_GT(clap.recording.gateEdges().size(), 10u);
    }
}

TEST(ParamEvents, UnknownIdsAndNanChangeNothingAndValuesFollowTheStoreRule) {
    Rig rig;
    // Snapshot of all 62 stored values; ParamId(62) lies just past them.
    std::vector<double> before(rig.state().params.values, rig.state().params.values + 62);
    rig.set(0, ParamId(62), 1.0);
    rig.set(0, kPitch, std::nan(""));
    // Parameter id 1000 is unknown, so the value 3.0 must be dropped.
    rig.at(0, [](auto& in, uint32_t t) { in.paramValue(t, 1000, 3.0); });
    rig.run(64);
    std::vector<double> after(rig.state().params.values, rig.state().params.values + 62);
    EXPECT_EQ(before, after);

    // Stored values are clamped and made whole: 200.7 is read back as 127, and 2.5 Spokes as 3.
    rig.set(rig.position, kBrakeKey, 200.7);
    rig.set(rig.position, kSpokes, 2.5);
    rig.run(64);
    EXPECT_EQ(rig.plugin->paramsValue(kBrakeKey).value(), 127.0);
    EXPECT_EQ(rig.plugin->paramsValue(kSpokes).value(), 3.0);
}

} // namespace
} // namespace trovane::processing
