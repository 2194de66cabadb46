// Construction, activation and reset of the plug-in object, looked at from inside.

#include "fake_host.h"
#include "params/host_limits.h"
#include "plugin/trovane_plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace trovane {
namespace {

using testing::FakeHost;

// Each test gets a fresh fake host and a plug-in built on it but never activated, so nothing one
// test changes reaches another.
class PluginObject : public ::testing::Test {
protected:
    FakeHost host;
    std::unique_ptr<TrovanePlugin> plugin = std::make_unique<TrovanePlugin>(host.clap());
};

// The sequencer, arpeggiator, chord, held-key, pedal and brake state with nothing played:
// what construction sets and reset brings back.
void expectNothingPlaying(const TrovanePlugin& p) {
    // Both the construction test and the reset test call this, so it pins what the two must agree
    // on; a playing-state field left out here goes unchecked by both.
    EXPECT_EQ(p.playing.seqStep, -1);
    EXPECT_EQ(p.playing.seqDivCountdown, 1);
    EXPECT_TRUE(p.playing.seqGate);
    EXPECT_EQ(p.playing.heldCount, 0);
    EXPECT_EQ(p.playing.arpPos, -1);
    EXPECT_EQ(p.playing.arpLastIdx, -1);
    EXPECT_EQ(p.playing.gearNote, -1);
    EXPECT_EQ(p.playing.gearVelocity, 0.0);
    EXPECT_EQ(p.playing.shiftCountdown, 0);
    EXPECT_EQ(p.playing.chordCountdown, 0);
    EXPECT_EQ(p.playing.chordMaxVel, 0.0);
    // Every word of keysDown is checked, not only keysDownCount, since the reset test sets a word
    // and the count separately.
    for (std::uint32_t word : p.playing.keysDown) EXPECT_EQ(word, 0u);
    EXPECT_EQ(p.playing.keysDownCount, 0);
    EXPECT_EQ(p.playing.cc64, 0.0);
    EXPECT_EQ(p.playing.keyBrake, 0.0);
    EXPECT_EQ(p.playing.cc64Brake, 0.0);
    EXPECT_EQ(p.playing.brakeKeyVel, 0.0);
    EXPECT_EQ(p.playing.cc64Pedal, 0.0);
    // A sounding output note gets no note-off.
    EXPECT_EQ(p.playing.noteOffCountdown, -1);
}

TEST_F(PluginObject, ConstructionSetsEveryMemberToItsInitialValue) {
    const TrovanePlugin& p = *plugin;
    expectNothingPlaying(p);
    EXPECT_FALSE(p.prevSync);
    EXPECT_EQ(p.guiWriteIndex.load(), 0u);
    EXPECT_EQ(p.guiReadIndex.load(), 0u);
    EXPECT_EQ(p.editor, nullptr);
    // Before any activation the rate is 48000, the same rate the wheel's fs reports below.
    EXPECT_EQ(p.engineRate, 48000.0);
    // Not tuned before activation: the tone the cards were tuned at equals no value.
    EXPECT_TRUE(std::isnan(p.lastPitch));
    EXPECT_TRUE(std::isnan(p.lastDecay));
    EXPECT_TRUE(std::isnan(p.lastMaterial));
    // The arpeggiator's generator starts from a fixed value, so a fresh instance makes the same
    // arpeggio choices as any other.
    EXPECT_EQ(p.arpRng, 0x9E3779B9u);
    EXPECT_EQ(p.lastGearKey, -1);
    EXPECT_EQ(p.lastMidiNote, 36);
    EXPECT_EQ(p.playing.samplesSinceNote, 0);
    // 576 is the 48000 Hz row of the activation table below: construction already holds the gap
    // that activating at the default rate would derive.
    EXPECT_EQ(p.minNoteGap, 576);
    // The GUI event queue starts fully zeroed, not just its two indices.
    for (const GuiEvent& slot : p.guiQueue) {
        EXPECT_EQ(slot.kind, 0);
        EXPECT_EQ(slot.paramId, 0u);
        EXPECT_EQ(slot.value, 0.0);
    }
    // The wheel waits for activation at 48 kHz; the cards' noise starts from one seed.
    EXPECT_EQ(p.wheel.fs, 48000.0);
    EXPECT_EQ(p.wheel.card[0].noiseRng, 0x1234567u);
    EXPECT_EQ(p.wheel.card[1].noiseRng, 0x1234567u);
}

TEST_F(PluginObject, ConstructionFillsParametersAndSharedState) {
    // Each parameter starts at its descriptor's default; the streamed id names the failing row.
    for (std::uint32_t id = 0; id < kParamCount; ++id)
        EXPECT_EQ(plugin->params.values[id], kParamDescs[id].defaultValue) << "id " << id;

    const GuiState& s = plugin->guiState;
    EXPECT_EQ(s.angleRev, 0.0);
    EXPECT_EQ(s.omega, 0.0);
    EXPECT_EQ(s.spokeHz, 0.0);
    EXPECT_EQ(s.flash, 0.0);
    EXPECT_EQ(s.tachVolts, 0.0);
    EXPECT_EQ(s.tempoBpm, 0.0);
    EXPECT_EQ(s.beatsPerBar, 4.0);
    EXPECT_EQ(s.lockError, 2.0);
    EXPECT_EQ(s.lockPhase, -1.0);
    EXPECT_EQ(s.kickImpulse.load(), 0.0);
    EXPECT_EQ(s.holdBrake, 0.0);
    EXPECT_EQ(s.seqPos, -1);
    EXPECT_EQ(s.arpChordMask, 0u);
    // The factory step pattern; AShortStepLineKeepsTheRemainingSteps in the saved-state tests
    // expects this same tail, so the two must change together.
    const std::uint32_t pattern[16] = {0x140, 0x040, 0x34C, 0x540, 0x143, 0x040, 0x347, 0x140,
                                       0x140, 0x14A, 0x040, 0x54C, 0x143, 0x140, 0x045, 0x147};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s.seqSteps[i], pattern[i]) << "step " << i;
}

