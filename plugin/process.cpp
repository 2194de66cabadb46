#include "params/host_limits.h"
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
constexpr double kMaxStriker = 4.0;
constexpr double kShiftSeconds = 0.11;
constexpr double kNoteOffSeconds = 0.05;
constexpr int32_t kPentatonic[5] = {0, 3, 5, 7, 10};
// A sequencer rest chokes card A: its modes keep this share, its contact noise that one.
constexpr double kRestModeKeep = 0.06;
constexpr double kRestNoiseKeep = 0.35;
// An output note's velocity per unit of strike size, and the softest velocity sent.
constexpr double kVelocityPerStrike = 1.6;
constexpr double kMinVelocity = 0.05;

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
    // A tempo that is not finite or beyond any host's range is no tempo: it would turn the lock's
    // pull into NaN.
    if ((t->flags & CLAP_TRANSPORT_HAS_TEMPO) && t->tempo > kMinHostTempo &&
        t->tempo <= kMaxHostTempo) {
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

// A first-card spoke hit at sample j: note step, retuning, then a choke (rest) or the flash and the
// note output. Returns false for a rest.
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
        Card& card = wheel.card[0];
        for (int k = 0; k < 3; ++k) {
            card.re[k] *= kRestModeKeep;
            card.im[k] *= kRestModeKeep;
        }
        card.noiseAmp *= kRestNoiseKeep;
        return false;
    }

    if (hs.midiOut >= 1 && p.playing.samplesSinceNote >= p.minNoteGap) {
        int32_t key = hit.note;
        if (key < 0) {
            key = hs.midiNote;
            if (hs.midiOut == 2) key += 12 * ((spoke / 5) % 2) + kPentatonic[spoke % 5];
        }
        key = std::clamp(key, 0, 127);
        if (p.playing.noteOffCountdown >= 0)
            pushNote(out, CLAP_EVENT_NOTE_OFF, j, p.lastMidiNote, 0.0);
        double velocity = strike * kVelocityPerStrike;
        velocity = velocity >= kMinVelocity ? std::min(velocity, 1.0) : kMinVelocity; // NaN too
        pushNote(out, CLAP_EVENT_NOTE_ON, j, key, velocity);
        p.lastMidiNote = key;
        p.playing.noteOffCountdown = truncClamped(p.engineRate * kNoteOffSeconds, 1, INT32_MAX);
        p.playing.samplesSinceNote = 0;
    }
    return true;
}

// The host's buffers for one block. The striker output is required; the CV outputs and the
// side-chain input are null when the host gives none.
struct Buffers {
    clap_audio_buffer* mainPort = nullptr;
    clap_audio_buffer* cvPort = nullptr;
    float* outL = nullptr;
    float* outR = nullptr;
    float* tachOut = nullptr;
    float* gateOut = nullptr;
    const float* driveIn = nullptr;
    const float* brakeIn = nullptr;
};

// Port index's two 32-bit channels, or null when the host gives fewer.
float* const* stereo(const clap_audio_buffer* ports, uint32_t count, uint32_t index) {
    if (ports == nullptr || count <= index) return nullptr;
    const clap_audio_buffer& port = ports[index];
    if (port.channel_count < 2 || port.data32 == nullptr || port.data32[0] == nullptr ||
        port.data32[1] == nullptr) {
        return nullptr;
    }
    return port.data32;
}

// False when there is no striker output to write: the block is then skipped.
bool findBuffers(const clap_process& process, Buffers& buffers) {
    float* const* main = stereo(process.audio_outputs, process.audio_outputs_count, 0);
    if (main == nullptr) return false;
    buffers.mainPort = &process.audio_outputs[0];
    buffers.outL = main[0];
    buffers.outR = main[1];
    if (float* const* cv = stereo(process.audio_outputs, process.audio_outputs_count, 1)) {
        buffers.cvPort = &process.audio_outputs[1];
        buffers.tachOut = cv[0];
        buffers.gateOut = cv[1];
    }
    if (float* const* side = stereo(process.audio_inputs, process.audio_inputs_count, 0)) {
        buffers.driveIn = side[0];
        buffers.brakeIn = side[1];
    }
    return true;
}

