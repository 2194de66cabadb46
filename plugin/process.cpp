#include "plugin/outgoing_event.h"
#include "plugin/trovane_plugin.h"
#include "support/portable_math.h"
#include "support/two_pi.h"

#include "plugin/spoke_hits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace trovane {
namespace {

constexpr double kFlashDecay = 0.9994; // per sample; also the level a fresh hit sets
constexpr float kGateVolts = 0.8f;
constexpr double kMaxInputVolts = 1e6; // inputs at or beyond this (or NaN) count as 0
// No host offers a tempo near this; one beyond it is a fault and counts as none (an absurd
// tempo would drive the lock's target to infinity).
constexpr double kMaxHostTempo = 10000;
constexpr double kMaxStriker = 4.0;
constexpr double kShiftSeconds = 0.11;
constexpr double kNoteOffSeconds = 0.05;
constexpr int32_t kPentatonic[5] = {0, 3, 5, 7, 10};

// What one block takes from the host's transport.
struct Transport {
    double beatsPerBar = 4;
    double tempo = 0; // 0 = none
    double beat = -1; // song position in beats; -1 = none
    bool playing = false;
};

// The settings read once per block for the spoke hits.
struct HitSettings {
    int32_t arpMode = 0;
    int32_t voice = 0;
    int32_t midiOut = 0;
    int32_t midiNote = 0;
};

Transport readTransport(const clap_event_transport* t) {
    Transport result;
    if (t == nullptr) return result;
    if (t->flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) {
        const double a = t->tsig_num == 0 ? 16.0 : 4.0 * t->tsig_num;
        const double b = t->tsig_denom == 0 ? 4.0 : t->tsig_denom;
        result.beatsPerBar = a / b;
    }
    // A tempo that is not finite or beyond any host's range is no tempo: it would turn the
    // lock's pull into NaN.
    if ((t->flags & CLAP_TRANSPORT_HAS_TEMPO) && t->tempo > 1 && t->tempo <= kMaxHostTempo) {
        result.tempo = t->tempo;
    }
    if (t->flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) {
        result.beat =
            static_cast<double>(t->song_pos_beats) / static_cast<double>(CLAP_BEATTIME_FACTOR);
    }
    result.playing = (t->flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
    return result;
}

double inputVolts(const float* channel, uint32_t j) {
    if (channel == nullptr) return 0;
    const double v = channel[j];
    return std::fabs(v) < kMaxInputVolts ? v : 0.0;
}

// Every sample handed to the host is finite: anything else is written as silence.
float strikerSample(double v) {
    if (!std::isfinite(v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -kMaxStriker, kMaxStriker));
}

float tachSample(double v) {
    return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : 0.0f;
}

void pushNote(const clap_output_events* out, uint16_t type, uint32_t time, int32_t key,
              double velocity) {
    if (out == nullptr || out->try_push == nullptr) return;
    clap_event_note event = outgoingEvent<clap_event_note>(type, time);
    event.note_id = -1;
    event.port_index = 0;
    event.channel = 0;
    event.key = static_cast<int16_t>(key);
    event.velocity = velocity;
    out->try_push(out, &event.header); // a full list loses the note; the state moves on
}

// A first-card spoke hit at sample j: note step, retuning, then a choke (rest) or the flash
// and the note output. Returns false for a rest.
bool spokeHit(TrovanePlugin& p, const WheelParams& working, const HitSettings& hs, uint32_t j,
              const clap_output_events* out) {
    Wheel& wheel = p.wheel;
    ++p.spokeHits;
    const double strike = wheel.spokeIntensity;
    const int32_t spoke = wheel.spokeIndex;
    wheel.spokeEvent = false;

    const bool sequencer = p.params.values[kNotes] >= 1.5;
    const TrovanePlugin::SpokeNote hit =
        sequencer ? p.sequencerStep(hs.voice) : p.arpeggiatorStep(hs.arpMode, hs.voice);
    wheel.refreshTuning(working);

    if (hit.rest) {
        wheel.spokeEvent = false;
        Card& card = wheel.card[0];
        for (int k = 0; k < 3; ++k) {
            card.re[k] *= 0.06;
            card.im[k] *= 0.06;
        }
        card.noiseAmp *= 0.35;
        return false;
    }

    if (hs.midiOut >= 1 && p.samplesSinceNote >= p.minNoteGap) {
        int32_t key = hit.note;
        if (key < 0) {
            key = hs.midiNote;
            if (hs.midiOut == 2) key += 12 * ((spoke / 5) % 2) + kPentatonic[spoke % 5];
        }
        key = std::clamp(key, 0, 127);
        if (p.noteOffCountdown >= 0) pushNote(out, CLAP_EVENT_NOTE_OFF, j, p.lastMidiNote, 0.0);
        double velocity = strike * 1.6;
        velocity = velocity >= 0.05 ? std::min(velocity, 1.0) : 0.05; // NaN too
        pushNote(out, CLAP_EVENT_NOTE_ON, j, key, velocity);
        p.lastMidiNote = key;
        p.noteOffCountdown = truncClamped(p.engineRate * kNoteOffSeconds, 1, INT32_MAX);
        p.samplesSinceNote = 0;
    }
    return true;
}

} // namespace

const void* TrovanePlugin::extension(const char* id) noexcept {
    static const SpokeHitsExtension spokeHitsExtension = {[](const clap_plugin* plugin) {
        auto* base = PluginBase::from(plugin, false);
        return base != nullptr ? static_cast<const TrovanePlugin*>(base)->spokeHits : 0;
    }};
    return std::strcmp(id, kSpokeHitsExtension) == 0 ? &spokeHitsExtension : nullptr;
}

clap_process_status TrovanePlugin::process(const clap_process* process) noexcept {
    if (process == nullptr) return CLAP_PROCESS_CONTINUE;
    drainGuiEvents(process->out_events);

    if (process->audio_outputs == nullptr || process->audio_outputs_count < 1) {
        return CLAP_PROCESS_CONTINUE;
    }
    const clap_audio_buffer& main = process->audio_outputs[0];
    if (main.channel_count < 2 || main.data32 == nullptr || main.data32[0] == nullptr ||
        main.data32[1] == nullptr) {
        return CLAP_PROCESS_CONTINUE;
    }
    float* const outL = main.data32[0];
    float* const outR = main.data32[1];

    float* tachOut = nullptr;
    float* gateOut = nullptr;
    if (process->audio_outputs_count >= 2) {
        const clap_audio_buffer& cv = process->audio_outputs[1];
        if (cv.channel_count >= 2 && cv.data32 != nullptr && cv.data32[0] != nullptr &&
            cv.data32[1] != nullptr) {
            tachOut = cv.data32[0];
            gateOut = cv.data32[1];
        }
    }
    const float* driveIn = nullptr;
    const float* brakeIn = nullptr;
    if (process->audio_inputs != nullptr && process->audio_inputs_count >= 1) {
        const clap_audio_buffer& side = process->audio_inputs[0];
        if (side.channel_count >= 2 && side.data32 != nullptr && side.data32[0] != nullptr &&
            side.data32[1] != nullptr) {
            driveIn = side.data32[0];
            brakeIn = side.data32[1];
        }
    }

    WheelParams block = makeWheelParams(params);
    const Transport transport = readTransport(process->transport);

    // Governor: at multiplier 1 the cap is one wheel revolution per bar.
    const int32_t governorSrc = truncClamped(params.values[kGovernorSrc], 0, 3);
    const double gearMult = kGearTable[gearIndex(params.values[kGovernorMult])];
    double governorTempo = 0;
    if (governorSrc == 1 || governorSrc == 3) {
        governorTempo = transport.tempo * gearMult;
    } else if (governorSrc == 2) {
        governorTempo = params.values[kGovernor];
    }
    const double governorOmega =
        governorTempo > 0 ? kTwoPi * governorTempo / (std::max(1.0, transport.beatsPerBar) * 60)
                          : 0.0;

    double lockStart = 0;   // revolutions at sample 0
    double lockAdvance = 0; // revolutions per sample
    const bool locked =
        transport.playing && transport.beat >= 0 && governorSrc == 3 && governorTempo > 0;
    if (locked) {
        block.governorOmega = 0;
        block.lockOn = 1;
        block.lockOmega = governorOmega;
        lockStart = transport.beat / transport.beatsPerBar * gearMult;
        lockAdvance = governorOmega / kTwoPi / engineRate;
        const double error = lockStart - wheel.angleRev;
        guiState.lockError = error - std::floor(error + 0.5);
        guiState.lockPhase = lockStart - std::floor(lockStart);
    } else {
        block.governorOmega = governorOmega;
        block.lockOn = 0;
        block.lockOmega = 0;
        guiState.lockError = 2.0;
        guiState.lockPhase = -1.0;
    }
    guiState.tempoBpm = governorTempo;
    guiState.beatsPerBar = transport.beatsPerBar;

    const double pitch = params.values[kPitch];
    const double decay = params.values[kDecay];
    const double material = params.values[kMaterial];
    if (!(pitch == lastPitch) || !(decay == lastDecay) || !(material == lastMaterial)) {
        wheel.tuneCardAt(block, wheel.tuningPitch(block));
        lastPitch = pitch;
        lastDecay = decay;
        lastMaterial = material;
    }

    const int32_t gearKey = truncClamped(params.values[kRatio], 0, 1000) * 16 +
                            truncClamped(params.values[kSend], 0, 1000);
    if (lastGearKey < 0) {
        lastGearKey = gearKey;
    } else if (gearKey != lastGearKey) {
        lastGearKey = gearKey;
        shiftCountdown = truncClamped(engineRate * kShiftSeconds, 0, INT32_MAX);
    }

    HitSettings hits;
    hits.arpMode = truncClamped(params.values[kNotes], 0, 2) == 1
                       ? truncClamped(params.values[kArp], 0, 11)
                       : 0;
    hits.voice = truncClamped(params.values[kVoice], 0, 2);
    hits.midiOut = truncClamped(params.values[kMidiOut], 0, 2);
    hits.midiNote = truncClamped(params.values[kMidiNote], 0, 127);
    double flash = guiState.flash;

    const double impulse = guiState.kickImpulse.exchange(0.0);
    if (impulse != 0 && std::isfinite(impulse)) wheel.omega += impulse;

    const bool sync = params.values[kSync] >= 0.5;
    if (sync && !prevSync) {
        // The next sample only records each card's spoke, without a strike.
        wheel.angleRev = 0;
        wheel.crankPhase = 0;
        wheel.card[0].lastSpoke = -1;
        wheel.card[1].lastSpoke = -1;
    }
    prevSync = sync;

    const double brakeOffset = (params.values[kBrakeLever] >= 0.5 ? 1.0 : 0.0) + guiState.holdBrake;
    WheelParams working = block;

    const clap_input_events* in = process->in_events;
    const uint32_t eventCount =
        (in != nullptr && in->size != nullptr && in->get != nullptr) ? in->size(in) : 0;
    uint32_t nextEvent = 0;
    int32_t cachedGearNote = -1;
    double cachedGearDrive = 0;
    const double gearDriveRatio = std::fabs(block.gearRatio) < 0.02 ? 1.0 : block.gearRatio;

    for (uint32_t j = 0; j < process->frames_count; ++j) {
        while (nextEvent < eventCount) {
            const clap_event_header* event = in->get(in, nextEvent);
            if (event != nullptr && event->time > j) break;
            ++nextEvent;
            handleEvent(event);
        }

        double drive = inputVolts(driveIn, j);
        working.shifting = shiftCountdown > 0;
        if (working.shifting) --shiftCountdown;
        if (chordCountdown > 0) --chordCountdown;

        const double pedal = params.values[kPedal];
        working.pedal = cc64Pedal > 0 ? std::clamp(pedal + cc64Pedal, 0.0, 1.0) : pedal;
        working.clutch = params.values[kClutch];
        working.lockTargetRev = lockStart + j * lockAdvance;

        if (gearNote >= 0) {
            // The drive whose free-running motor speed passes the spokes at the note's pitch.
            if (gearNote != cachedGearNote) {
                cachedGearNote = gearNote;
                // Kept in this order: regrouping the product moves its last bit, and the wheel
                // then takes another path.
                cachedGearDrive = 440.0 * portableExp2((gearNote - 69) / 12.0) * kTwoPi /
                                  std::max(block.spokes, 1) * block.motorKv * gearDriveRatio;
                if (!(std::fabs(cachedGearDrive) < kMaxInputVolts)) cachedGearDrive = 0;
            }
            drive += cachedGearDrive;
            working.clutch = std::max(gearVelocity, working.clutch);
        }

        const double brake = std::clamp(
            inputVolts(brakeIn, j) + params.values[kBrake] + keyBrake + brakeOffset, 0.0, 2.0);

        double left = 0;
        double right = 0;
        const double tach = wheel.tick(working, drive, brake, left, right);

        if (wheel.spokeEvent && spokeHit(*this, working, hits, j, process->out_events)) {
            flash = kFlashDecay;
        } else {
            flash *= kFlashDecay;
        }

        if (noteOffCountdown > 0 && --noteOffCountdown == 0) {
            pushNote(process->out_events, CLAP_EVENT_NOTE_OFF, j, lastMidiNote, 0.0);
            noteOffCountdown = -1;
        }
        if (samplesSinceNote < minNoteGap) ++samplesSinceNote;

        outL[j] = strikerSample(left);
        outR[j] = strikerSample(right);
        if (tachOut != nullptr) {
            tachOut[j] = tachSample(tach);
            gateOut[j] = wheel.gateCountdown > 0 ? kGateVolts : 0.0f;
        }
    }

    guiState.angleRev = wheel.angleRev;
    guiState.omega = wheel.omega;
    guiState.spokeHz = block.spokes * std::fabs(wheel.omega) / kTwoPi;
    guiState.flash = flash;
    guiState.tachVolts = wheel.omega * block.motorKv * block.tachScale;
    return CLAP_PROCESS_CONTINUE;
}

} // namespace trovane
