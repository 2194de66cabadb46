#pragma once

#include "shared/relaxed.h"

#include <atomic>
#include <cstdint>

namespace trovane {

// State shared by the plug-in and its editor, owned by the plug-in object. Every field but
// kickImpulse is a single aligned value read and written whole; readers accept a value one
// block old.
struct GuiState {
    // Telemetry: written by process after each block (the tempo and lock fields at its start),
    // read by the panel's painting.
    Relaxed<double> angleRev = 0.0;    // wheel angle in revolutions, unbounded
    Relaxed<double> omega = 0.0;       // wheel speed in rad/s, signed
    Relaxed<double> spokeHz = 0.0;     // spokes * |omega| / 2 pi: clicks per second
    Relaxed<double> flash = 0.0;       // spoke flash 0..1
    Relaxed<double> tachVolts = 0.0;   // tachometer level in volts
    Relaxed<double> tempoBpm = 0.0;    // governor tempo, 0 when there is none
    Relaxed<double> beatsPerBar = 4.0; // quarter-note beats per bar
    Relaxed<double> lockError = 2.0;   // host-lock phase error in revolutions; 2 when not locked
    Relaxed<double> lockPhase = -1.0;  // lock target phase 0..1; -1 when not locked

    // Hand-spin impulse in rad/s: the editor adds to it (kept within -80..80) with a
    // read-modify-write; process takes it once per block with an exchange against 0.
    std::atomic<double> kickImpulse{0.0};
    Relaxed<double> holdBrake = 0.0; // 0.7 while the mouse holds the drawn wheel still

    // Sequencer data the step grid edits in place. Step word: note in bits 0-7 (64 = root),
    // on in bit 8, accent in bit 9, slide in bit 10.
    Relaxed<uint32_t> seqSteps[16] = {0x140, 0x040, 0x34C, 0x540, 0x143, 0x040, 0x347, 0x140,
                                      0x140, 0x14A, 0x040, 0x54C, 0x143, 0x140, 0x045, 0x147};
    Relaxed<int32_t> seqPos = -1;        // step under the playhead, -1 none
    Relaxed<uint32_t> arpChordMask = 0u; // bit j = Seq Root + j semitones; 0 = held notes

    static constexpr uint32_t kStepNoteMask = 0xFFu;
    static constexpr uint32_t kStepOn = 1u << 8;
    static constexpr uint32_t kStepAccent = 1u << 9;
    static constexpr uint32_t kStepSlide = 1u << 10;
    static constexpr uint32_t kStepRootNote = 64u;
};

} // namespace trovane
