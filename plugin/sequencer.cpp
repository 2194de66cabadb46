/*
 * Picks the note for each spoke hit, either from a step sequencer or from an arpeggiator, and sets
 * card A's target pitch to match. The sequencer walks the sixteen step words in guiState, one step
 * per kSeqDiv calls. The arpeggiator picks from the chord-mask notes above kSeqRoot, or from the
 * held notes when the mask is zero, in one of several patterns. Both return a SpokeNote, marked as
 * a rest or carrying a note. Step and pattern positions persist in playing between calls, so each
 * call advances them once.
 */
#include "engine/xorshift.h"
#include "plugin/trovane_plugin.h"
#include "support/portable_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace trovane {
namespace {

// Modes start at 1 because arpNext treats 0 or below as off; any positive value not listed falls
// to the default up pattern.
enum ArpMode : int32_t {
    kArpUp = 1,
    kArpDown,
    kArpPingPong,
    kArpPingPongPlus,
    kArpConverge,
    kArpDiverge,
    kArpThumb,
    kArpPinky,
    kArpWalk,
    kArpRandom,
    kArpAsPlayed,
};

constexpr int32_t kVoiceArpPitched = 2;
constexpr int32_t kChordMaskNotes = 13;

double notePitchHz(int32_t key) {
    // Equal temperament with key 69 at 440 Hz, so key 81 gives 880 Hz.
    return 440.0 * portableExp2((key - 69) / 12.0);
}

// Sets the card's target pitch for a hit: the note's pitch when the voice follows the notes,
// else the Pitch parameter (notePitch 0).
void setNotePitch(Wheel& wheel, int32_t voice, int32_t note, double glideSec) {
    // A negative note falls to the else branch, so the card takes the Pitch parameter.
    if (voice == kVoiceArpPitched && note >= 0) {
        wheel.notePitch = notePitchHz(note);
        wheel.glideSec = glideSec;
    } else {
        wheel.notePitch = 0;
        wheel.glideSec = 0;
    }
}

// Stable ascending sort of a few notes.
void sortNotes(int32_t* notes, int32_t n) {
    for (int32_t i = 1; i < n; ++i) {
        const int32_t v = notes[i];
        int32_t k = i;
        for (; k > 0 && notes[k - 1] > v; --k) notes[k] = notes[k - 1];
        notes[k] = v;
    }
}

} // namespace

TrovanePlugin::SpokeNote TrovanePlugin::sequencerStep(std::int32_t voice) noexcept {
    SpokeNote hit;
    // The countdown is reloaded from kSeqDiv, so a divider of 3 plays a step on every third call.
    if (--playing.seqDivCountdown > 0) {
        // Between two steps: the card keeps quiet and takes the Pitch parameter again.
        playing.seqGate = false;
        wheel.notePitch = 0;
        wheel.glideSec = 0;
        hit.rest = true;
        return hit;
    }

    playing.seqDivCountdown = truncClamped(params.values[kSeqDiv], 1, INT32_MAX);
    const int32_t length = truncClamped(params.values[kSeqLen], 1, 16);
    // If the length shrinks below the current step, the modulo wraps it: step 12 with length 8
    // moves to 5.
    playing.seqStep = (playing.seqStep + 1) % length;
    playing.seqGate = true;
    const uint32_t word = guiState.seqSteps[playing.seqStep];
    guiState.seqPos = playing.seqStep;

    if ((word & GuiState::kStepOn) == 0) {
        wheel.notePitch = 0;
        wheel.glideSec = 0;
        hit.rest = true;
        return hit;
    }

    const int32_t root = truncClamped(params.values[kSeqRoot], 0, 127);
    // Step notes are stored relative to kStepRootNote, so a note can fall below 0; it is set as a
    // rest further down.
    const int32_t note = root + static_cast<int32_t>(word & GuiState::kStepNoteMask) -
                         static_cast<int32_t>(GuiState::kStepRootNote);
    const bool slide = (word & GuiState::kStepSlide) != 0;
    // The Slide parameter is in milliseconds; glideSec takes seconds.
    setNotePitch(wheel, voice, note, slide ? params.values[kSlide] * 0.001 : 0.0);

    const double accent = params.values[kAccent];
    if ((word & GuiState::kStepAccent) != 0 && accent > 0) {
        // Strike card A again with the same amplitudes, scaled by the accent amount.
        Card& card = wheel.card[0];
        for (int k = 0; k < 3; ++k) card.re[k] += accent * card.lastAmp[k];
        card.noiseAmp *= 1 + 0.5 * accent;
    }

    if (note < 0) {
        hit.rest = true;
    } else {
        hit.note = note;
    }
    return hit;
}