// One activation case: the rate handed to activate and the two sample counts it must yield.
struct RateCase {
    double rate;
    std::int32_t gateLen;
    std::int32_t minNoteGap;
};

class PluginActivation : public PluginObject, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PluginActivation, DerivesSampleCountsFromTheRate) {
    const RateCase c = GetParam();
    ASSERT_TRUE(plugin->activate(c.rate, 1, 4096));
    EXPECT_EQ(plugin->engineRate, c.rate);
    EXPECT_EQ(plugin->wheel.fs, c.rate);
    EXPECT_EQ(plugin->wheel.dt, 1.0 / c.rate);
    EXPECT_EQ(plugin->wheel.gateLen, c.gateLen);
    EXPECT_EQ(plugin->minNoteGap, c.minNoteGap);
    EXPECT_EQ(plugin->wheel.lastReturn, -1.0);
}

// Worked values: minNoteGap is the rate times 0.012, truncated (44100 × 0.012 = 529.2 → 529,
// 1234.5678 × 0.012 ≈ 14.8 → 14); gateLen is the whole number of samples in a millisecond (44100 →
// 44, 1.6e6 → 1600) but never below 2, as the 1000 Hz and 1234.5678 Hz rows show.
INSTANTIATE_TEST_SUITE_P(Rates, PluginActivation,
                         ::testing::Values(RateCase{44100, 44, 529}, RateCase{48000, 48, 576},
                                           RateCase{96000, 96, 1152}, RateCase{22050, 22, 264},
                                           RateCase{1000, 2, 12}, RateCase{1234.5678, 2, 14},
                                           RateCase{1.6e6, 1600, 19200}));

