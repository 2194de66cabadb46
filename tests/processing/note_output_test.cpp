// Notes on the note output at spoke hits: keys, spacing, note-offs and their record format.

#include "rig.h"

#include <cmath>

namespace trovane::processing {
namespace {

TEST(NoteOutput, PerSpokeKeysWalkThePentatonicScale) {
    Rig rig(frictionless({{kMidiOut, 2}, {kMidiNote, 36}}));
    // Setting the kick impulse directly gives the wheel hits with no input notes.
    rig.state().guiState.kickImpulse = 20.0;
    rig.run(48000);
    // Starting at angle 0 the first hit is spoke 1; spoke s sends 36 + 12 (s / 5 mod 2) + the
    // pentatonic step of s mod 5.
    const std::vector<int> bySpoke = {36, 39, 41, 43, 46, 48, 51, 53, 55, 58};
    const auto keys = rig.recording.onKeys();
    ASSERT_GE(keys.size(), 20u);
    // Element (i + 1) % 10 is used because the first hit is spoke 1, not spoke 0.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], bySpoke[(i + 1) % 10]) << i;
    // Every hit sends exactly one note.
    EXPECT_EQ(keys.size(), rig.recording.gateEdges().size());
}

TEST(NoteOutput, NotesAreClapNoteRecordsAtTheHitSample) {
    Rig rig(frictionless({{kMidiOut, 1}, {kMidiNote, 50}}));
    rig.state().guiState.kickImpulse = 20.0;
    size_t checked = 0;
    // 375 blocks of 64 samples cover 24000 samples, half a second at 48 kHz. Each block's output
    // list is checked on its own.
    for (int block = 0; block < 375; ++block) {
        rig.run(64);
        for (size_t i = 0; i < rig.plugin->output().size(); ++i) {
            const auto& e = rig.plugin->output().event(i);
            if (e.header.type != CLAP_EVENT_NOTE_ON && e.header.type != CLAP_EVENT_NOTE_OFF) {
                continue;
            }
            // 40 bytes is the size of a CLAP note event record.
            EXPECT_EQ(e.header.size, 40u);
            EXPECT_EQ(e.header.space_id, CLAP_CORE_EVENT_SPACE_ID);
            EXPECT_EQ(e.header.flags, 0u);
            // A note_id of -1 leaves the note unidentified, so hosts match it by key and channel.
            EXPECT_EQ(e.note.note_id, -1);
            EXPECT_EQ(e.note.port_index, 0);
            EXPECT_EQ(e.note.channel, 0);
            ++checked;
        }
        EXPECT_TRUE(rig.plugin->output().inTimeOrder());
    }
    EXPECT_GT(checked, 4u);
    const auto edges = rig.recording.gateEdges();
    // Velocities follow the strike size: clamp(1.6 V, 0.05, 1).
    const auto ons = rig.recording.noteOns();
    ASSERT_EQ(ons.size(), edges.size());
    for (size_t i = 0; i < ons.size(); ++i) {
        // Each note-on lands on the very sample of its gate edge.
        EXPECT_EQ(ons[i].sample, edges[i]);
        EXPECT_EQ(ons[i].key, 50);
        EXPECT_GE(ons[i].velocity, 0.05);
        EXPECT_LE(ons[i].velocity, 1.0);
    }
}

TEST(NoteOutput, EachNoteEnds2399SamplesLaterAt48kHz) {
    Rig rig(frictionless({{kMidiOut, 1}}));
    // Hits 7500 samples apart never come before the 2399-sample note ends, so the notes strictly
    // alternate on, off.
    rig.state().guiState.kickImpulse = 4.0; // a hit every 7500 samples
    rig.run(4 * 48000);
    const auto& notes = rig.recording.notes;
    ASSERT_GE(notes.size(), 10u);
    for (size_t i = 0; i + 1 < notes.size(); i += 2) {
        ASSERT_TRUE(notes[i].on);
        ASSERT_FALSE(notes[i + 1].on);
        EXPECT_EQ(notes[i + 1].sample - notes[i].sample, 2399);
        EXPECT_EQ(notes[i + 1].key, notes[i].key);
        EXPECT_EQ(notes[i + 1].velocity, 0.0);
    }
}

TEST(NoteOutput, ScalesWithTheSampleRate) {
    Rig rig(frictionless({{kMidiOut, 1}}), 96000);
    rig.state().guiState.kickImpulse = 4.0;
    rig.run(4 * 96000);
    const auto& notes = rig.recording.notes;
    ASSERT_GE(notes.size(), 4u);
    // The note length follows the rate: 2399 samples at 48 kHz and 4799 at 96 kHz.
    EXPECT_EQ(notes[1].sample - notes[0].sample, 4799);
}

TEST(NoteOutput, ANewNoteCutsTheOldOneShort) {
    // A hit every ~1900 samples: closer than the note length, farther than the 12 ms gap.
    Rig rig(frictionless({{kMidiOut, 2}}));
    rig.state().guiState.kickImpulse = 15.7;
    rig.run(48000);
    const auto& notes = rig.recording.notes;
    ASSERT_GE(notes.size(), 20u);
    int sounding = -1;
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].on) {
            EXPECT_EQ(sounding, -1) << "note-on while " << sounding << " sounds, at " << i;
            sounding = notes[i].key;
        } else {
            EXPECT_EQ(notes[i].key, sounding);
            if (i + 1 < notes.size()) {
                EXPECT_TRUE(notes[i + 1].on);
                // The cut-off note ends on the same sample as the note that replaces it, so the
                // two never overlap.
                EXPECT_EQ(notes[i + 1].sample, notes[i].sample); // cut at the new note's sample
            }
            sounding = -1;
        }
    }
}