// Where the phase lock's target angle stands at sample 0, and how far it moves per sample.
struct LockTarget {
    double startRev = 0;
    double advanceRev = 0;
};

// Governor and host phase lock for this block: at multiplier 1 the cap is one wheel revolution per
// bar; locked, the same speed becomes the lock's pull instead. Publishes the lock's state for the
// editor.
LockTarget governAndLock(TrovanePlugin& p, WheelParams& block, const Transport& transport) {
    const auto& values = p.params.values;
    const int32_t governorSrc = truncClamped(values[kGovernorSrc], 0, 3);
    const double gearMult = kGearTable[gearIndex(values[kGovernorMult])];
    double governorTempo = 0;
    if (governorSrc == 1 || governorSrc == 3) {
        governorTempo = transport.tempo * gearMult;
    } else if (governorSrc == 2) {
        governorTempo = values[kGovernor];
    }
    const double governorOmega =
        governorTempo > 0 ? kTwoPi * governorTempo / (std::max(1.0, transport.beatsPerBar) * 60)
                          : 0.0;

    LockTarget lock;
    GuiState& gui = p.guiState;
    const bool locked =
        transport.playing && transport.beat >= 0 && governorSrc == 3 && governorTempo > 0;
    if (locked) {
        block.governorOmega = 0;
        block.lockOn = 1;
        block.lockOmega = governorOmega;
        lock.startRev = transport.beat / transport.beatsPerBar * gearMult;
        lock.advanceRev = governorOmega / kTwoPi / p.engineRate;
        const double error = lock.startRev - p.wheel.angleRev;
        gui.lockError = error - std::floor(error + 0.5);
        gui.lockPhase = lock.startRev - std::floor(lock.startRev);
    } else {
        block.governorOmega = governorOmega;
        block.lockOn = 0;
        block.lockOmega = 0;
        gui.lockError = 2.0;
        gui.lockPhase = -1.0;
    }
    gui.tempoBpm = governorTempo;
    gui.beatsPerBar = transport.beatsPerBar;
    return lock;
}

// The cards are tuned again only when Pitch, Decay or Material changed (NaN counts as a change);
// the spoke hits retune them otherwise.
void retuneOnToneChange(TrovanePlugin& p, const WheelParams& block) {
    const double pitch = p.params.values[kPitch];
    const double decay = p.params.values[kDecay];
    const double material = p.params.values[kMaterial];
    if (!(pitch == p.lastPitch) || !(decay == p.lastDecay) || !(material == p.lastMaterial)) {
        p.wheel.tuneCardAt(block, p.wheel.tuningPitch(block));
        p.lastPitch = pitch;
        p.lastDecay = decay;
        p.lastMaterial = material;
    }
}

// A change of the Ratio or Send gear starts a shift, during which the crank gives no torque. The
// first block only records the gears.
void startShiftOnGearChange(TrovanePlugin& p) {
    const int32_t gearKey = truncClamped(p.params.values[kRatio], 0, 1000) * 16 +
                            truncClamped(p.params.values[kSend], 0, 1000);
    if (p.lastGearKey < 0) {
        p.lastGearKey = gearKey;
    } else if (gearKey != p.lastGearKey) {
        p.lastGearKey = gearKey;
        p.playing.shiftCountdown = truncClamped(p.engineRate * kShiftSeconds, 0, INT32_MAX);
    }
}

HitSettings readHitSettings(const Params& params) {
    HitSettings hits;
    hits.arpMode = truncClamped(params.values[kNotes], 0, 2) == 1
                       ? truncClamped(params.values[kArp], 0, 11)
                       : 0;
    hits.voice = truncClamped(params.values[kVoice], 0, 2);
    hits.midiOut = truncClamped(params.values[kMidiOut], 0, 2);
    hits.midiNote = truncClamped(params.values[kMidiNote], 0, 127);
    return hits;
}