// The loop reuses one object, so every refused rate, whether zero, negative, NaN, infinite or too
// small, must leave engineRate, fs and minNoteGap at their construction values; a value written by
// an earlier refusal would show up at a later one.
TEST_F(PluginObject, ARateThatIsNotAPositiveNumberOrFarBelowAnyHostsIsRefused) {
    for (double rate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 1.0, 5.0, 700.0, 999.99}) {
        EXPECT_FALSE(plugin->activate(rate, 1, 64)) << rate;
        EXPECT_EQ(plugin->engineRate, 48000.0);
        EXPECT_EQ(plugin->wheel.fs, 48000.0);
        EXPECT_EQ(plugin->minNoteGap, 576);
    }
    // Accepted after all those refusals, with the same gap of 12 samples as the 1000 Hz row.
    EXPECT_TRUE(plugin->activate(kMinSampleRate, 1, 64)); // odd but usable
    EXPECT_EQ(plugin->minNoteGap, 12);
}

TEST_F(PluginObject, EveryActivationDrawsTheSameSpokeTables) {
    ASSERT_TRUE(plugin->activate(48000, 1, 512));
    // A copy of the first draw, compared byte for byte below after activating at another rate,
    // activating again, and activating a second instance: the tables depend on neither the rate
    // nor the instance.
    Wheel first = plugin->wheel;
    for (int i = 0; i < Wheel::kMaxSpokes; ++i) {
        EXPECT_GE(first.spokeRand[i], -0.5);
        EXPECT_LT(first.spokeRand[i], 0.5);
        EXPECT_GE(first.spokeGain[i], 0.75);
        EXPECT_LT(first.spokeGain[i], 1.25);
    }
    // The tables are not all one value.
    EXPECT_NE(first.spokeRand[0], first.spokeRand[1]);

    ASSERT_TRUE(plugin->activate(96000, 1, 512));
    ASSERT_TRUE(plugin->activate(48000, 1, 512));
    FakeHost otherHost;
    TrovanePlugin other(otherHost.clap());
    ASSERT_TRUE(other.activate(48000, 1, 512));
    EXPECT_EQ(0, std::memcmp(first.spokeRand, plugin->wheel.spokeRand, sizeof first.spokeRand));
    EXPECT_EQ(0, std::memcmp(first.spokeGain, plugin->wheel.spokeGain, sizeof first.spokeGain));
    EXPECT_EQ(0, std::memcmp(first.spokeRand, other.wheel.spokeRand, sizeof first.spokeRand));
    EXPECT_EQ(0, std::memcmp(first.spokeGain, other.wheel.spokeGain, sizeof first.spokeGain));
}