TEST(NoteOutput, HitsCloserThan12msSendOnlyTheFirstButStillFlashAndStep) {
    // About 250 samples between hits; at most one note per 576 samples.
    Rig rig(frictionless({{kMidiOut, 1}, {kNotes, 2}}));
    rig.state().guiState.kickImpulse = 120.0;
    rig.run(24000);
    const auto ons = rig.recording.noteOns();
    const auto edges = rig.recording.gateEdges();
    ASSERT_GT(edges.size(), 80u);
    // 576 samples is 12 ms at 48 kHz, the least gap between sent notes.
    for (size_t i = 1; i < ons.size(); ++i) EXPECT_GE(ons[i].sample - ons[i - 1].sample, 576);
    EXPECT_LT(ons.size(), edges.size() / 2);
    // Hits about 250 samples apart send fewer than one note in two but more than one in eight.
    EXPECT_GT(ons.size(), edges.size() / 8);
    // The sequencer advanced at every hit (rests included), not only at the sent notes.
    EXPECT_EQ(rig.state().guiState.seqPos, int((edges.size() - 1) % 16));
}

TEST(NoteOutput, AFullEventListLosesTheNoteButKeepsTheTimer) {
    Rig rig(frictionless({{kMidiOut, 1}}));
    rig.state().guiState.kickImpulse = 4.0;
    // With room for no events, the note-on from the first hit is lost.
    rig.plugin->output().setCapacity(0);
    rig.runUntilHits(1);
    const int64_t hit = rig.recording.gateEdges()[0];
    EXPECT_TRUE(rig.recording.notes.empty());
    rig.plugin->output().setCapacity(1000);
    rig.run(3000);
    ASSERT_EQ(rig.recording.notes.size(), 1u);
    EXPECT_FALSE(rig.recording.notes[0].on);
    // The note-off timer ran anyway, so its note-off goes out 2399 samples after the lost note-on.
    EXPECT_EQ(rig.recording.notes[0].sample, hit + 2399);
}

TEST(NoteOutput, OffSendsNothing) {
    Rig rig(frictionless({{kMidiOut, 0}, {kNotes, 2}}));
    rig.state().guiState.kickImpulse = 20.0;
    rig.run(48000);
    EXPECT_GT(rig.recording.gateEdges().size(), 20u);
    // Hits still happen with MIDI Out at 0; only the notes are missing.
    EXPECT_TRUE(rig.recording.notes.empty());
}

TEST(NoteOutput, ResetDropsTheSoundingNoteAndAllowsANoteAtOnce) {
    Rig rig(frictionless({{kMidiOut, 1}}));
    rig.state().guiState.kickImpulse = 4.0;
    rig.runUntilHits(1);
    rig.plugin->reset();
    EXPECT_EQ(rig.state().playing.noteOffCountdown, -1);
    // Setting the gap counter to the minimum gap lets the next hit send a note at once.
    EXPECT_EQ(rig.state().playing.samplesSinceNote, rig.state().minNoteGap);
    rig.state().guiState.kickImpulse = 300.0; // a hit right away
    rig.run(256);
    const auto& notes = rig.recording.notes;
    ASSERT_GE(notes.size(), 2u);
    EXPECT_TRUE(notes[0].on);
    // The reset dropped the sounding note without a note-off, so two note-ons come in a row.
    EXPECT_TRUE(notes[1].on); // no note-off for the note reset dropped
}

} // namespace
} // namespace trovane::processing