// The editor's hand-spin impulse joins the wheel's speed.
void applyHandSpin(TrovanePlugin& p) {
    const double impulse = p.guiState.kickImpulse.exchange(0.0);
    if (impulse != 0 && std::isfinite(impulse)) p.wheel.omega += impulse;
}

// A rising Sync puts the wheel and crank back to angle 0; the next sample only records each card's
// spoke, without a strike.
void applySync(TrovanePlugin& p) {
    const bool sync = p.params.values[kSync] >= 0.5;
    if (sync && !p.prevSync) {
        p.wheel.angleRev = 0;
        p.wheel.crankPhase = 0;
        p.wheel.card[0].lastSpoke = -1;
        p.wheel.card[1].lastSpoke = -1;
    }
    p.prevSync = sync;
}

// What the sample loop takes from the block's set-up.
struct BlockPlan {
    WheelParams block;
    LockTarget lock;
    HitSettings hits;
    double brakeOffset = 0; // brake lever and the editor's held brake
};

// The drive of the gear note: the one whose free-running motor speed passes the spokes at the
// note's pitch. Worked out again only when the note changes.
class GearDrive {
public:
    explicit GearDrive(const WheelParams& block)
        : spokes_(std::max(block.spokes, 1)), motorKv_(block.motorKv),
          ratio_(std::fabs(block.gearRatio) < 0.02 ? 1.0 : block.gearRatio) {}

    double of(int32_t note) {
        if (note != note_) {
            note_ = note;
            // Kept in this order: regrouping the product moves its last bit, and the wheel then
            // takes another path.
            drive_ =
                440.0 * portableExp2((note - 69) / 12.0) * kTwoPi / spokes_ * motorKv_ * ratio_;
            if (!(std::fabs(drive_) < kMaxInputVolts)) drive_ = 0;
        }
        return drive_;
    }

private:
    int32_t spokes_;
    double motorKv_;
    double ratio_;
    int32_t note_ = -1;
    double drive_ = 0;
};

// The host's input events up to sample j, in order.
class EventCursor {
public:
    explicit EventCursor(const clap_input_events* in)
        : in_(in),
          count_((in != nullptr && in->size != nullptr && in->get != nullptr) ? in->size(in) : 0) {}

    void handleUpTo(TrovanePlugin& p, uint32_t j) {
        while (next_ < count_) {
            const clap_event_header* event = in_->get(in_, next_);
            if (event != nullptr && event->time > j) break;
            ++next_;
            p.handleEvent(event);
        }
    }

private:
    const clap_input_events* in_;
    uint32_t count_;
    uint32_t next_ = 0;
};

// The settings of sample j: the gear shift and chord countdowns step on; pedal (with the sustain
// pedal's push), clutch and the lock's target come from this sample.
inline void settingsForSample(TrovanePlugin& p, WheelParams& working, const LockTarget& lock,
                              uint32_t j) {
    working.shifting = p.playing.shiftCountdown > 0;
    if (working.shifting) --p.playing.shiftCountdown;
    if (p.playing.chordCountdown > 0) --p.playing.chordCountdown;

    const double pedal = p.params.values[kPedal];
    working.pedal =
        p.playing.cc64Pedal > 0 ? std::clamp(pedal + p.playing.cc64Pedal, 0.0, 1.0) : pedal;
    working.clutch = p.params.values[kClutch];
    working.lockTargetRev = lock.startRev + j * lock.advanceRev;
}

// A note-off follows each sent note after its length; the gap to the next note grows.
inline void stepNoteOutput(TrovanePlugin& p, const clap_output_events* out, uint32_t j) {
    if (p.playing.noteOffCountdown > 0 && --p.playing.noteOffCountdown == 0) {
        pushNote(out, CLAP_EVENT_NOTE_OFF, j, p.lastMidiNote, 0.0);
        p.playing.noteOffCountdown = -1;
    }
    if (p.playing.samplesSinceNote < p.minNoteGap) ++p.playing.samplesSinceNote;
}