// Activation must zero the wheel's motion and the cards' ringing while note, sequencer, generator,
// sync and queued GUI state carry over; each field is first set away from its initial value, so
// both a kept value and a cleared value show.
TEST_F(PluginObject, ActivationClearsMotionAndCardsButKeepsNotesAndSequencer) {
    TrovanePlugin& p = *plugin;
    p.wheel.omega = 12;
    p.wheel.angleRev = 3.25;
    p.wheel.brakeHeat = 0.5;
    p.wheel.brakeEff = 0.4;
    p.wheel.crankPhase = 0.3;
    p.wheel.gateCountdown = 7;
    p.wheel.spokeEvent = true;
    p.wheel.spokeIntensity = 0.8;
    p.wheel.spokeIndex = 5;
    p.wheel.card[0].re[1] = 0.2;
    p.wheel.card[1].noiseAmp = 0.3;
    p.wheel.card[1].lastSpoke = 4;
    p.wheel.notePitch = 220;
    p.playing.heldCount = 2;
    p.playing.seqStep = 5;
    p.arpRng = 77;
    p.lastGearKey = 85;
    p.prevSync = true;
    p.playing.noteOffCountdown = 100;
    // One event queued for the editor; the write index of 1 checked below shows activation leaves
    // the queue alone.
    p.eventSink({GuiEvent::GestureBegin, 3, 0});

    ASSERT_TRUE(p.activate(48000, 32, 32));
    EXPECT_EQ(p.wheel.omega, 0.0);
    EXPECT_EQ(p.wheel.angleRev, 0.0);
    EXPECT_EQ(p.wheel.brakeHeat, 0.0);
    // Unlike the other motion fields, brakeEff comes back as 1, not 0.
    EXPECT_EQ(p.wheel.brakeEff, 1.0);
    EXPECT_EQ(p.wheel.crankPhase, 0.0);
    EXPECT_EQ(p.wheel.gateCountdown, 0);
    EXPECT_FALSE(p.wheel.spokeEvent);
    EXPECT_EQ(p.wheel.spokeIntensity, 0.0);
    EXPECT_EQ(p.wheel.spokeIndex, 0);
    EXPECT_EQ(p.wheel.card[0].re[1], 0.0);
    EXPECT_EQ(p.wheel.card[1].noiseAmp, 0.0);
    EXPECT_EQ(p.wheel.card[0].lastSpoke, -1);
    EXPECT_EQ(p.wheel.card[1].lastSpoke, -1);
    // The cards' noise generators are reseeded here, and card 1 gets a seed unlike card 0's,
    // whereas construction gives both the same.
    EXPECT_EQ(p.wheel.card[0].noiseRng, 0x1234567u);
    EXPECT_EQ(p.wheel.card[1].noiseRng, 0x9E3779B9u);

    EXPECT_EQ(p.wheel.notePitch, 220.0);
    EXPECT_EQ(p.playing.heldCount, 2);
    EXPECT_EQ(p.playing.seqStep, 5);
    EXPECT_EQ(p.arpRng, 77u);
    EXPECT_EQ(p.lastGearKey, 85);
    EXPECT_TRUE(p.prevSync);
    EXPECT_EQ(p.playing.noteOffCountdown, 100);
    EXPECT_EQ(p.guiWriteIndex.load(), 1u);
}

TEST_F(PluginObject, ActivationTunesTheCardsAtTheCurrentParameters) {
    TrovanePlugin& p = *plugin;
    p.params.store(kPitch, 1200);
    p.params.store(kDecay, 0.2);
    p.params.store(kMaterial, 2);
    ASSERT_TRUE(p.activate(48000, 1, 64));
    EXPECT_EQ(p.lastPitch, 1200.0);
    EXPECT_EQ(p.lastDecay, 0.2);
    EXPECT_EQ(p.lastMaterial, 2.0);
    EXPECT_EQ(p.wheel.tunedPitch, 1200.0);
    // A nonzero decay coefficient shows the cards were really tuned, not just that the tuned
    // values were recorded.
    EXPECT_NE(p.wheel.decayK[0], 0.0);

    // A pitch set by the sequencer wins over the parameter.
    p.wheel.notePitch = 440;
    ASSERT_TRUE(p.activate(48000, 1, 64));
    EXPECT_EQ(p.wheel.tunedPitch, 440.0);
}

