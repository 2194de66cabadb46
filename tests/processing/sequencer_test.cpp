// The note of each first-card spoke hit: step sequencer and arpeggiator, read from the note
// output (MIDI Out on) and from the card's target pitch.

#include "rig.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace trovane::processing {
namespace {

// Equal temperament from A4 = 440 Hz: key 60 gives 440 · 2^(-9/12) ≈ 261.6256, and key 45 gives
// 110.
double pitchOf(int key) {
    return 440 * std::exp2((key - 69) / 12.0);
}

// For each spoke hit: the key sent at its sample, or -1 when the hit sent none.
std::vector<int> keysPerHit(const Recording& r) {
    std::vector<int> keys;
    const auto ons = r.noteOns();
    for (int64_t edge : r.gateEdges()) {
        const auto found = std::find_if(ons.begin(), ons.end(),
                                        [&](const RenderedNote& n) { return n.sample == edge; });
        keys.push_back(found == ons.end() ? -1 : found->key);
    }
    return keys;
}

std::vector<int> firstN(std::vector<int> v, size_t n) {
    if (v.size() > n) v.resize(n);
    return v;
}

// A wheel turned by hand (no held key) at 20 rad/s: with 10 spokes a hit every ~1500 samples.
struct SpunRig : Rig {
    explicit SpunRig(std::map<ParamId, double> settings) : Rig(frictionless(std::move(settings))) {
        state().guiState.kickImpulse = 20.0;
    }
    // Runs until the given number of hits, recording the card's target after each.
    void runHits(size_t hits) {
        runUntilHits(hits, [this] {
            // Sampled after each block that held a hit, so entry i belongs to hit i only when no
            // block holds two hits.
            notePitch.push_back(state().wheel.notePitch);
            glideSec.push_back(state().wheel.glideSec);
        });
    }
    std::vector<double> notePitch, glideSec;
};

// Later entries in more override these defaults.
std::map<ParamId, double> sequencer(std::map<ParamId, double> more = {}) {
    std::map<ParamId, double> s = {{kNotes, 2}, {kMidiOut, 1}, {kVoice, 2}, {kSeqRoot, 45}};
    for (const auto& [id, v] : more) s[id] = v;
    return s;
}

// Every step on, step i an i semitones above the root.
void risingPattern(TrovanePlugin& p) {
    // Low bits 64 + i give root + i, so step i plays 45 + i; a word of 10 gives 45 + 10 - 64 = -9.
    for (uint32_t i = 0; i < 16; ++i) p.guiState.seqSteps[i] = GuiState::kStepOn | (64 + i);
}

TEST(Sequencer, DefaultPatternPlaysItsNotesAccentsSlidesAndRests) {
    SpunRig rig(sequencer());
    rig.runHits(17);
    EXPECT_EQ(
        firstN(keysPerHit(rig.recording), 17),
        (std::vector<int>{45, -1, 57, 45, 48, -1, 52, 45, 45, 55, -1, 57, 48, 45, -1, 52, 45}));
    // 110 Hz is key 45 and 220 Hz is key 57, both by pitchOf.
    EXPECT_EQ(rig.notePitch[0], 110.0);
    EXPECT_EQ(rig.notePitch[1], 0.0); // a rest gives the card back to the Pitch parameter
    EXPECT_EQ(rig.notePitch[2], 220.0);
    EXPECT_EQ(rig.glideSec[2], 0.0);
    EXPECT_EQ(rig.notePitch[3], 110.0);
    EXPECT_DOUBLE_EQ(rig.glideSec[3], 0.06); // slide step, Slide 60 ms
    EXPECT_EQ(rig.state().guiState.seqPos, 0);
}

TEST(Sequencer, DivisionsPutRestsBetweenSteps) {
    // Division 3 plays a step on every third hit, so 8 hits play steps 0, 1 and 2 and rest on the
    // others.
    SpunRig rig(sequencer({{kSeqDiv, 3}}));
    risingPattern(rig.state());
    rig.runHits(8);
    EXPECT_EQ(firstN(keysPerHit(rig.recording), 8),
              (std::vector<int>{45, -1, -1, 46, -1, -1, 47, -1}));
    EXPECT_EQ(rig.state().guiState.seqPos, 2);
    EXPECT_FALSE(rig.state().playing.seqGate);
}

// After 10 hits, length 4 makes the 11th hit play step 10 mod 4 = 2 (key 47), then step 3, then
// step 0.
TEST(Sequencer, AShortenedPatternWrapsAtOnce) {
    SpunRig rig(sequencer());
    risingPattern(rig.state());
    rig.runHits(10); // steps 0..9
    rig.set(rig.position, kSeqLen, 4);
    rig.runHits(13);
    EXPECT_EQ(firstN(keysPerHit(rig.recording), 13),
              (std::vector<int>{45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 47, 48, 45}));
}

// Two wheels alike but for one step word; returns the left output of both.
std::pair<Recording, Recording> renderStepVariants(uint32_t wordA, uint32_t wordB,
                                                   std::map<ParamId, double> settings) {
    // Each rig is built fresh, so the two recordings differ only by step 1's word.
    Recording out[2];
    const uint32_t words[2] = {wordA, wordB};
    for (int i = 0; i < 2; ++i) {
        SpunRig rig(sequencer(settings));
        risingPattern(rig.state());
        rig.state().guiState.seqSteps[1] = words[i];
        rig.runHits(3);
        out[i] = rig.recording;
    }
    return {out[0], out[1]};
}

// Word 64 without kStepOn turns step 1 into a rest, with Contact 0.
TEST(Sequencer, ARestChokesCardA) {
    const auto [on, off] =
        renderStepVariants(GuiState::kStepOn | 64, 64, {{kVoice, 1}, {kContact, 0}});
    const int64_t hit = on.gateEdges()[1];
    const int64_t next = on.gateEdges()[2];
    ASSERT_EQ(off.gateEdges()[1], hit);
    EXPECT_EQ(keysPerHit(off)[1], -1);
    EXPECT_EQ(keysPerHit(on)[1], 45);
    EXPECT_EQ(on.left[hit], off.left[hit]); // the choke follows the strike's own sample
    int compared = 0;
    for (int64_t j = hit + 1; j < next; ++j) {
        // Near-silent samples are skipped, so the ratio never divides by tiny values.
        if (std::fabs(on.left[j]) < 1e-3f) continue;
        // After a rest, card A runs at 0.06 of the sounding level up to the next hit.
        EXPECT_NEAR(off.left[j] / on.left[j], 0.06, 1e-4) << j;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// The flash is lit by a sounding hit and decays by 0.9994 a sample otherwise, through rests too.
TEST(Sequencer, ARestDoesNotFlash) {
    for (bool rest : {false, true}) {
        SpunRig rig(sequencer());
        risingPattern(rig.state());
        if (rest) rig.state().guiState.seqSteps[1] = 65; // step 1 off
        rig.runHits(2);
        const auto edges = rig.recording.gateEdges();
        ASSERT_GE(edges.size(), 2u);
        EXPECT_EQ(rig.recording.noteOns().size(), rest ? 1u : 2u);
        // With step 1 resting, the flash was last lit at the first hit.
        const int64_t lit = rest ? edges[0] : edges[1];
        // For example, 1500 samples after the lit hit: 0.9994^1500 ≈ 0.41.
        const double expected = std::pow(0.9994, double(rig.position - lit));
        EXPECT_NEAR(rig.state().guiState.flash, expected, 1e-12) << rest;
    }
}

// The largest absolute left sample in [from, from + length).
double peakAfter(const Recording& r, int64_t from, int64_t length) {
    double peak = 0;
    for (int64_t j = from; j < from + length; ++j)
        peak = std::max(peak, double(std::fabs(r.left[j])));
    return peak;
}

TEST(Sequencer, AccentStrikesCardAAgainByTheAccentAmount) {
    const uint32_t plain = GuiState::kStepOn | 65;
    const uint32_t accented = plain | GuiState::kStepAccent;
    {
        const auto [a, b] = renderStepVariants(plain, accented, {{kVoice, 1}, {kAccent, 0}});
        // Accent 0 makes both renders identical, sample for sample.
        EXPECT_EQ(a.left, b.left); // Accent 0 changes nothing
    }
    const auto [a, b] = renderStepVariants(plain, accented, {{kVoice, 1}, {kAccent, 0.5}});
    const int64_t hit = a.gateEdges()[1];
    EXPECT_GT(peakAfter(b, hit + 1, 200), 1.2 * peakAfter(a, hit + 1, 200));
    // Word 65 gives 45 + 1.
    EXPECT_EQ(keysPerHit(b)[1], 46);
}

TEST(Sequencer, AStepBelowNoteZeroIsARestThatKeepsItsAccent) {
    // Bits 0-7 = 10 with root 45: note -9.
    const uint32_t low = GuiState::kStepOn | 10;
    const auto [a, b] = renderStepVariants(low, low | GuiState::kStepAccent, {{kVoice, 1}});
    EXPECT_EQ(keysPerHit(a)[1], -1);
    EXPECT_EQ(keysPerHit(b)[1], -1);
    const int64_t hit = a.gateEdges()[1];
    // The accent still strikes even though no note is sent.
    EXPECT_GT(peakAfter(b, hit + 1, 200), peakAfter(a, hit + 1, 200));
}

// ---- arpeggiator

std::map<ParamId, double> arp(double mode, std::map<ParamId, double> more = {}) {
    std::map<ParamId, double> s = frictionless(
        {{kNotes, 1}, {kArp, mode}, {kMidiOut, 1}, {kVoice, 1}, {kKick, 25}, {kChord, 35}});
    for (const auto& [id, v] : more) s[id] = v;
    return s;
}

// Plays the held keys (all at sample 0, one kick of 20 rad/s) and returns the hits' keys.
std::vector<int> arpeggiate(double mode, std::vector<int> keys, size_t hits,
                            std::map<ParamId, double> more = {}) {
    Rig rig(arp(mode, more));
    for (int key : keys) rig.noteOn(0, key, 0.8);
    rig.runUntilHits(hits);
    return firstN(keysPerHit(rig.recording), hits);
}

struct ArpCase {
    const char* name;
    int mode;
    std::vector<int> expected;
};

class ArpMode : public ::testing::TestWithParam<ArpCase> {};

TEST_P(ArpMode, PlaysTheSortedSetInItsOrder) {
    const ArpCase& c = GetParam();
    // Pressed in the order 55, 48, 60, 52; every mode but "as played" sorts them.
    EXPECT_EQ(arpeggiate(c.mode, {55, 48, 60, 52}, c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ArpMode,
    ::testing::Values(ArpCase{"Up", 1, {48, 52, 55, 60, 48}},
                      ArpCase{"Down", 2, {60, 55, 52, 48, 60}},
                      ArpCase{"PingPong", 3, {48, 52, 55, 60, 55, 52, 48, 52}},
                      ArpCase{"PingPongPlus", 4, {48, 52, 55, 60, 60, 55, 52, 48, 48}},
                      ArpCase{"Converge", 5, {48, 60, 52, 55, 48}},
                      ArpCase{"Diverge", 6, {55, 52, 60, 48, 55}},
                      ArpCase{"Thumb", 7, {48, 52, 48, 55, 48, 60, 48, 52}},
                      ArpCase{"Pinky", 8, {60, 48, 60, 52, 60, 55, 60, 48}},
                      ArpCase{"AsPlayed", 11, {55, 48, 60, 52, 55}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each hit moves to a neighbouring index or repeats an end note (index 0 or 3), and never leaves
// the set.
TEST(Arpeggiator, WalkStepsToNeighboursAndNeverLeavesTheSet) {
    const std::vector<int> set = {48, 52, 55, 60};
    const auto keys = arpeggiate(9, {60, 48, 55, 52}, 60);
    int previous = -1;
    for (int key : keys) {
        const auto at = std::find(set.begin(), set.end(), key);
        ASSERT_NE(at, set.end()) << key;
        const int index = int(at - set.begin());
        if (previous >= 0) {
            const int step = std::abs(index - previous);
            EXPECT_TRUE(step == 1 || (step == 0 && (index == 0 || index == 3))) << index;
        }
        previous = index;
    }
}

// Two keys never repeat in a row, one key repeats, and four keys are all reached within 60 hits.
TEST(Arpeggiator, RandomNeverRepeatsWithTwoNotesAndKeepsOneNote) {
    const auto two = arpeggiate(10, {50, 57}, 30);
    for (size_t i = 1; i < two.size(); ++i) EXPECT_NE(two[i], two[i - 1]);
    const auto one = arpeggiate(10, {50}, 10);
    EXPECT_EQ(one, std::vector<int>(10, 50));
    const auto four = arpeggiate(10, {48, 52, 55, 60}, 60);
    EXPECT_EQ(std::set<int>(four.begin(), four.end()), (std::set<int>{48, 52, 55, 60}));
}

// Mask bits count semitones above the root: bits 0, 4 and 7 with root 45 give 45, 49 and 52, and
// the held 70 is never played.
TEST(Arpeggiator, TheChordMaskReplacesTheHeldKeys) {
    Rig rig(arp(1, {{kSeqRoot, 45}}));
    rig.state().guiState.arpChordMask = (1u << 0) | (1u << 4) | (1u << 7);
    rig.noteOn(0, 70);
    rig.runUntilHits(4);
    EXPECT_EQ(firstN(keysPerHit(rig.recording), 4), (std::vector<int>{45, 49, 52, 45}));

    Rig all(arp(1, {{kSeqRoot, 45}}));
    all.state().guiState.arpChordMask = 0x1FFF;
    all.noteOn(0, 70);
    all.runUntilHits(9);
    EXPECT_EQ(firstN(keysPerHit(all.recording), 9),
              (std::vector<int>{45, 46, 47, 48, 49, 50, 51, 52, 45}));
}

// After three hits up (48, 52, 55) the counter is 3, so down order {60, 55, 52, 48} continues at
// index 3 with 48, then 60 and 55.
TEST(Arpeggiator, AModeChangeContinuesFromTheCounter) {
    Rig rig(arp(1));
    for (int key : {48, 52, 55, 60}) rig.noteOn(0, key, 0.8);
    rig.runUntilHits(3);
    rig.set(rig.position, kArp, 2); // down, from the next block on
    rig.runUntilHits(6);
    EXPECT_EQ(firstN(keysPerHit(rig.recording), 6), (std::vector<int>{48, 52, 55, 48, 60, 55}));
}

// Latch keeps the released chord. The new keys 64 and 60 are sorted to 60, 64, and the new chord
// starts at 60.
TEST(Arpeggiator, ALatchRestartStartsTheNewChordFromItsFirstNote) {
    Rig rig(arp(1, {{kLatch, 1}}));
    for (int key : {48, 52, 55}) rig.noteOn(0, key, 0.8);
    for (int key : {48, 52, 55}) rig.noteOff(10, key);
    rig.runUntilHits(2);
    rig.noteOn(rig.position, 64, 0.1);
    rig.noteOn(rig.position, 60, 0.1);
    rig.runUntilHits(5);
    EXPECT_EQ(firstN(keysPerHit(rig.recording), 5), (std::vector<int>{48, 52, 60, 64, 60}));
}

// Nothing is held, so each hit sends MIDI Note 40, and the card keeps its Pitch, shown by
// notePitch staying 0.
TEST(Arpeggiator, WithNothingToPlayTheNoteOutputUsesMidiNote) {
    SpunRig rig({{kNotes, 1}, {kArp, 1}, {kMidiOut, 1}, {kVoice, 2}, {kMidiNote, 40}});
    rig.runHits(3);
    EXPECT_EQ(firstN(keysPerHit(rig.recording), 3), (std::vector<int>{40, 40, 40}));
    for (double pitch : rig.notePitch) EXPECT_EQ(pitch, 0.0); // the card keeps its Pitch
}

// With Notes 0, the held key 60 still gives every hit pitchOf(60).
TEST(Arpeggiator, OffStillGivesTheHeldKeyToEveryHit) {
    Rig rig(frictionless({{kNotes, 0}, {kVoice, 2}, {kKick, 20}}));
    rig.noteOn(0, 60);
    std::vector<double> pitches;
    rig.runUntilHits(4, [&] { pitches.push_back(rig.state().wheel.notePitch); });
    for (double p : pitches) EXPECT_NEAR(p, 261.6255653, 1e-6);
    EXPECT_NEAR(pitchOf(60), 261.6255653, 1e-6);
}

} // namespace
} // namespace trovane::processing