// Every sample of the block: events, drive and brake, one wheel tick, the spoke hit, the note
// output and the output samples. Returns the flash level at the block's end.
double runSamples(TrovanePlugin& p, const clap_process& process, const Buffers& buffers,
                  const BlockPlan& plan, double flash) {
    Wheel& wheel = p.wheel;
    const auto& values = p.params.values;
    WheelParams working = plan.block;
    EventCursor events(process.in_events);
    GearDrive gearDrive(plan.block);

    for (uint32_t j = 0; j < process.frames_count; ++j) {
        events.handleUpTo(p, j);
        settingsForSample(p, working, plan.lock, j);

        double drive = inputVolts(buffers.driveIn, j);
        if (p.playing.gearNote >= 0) {
            drive += gearDrive.of(p.playing.gearNote);
            working.clutch = std::max(p.playing.gearVelocity, working.clutch);
        }
        const double brake = std::clamp(inputVolts(buffers.brakeIn, j) + values[kBrake] +
                                            p.playing.keyBrake + plan.brakeOffset,
                                        0.0, 2.0);

        double left = 0;
        double right = 0;
        const double tach = wheel.tick(working, drive, brake, left, right);

        if (wheel.spokeEvent && spokeHit(p, working, plan.hits, j, process.out_events)) {
            flash = kFlashDecay;
        } else {
            flash *= kFlashDecay;
        }
        stepNoteOutput(p, process.out_events, j);

        buffers.outL[j] = strikerSample(left);
        buffers.outR[j] = strikerSample(right);
        if (buffers.tachOut != nullptr) {
            buffers.tachOut[j] = tachSample(tach);
            buffers.gateOut[j] = wheel.gateCountdown > 0 ? kGateVolts : 0.0f;
        }
    }
    return flash;
}

// Whether every sample has the bits of the first: each equals the one before it. memcmp reads a
// silent channel, which must be read to its end, many samples at a time.
bool holdsOneValue(const float* x, uint32_t frames) {
    return std::memcmp(x, x + 1, (frames - 1) * sizeof(float)) == 0;
}

// Tells the host which of the two channels written held one value throughout the block (bit c
// for channel c; none of a block without frames): it may skip work downstream of a constant,
// above all a silent, channel. Each channel on its own.
void markConstantChannels(clap_audio_buffer* port, uint32_t frames) {
    if (port == nullptr) return;
    uint64_t mask = 0;
    for (uint32_t c = 0; c < 2; ++c)
        if (frames > 0 && holdsOneValue(port->data32[c], frames)) mask |= uint64_t{1} << c;
    port->constant_mask = mask;
}

// The wheel's state after the block, for the editor.
void publishToEditor(TrovanePlugin& p, const WheelParams& block, double flash) {
    GuiState& gui = p.guiState;
    gui.angleRev = p.wheel.angleRev;
    gui.omega = p.wheel.omega;
    gui.spokeHz = block.spokes * std::fabs(p.wheel.omega) / kTwoPi;
    gui.flash = flash;
    gui.tachVolts = p.wheel.omega * block.motorKv * block.tachScale;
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
    Buffers buffers;
    if (!findBuffers(*process, buffers)) return CLAP_PROCESS_CONTINUE;

    BlockPlan plan;
    plan.block = makeWheelParams(params);
    plan.lock = governAndLock(*this, plan.block, readTransport(process->transport));
    retuneOnToneChange(*this, plan.block);
    startShiftOnGearChange(*this);
    plan.hits = readHitSettings(params);
    const double flash = guiState.flash;
    applyHandSpin(*this);
    applySync(*this);
    plan.brakeOffset = (params.values[kBrakeLever] >= 0.5 ? 1.0 : 0.0) + guiState.holdBrake;

    const double flashAtEnd = runSamples(*this, *process, buffers, plan, flash);
    markConstantChannels(buffers.mainPort, process->frames_count);
    markConstantChannels(buffers.cvPort, process->frames_count);
    publishToEditor(*this, plan.block, flashAtEnd);
    return CLAP_PROCESS_CONTINUE;
}

} // namespace trovane