// Reset is narrower than activation: it clears motion, card ringing, notes and timers, but keeps
// parameters, the rate, the tuning and spoke tables, and the remembered gear, sync, MIDI note and
// pitch.
TEST_F(PluginObject, ResetClearsMotionNotesAndTimersOnly) {
    TrovanePlugin& p = *plugin;
    ASSERT_TRUE(p.activate(44100, 1, 64));
    // A copy taken just after tuning at 44100 Hz; its spoke and cosine tables must come through
    // the reset unchanged.
    const Wheel tuned = p.wheel;

    p.wheel.omega = 9;
    p.wheel.angleRev = 1.5;
    p.wheel.card[0].im[2] = 0.7;
    // Overwritten so that the reseed by reset becomes visible.
    p.wheel.card[0].noiseRng = 5;
    p.playing.seqStep = 7;
    p.playing.seqDivCountdown = 3;
    p.playing.seqGate = false;
    p.guiState.seqPos = 7;
    p.playing.heldCount = 3;
    p.held[0] = 60;
    p.playing.arpPos = 4;
    p.playing.arpLastIdx = 2;
    p.playing.gearNote = 64;
    p.playing.gearVelocity = 0.8;
    p.playing.shiftCountdown = 100;
    p.playing.chordCountdown = 50;
    p.playing.chordMaxVel = 0.9;
    p.playing.keysDown[1] = 0x10;
    p.playing.keysDownCount = 1;
    p.playing.cc64 = 1;
    p.playing.keyBrake = 0.5;
    p.playing.cc64Brake = 0.5;
    p.playing.brakeKeyVel = 0.2;
    p.playing.cc64Pedal = 0.3;
    p.playing.noteOffCountdown = 300;
    p.playing.samplesSinceNote = 2;
    // Kept by reset:
    p.arpRng = 1234;
    p.lastGearKey = 85;
    p.prevSync = true;
    p.lastMidiNote = 50;
    p.wheel.notePitch = 330;
    p.wheel.glideSec = 0.05;
    p.guiState.omega = 3;
    p.guiState.arpChordMask = 0x91;
    p.params.store(kSpokes, 20);
    // A queued editor event, which reset must leave in the queue.
    p.eventSink({GuiEvent::GestureEnd, 1, 0});

    p.reset();
    EXPECT_EQ(p.wheel.omega, 0.0);
    EXPECT_EQ(p.wheel.angleRev, 0.0);
    EXPECT_EQ(p.wheel.card[0].im[2], 0.0);
    // Reset reseeds both cards' noise to the values activation gives, not to the shared
    // construction seed.
    EXPECT_EQ(p.wheel.card[0].noiseRng, 0x1234567u);
    EXPECT_EQ(p.wheel.card[1].noiseRng, 0x9E3779B9u);
    expectNothingPlaying(p);
    EXPECT_EQ(p.guiState.seqPos, -1);
    // The next hit may send its note at once.
    EXPECT_EQ(p.playing.samplesSinceNote, 529);

    EXPECT_EQ(p.arpRng, 1234u);
    EXPECT_EQ(p.lastGearKey, 85);
    EXPECT_TRUE(p.prevSync);
    EXPECT_EQ(p.lastMidiNote, 50);
    EXPECT_EQ(p.wheel.notePitch, 330.0);
    EXPECT_EQ(p.wheel.glideSec, 0.05);
    EXPECT_EQ(p.guiState.omega, 3.0);
    EXPECT_EQ(p.guiState.arpChordMask, 0x91u);
    // Parameters are not reset: the 20 stored above survives.
    EXPECT_EQ(p.params.values[kSpokes], 20.0);
    EXPECT_EQ(p.guiWriteIndex.load(), 1u);
    // The rate set by the last activation is kept too.
    EXPECT_EQ(p.engineRate, 44100.0);
    EXPECT_EQ(0, std::memcmp(tuned.spokeRand, p.wheel.spokeRand, sizeof tuned.spokeRand));
    EXPECT_EQ(0, std::memcmp(tuned.cosK, p.wheel.cosK, sizeof tuned.cosK));
}

// Only the GUI extension depends on the build: TROVANE_WITH_EDITOR decides whether the plug-in
// offers it.
TEST_F(PluginObject, ExtensionsAnswerTrueForEverythingButTheMissingEditor) {
    EXPECT_TRUE(plugin->implementsState());
    EXPECT_TRUE(plugin->implementsParams());
    EXPECT_TRUE(plugin->implementsAudioPorts());
    EXPECT_TRUE(plugin->implementsNotePorts());
#if TROVANE_WITH_EDITOR
    EXPECT_TRUE(plugin->implementsGui());
#else
    EXPECT_FALSE(plugin->implementsGui());
#endif
}

} // namespace
} // namespace trovane