TrovanePlugin::SpokeNote TrovanePlugin::arpeggiatorStep(std::int32_t mode,
                                                        std::int32_t voice) noexcept {
    int32_t note = arpNext(mode);
    // When arpNext gives nothing, priorityPick decides, and it may still give -1, which sends a
    // rest pitch.
    if (note < 0) note = priorityPick();
    playing.seqGate = true;
    SpokeNote hit;
    hit.note = note >= 0 ? note : -1;
    setNotePitch(wheel, voice, hit.note, 0.0);
    return hit;
}

std::int32_t TrovanePlugin::arpNext(std::int32_t mode) noexcept {
    if (mode <= 0) return -1;

    int32_t notes[kMaxHeld];
    int32_t n = 0;
    const uint32_t mask = guiState.arpChordMask;
    if (mask != 0) {
        const int32_t root = truncClamped(params.values[kSeqRoot], 0, 127);
        for (int32_t j = 0; j < kChordMaskNotes && n < kMaxHeld; ++j) {
            if (mask & (1u << j)) notes[n++] = std::clamp(root + j, 0, 127);
        }
    } else {
        n = std::clamp(playing.heldCount, 0, kMaxHeld);
        std::copy(held, held + n, notes);
    }
    if (n == 0) return -1;
    // As-played keeps the held order; chord-mask notes already come in ascending order.
    if (mode != kArpAsPlayed) sortNotes(notes, n);

    const int32_t last = playing.arpLastIdx;
    // Advances the step counter within a period; the first step after a restart is 0.
    const auto advance = [this](int32_t period) {
        // A negative arpPos restarts the pattern at index 0.
        playing.arpPos = (std::max(playing.arpPos, -1) + 1) % period;
        return playing.arpPos;
    };

    int32_t c = 0;
    switch (mode) {
    case kArpDown:
        c = n - 1 - advance(n);
        break;
    case kArpPingPong: {
        const int32_t period = n >= 2 ? 2 * n - 2 : 1;
        const int32_t pos = advance(period);
        // With n = 3 the period is 4 and c runs 0, 1, 2, 1.
        c = pos < n ? pos : period - pos;
        break;
    }
    case kArpPingPongPlus: {
        const int32_t pos = advance(2 * n);
        // With n = 3 the period is 6 and c runs 0, 1, 2, 2, 1, 0, so each end plays twice.
        c = pos < n ? pos : 2 * n - 1 - pos;
        break;
    }
    case kArpConverge: {
        const int32_t pos = advance(n);
        // With n = 4, c runs 0, 3, 1, 2.
        c = pos % 2 == 0 ? pos / 2 : n - 1 - pos / 2;
        break;
    }
    case kArpDiverge: {
        const int32_t d = n - 1 - advance(n);
        // With n = 4, d runs 3, 2, 1, 0, so c runs 2, 1, 3, 0.
        c = d % 2 == 0 ? d / 2 : n - 1 - d / 2;
        break;
    }
    case kArpThumb: {
        const int32_t pos = advance(std::max(2 * n - 2, 2));
        // With n = 4, c runs 0, 1, 0, 2, 0, 3.
        c = pos % 2 == 0 ? 0 : (pos / 2) % std::max(n - 1, 1) + 1;
        break;
    }
    case kArpPinky: {
        const int32_t pos = advance(std::max(2 * n - 2, 2));
        // With n = 4, c runs 3, 0, 3, 1, 3, 2.
        c = pos % 2 == 0 ? n - 1 : (pos / 2) % std::max(n - 1, 1);
        break;
    }
    case kArpWalk:
        // The walk may step past either end; the clamp below holds it at the edge note.
        c = (xorshift32(arpRng) & 1u) ? last + 1 : last - 1;
        break;
    case kArpRandom:
        c = static_cast<int32_t>(xorshift32(arpRng) % static_cast<uint32_t>(n));
        // Moving a repeated pick to the next index keeps two random steps in a row from landing on
        // the same index.
        if (n >= 2 && c == last) c = c + 1 == n ? 0 : c + 1;
        break;
    default: // up, as played
        c = advance(n);
        break;
    }

    // The clamp also covers a stored index left out of range after the note count shrank.
    c = std::clamp(c, 0, n - 1);
    playing.arpLastIdx = c;
    return notes[c];
}

} // namespace trovane
