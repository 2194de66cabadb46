// The layer's transport as a CLAP plug-in receives it: the host's process context turned into
// fixed point, with every value no host can mean (beyond the timelines' bounds, not finite, a
// tempo outside the plug-in's bounds) absent rather than passed on; the rate the layer refuses.

#include "layer_stub_fixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace trovane::layerstub {
namespace {

using Context = Vst::ProcessContext;

// NaN and the infinities are the non-finite values the rows place in the host context.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Worked example: 6.5 beats becomes 13 * 2^31 / 2 = 13958643712, and 1.5 seconds becomes
// 3221225472.
constexpr int64_t kOne = int64_t{1} << 31; // one beat or second in fixed point
constexpr double kRate = 48000;

// Playing at 120 BPM in 3/4, two seconds (6.5 beats) into the song, in the bar from beat 6,
// looping beats 4 to 12.
Context hostContext() {
    // The zeroed context leaves every field that the flags below do not mark at 0.
    Context c{};
    c.state = Context::kPlaying | Context::kCycleActive | Context::kTempoValid |
              Context::kTimeSigValid | Context::kProjectTimeMusicValid |
              Context::kBarPositionValid | Context::kCycleValid;
    c.sampleRate = kRate;
    // 96000 samples at 48000 Hz are the two seconds the transport must show as 2 * kOne.
    c.projectTimeSamples = 96000;
    c.projectTimeMusic = 6.5;
    c.barPositionMusic = 6;
    c.cycleStartMusic = 4;
    c.cycleEndMusic = 12;
    c.tempo = 120;
    c.timeSigNumerator = 3;
    c.timeSigDenominator = 4;
    return c;
}

// The same, as the plug-in must receive it.
clap_event_transport expectedTransport() {
    clap_event_transport t{};
    t.flags = CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_IS_LOOP_ACTIVE | CLAP_TRANSPORT_HAS_TEMPO |
              CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
              CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
    t.song_pos_seconds = 2 * kOne;
    // Writing 6.5 beats as 13 * kOne / 2 keeps the expected value exact in integer arithmetic.
    t.song_pos_beats = 13 * kOne / 2;
    t.bar_start = 6 * kOne;
    t.loop_start_beats = 4 * kOne;
    t.loop_end_beats = 12 * kOne;
    t.tempo = 120;
    t.tsig_num = 3;
    t.tsig_denom = 4;
    return t;
}

// Some fields take the same value in every row and are checked against constants: the header at
// time 0, bar_number 0, loop positions in seconds 0 and tempo_inc 0.
void expectTransport(const clap_event_transport& got, const clap_event_transport& want) {
    EXPECT_EQ(got.header.type, CLAP_EVENT_TRANSPORT);
    EXPECT_EQ(got.header.size, sizeof(clap_event_transport));
    EXPECT_EQ(got.header.time, 0u);
    EXPECT_EQ(got.flags, want.flags);
    EXPECT_EQ(got.song_pos_seconds, want.song_pos_seconds);
    EXPECT_EQ(got.song_pos_beats, want.song_pos_beats);
    EXPECT_EQ(got.bar_start, want.bar_start);
    EXPECT_EQ(got.bar_number, 0);
    EXPECT_EQ(got.loop_start_beats, want.loop_start_beats);
    EXPECT_EQ(got.loop_end_beats, want.loop_end_beats);
    EXPECT_EQ(got.loop_start_seconds, 0);
    EXPECT_EQ(got.loop_end_seconds, 0);
    EXPECT_EQ(got.tempo, want.tempo);
    EXPECT_EQ(got.tempo_inc, 0.0);
    EXPECT_EQ(got.tsig_num, want.tsig_num);
    EXPECT_EQ(got.tsig_denom, want.tsig_denom);
}

using Transport = LayerStubTest;

TEST_F(Transport, EachValueOfTheHostsContextArrivesInFixedPointOrCountsAsAbsent) {
    struct Row {
        const char* name;
        std::function<void(Context&)> host;
        std::function<void(clap_event_transport&)> heard; // changes to the expected transport
    };
    // Used for rows whose change to the host context must leave the received transport as expected
    // for the unchanged context.
    const auto none = [](clap_event_transport&) {};
    const Row rows[] = {
        {"as the host gives it", [](Context&) {}, none},
        {"recording, stopped, the loop off",
         [](Context& c) {
             // kPlaying and kCycleActive are cleared and kRecording is set, so the recording flag
             // must arrive without the playing or loop flags.
             c.state =
                 (c.state & ~(Context::kPlaying | Context::kCycleActive)) | Context::kRecording;
         },
         [](clap_event_transport& t) {
             t.flags &= ~(CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_IS_LOOP_ACTIVE);
             t.flags |= CLAP_TRANSPORT_IS_RECORDING;
         }},
        {"positions that round in fixed point",
         [](Context& c) {
             c.projectTimeSamples = 1;
             c.projectTimeMusic = 1.0 / 3;
             c.barPositionMusic = -0.75;
             c.cycleStartMusic = 0.1;
             c.cycleEndMusic = 2.0 / 3;
         },
         [](clap_event_transport& t) {
             t.song_pos_seconds = 44739; // 2^31 / 48000 = 44739.24
             // Rounding is to nearest, not truncation. For example, 1/3 * 2^31 = 715827882.67
             // becomes 715827883, 0.1 * 2^31 = 214748364.8 becomes 214748365, and 2/3 * 2^31 =
             // 1431655765.33 becomes 1431655765.
             t.song_pos_beats = 715827883;
             t.bar_start = -1610612736;
             t.loop_start_beats = 214748365;
             t.loop_end_beats = 1431655765;
         }},
        {"positions before the song's start",
         [](Context& c) {
             c.projectTimeSamples = -72000;
             c.projectTimeMusic = -3.25;
             c.barPositionMusic = -6;
             c.cycleStartMusic = -8;
         },
         [](clap_event_transport& t) {
             // -72000 / 48000 = -1.5 s, so -3 * kOne / 2. Negative positions pass through with
             // their sign.
             t.song_pos_seconds = -3 * kOne / 2;
             t.song_pos_beats = -13 * kOne / 4;
             t.bar_start = -6 * kOne;
             t.loop_start_beats = -8 * kOne;
         }},
        {"positions at the timelines' bounds",
         [](Context& c) {
             // Plus or minus 1e9 seconds or beats is accepted. 1e9 * 2^31, about 2.1e18, still
             // fits in int64.
             c.projectTimeSamples = static_cast<int64>(1e9 * kRate);
             c.projectTimeMusic = 1e9;
             c.barPositionMusic = -1e9;
             c.cycleStartMusic = -1e9;
             c.cycleEndMusic = 1e9;
         },
         [](clap_event_transport& t) {
             t.song_pos_seconds = t.song_pos_beats = t.loop_end_beats = 1000000000 * kOne;
             t.bar_start = t.loop_start_beats = -1000000000 * kOne;
         }},
        {"positions just beyond the bounds",
         [](Context& c) {
             // One sample, or one representable step, beyond the bound drops that whole timeline.
             // Both flags clear and every beat position is zeroed, including the loop start, which
             // stays at 4 in the host context.
             c.projectTimeSamples = static_cast<int64>(1e9 * kRate) + 1;
             c.projectTimeMusic = std::nextafter(1e9, kInf);
             c.barPositionMusic = std::nextafter(-1e9, -kInf);
             c.cycleEndMusic = std::nextafter(1e9, kInf);
         },
         [](clap_event_transport& t) {
             t.flags &= ~(CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_HAS_BEATS_TIMELINE);
             t.song_pos_seconds = t.song_pos_beats = t.bar_start = 0;
             t.loop_start_beats = t.loop_end_beats = 0;
         }},
        {"the sample time at the start of 64 bits",
         [](Context& c) { c.projectTimeSamples = INT64_MIN; },
         [](clap_event_transport& t) {
             // Only the seconds timeline goes; the beat values in the context are untouched, so
             // they still arrive.
             t.flags &= ~CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
             t.song_pos_seconds = 0;
         }},
        {"the sample time at the end of 64 bits",
         [](Context& c) { c.projectTimeSamples = INT64_MAX; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
             t.song_pos_seconds = 0;
         }},
        {"NaN everywhere",
         [](Context& c) {
             // With these beat values NaN, every beat position is zeroed, including the loop end,
             // whose host value is still a finite 12. The NaN tempo drops only the tempo.
             c.projectTimeMusic = c.barPositionMusic = c.cycleStartMusic = c.tempo = kNaN;
         },
         [](clap_event_transport& t) {
             t.flags &= ~(CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_TEMPO);
             t.song_pos_beats = t.bar_start = t.loop_start_beats = t.loop_end_beats = 0;
             t.tempo = 0;
         }},
        {"infinities everywhere",
         [](Context& c) {
             c.projectTimeMusic = c.cycleEndMusic = c.tempo = kInf;
             c.barPositionMusic = -kInf;
         },
         [](clap_event_transport& t) {
             t.flags &= ~(CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_TEMPO);
             t.song_pos_beats = t.bar_start = t.loop_start_beats = t.loop_end_beats = 0;
             t.tempo = 0;
         }},
        {"values the host marks as not valid",
         [](Context& c) { c.state = Context::kPlaying | Context::kCycleActive; },
         [](clap_event_transport& t) {
             t.flags &= ~(CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_TEMPO |
                          CLAP_TRANSPORT_HAS_TIME_SIGNATURE);
             t.song_pos_beats = t.bar_start = t.loop_start_beats = t.loop_end_beats = 0;
             t.tempo = 0;
             t.tsig_num = t.tsig_denom = 0;
         }},
        {"the plug-in's highest tempo", [](Context& c) { c.tempo = kMaxTempo; },
         [](clap_event_transport& t) { t.tempo = kMaxTempo; }},
        {"a tempo just above the plug-in's highest",
         [](Context& c) { c.tempo = std::nextafter(kMaxTempo, kInf); },
         [](clap_event_transport& t) {
             // One step above the highest tempo is dropped, while kMaxTempo itself passes: the
             // upper bound is inclusive.
             t.flags &= ~CLAP_TRANSPORT_HAS_TEMPO;
             t.tempo = 0;
         }},
        {"a tempo of 0", [](Context& c) { c.tempo = 0; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_TEMPO;
             t.tempo = 0;
         }},
        {"a negative tempo", [](Context& c) { c.tempo = -120; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_TEMPO;
             t.tempo = 0;
         }},
        {"the plug-in's lowest tempo", [](Context& c) { c.tempo = kMinTempo; },
         [](clap_event_transport& t) {
             // The lowest tempo itself is dropped while the next double above it passes: the lower
             // bound is exclusive.
             t.flags &= ~CLAP_TRANSPORT_HAS_TEMPO;
             t.tempo = 0;
         }},
        {"a tempo just above the plug-in's lowest",
         [](Context& c) { c.tempo = std::nextafter(kMinTempo, kInf); },
         [](clap_event_transport& t) { t.tempo = std::nextafter(kMinTempo, kInf); }},
        {"a tempo below the plug-in's lowest", [](Context& c) { c.tempo = 1; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_TEMPO;
             t.tempo = 0;
         }},
        {"a tiny tempo", [](Context& c) { c.tempo = 1e-300; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_TEMPO;
             t.tempo = 0;
         }},
        {"a time signature at the ends of 16 bits",
         [](Context& c) {
             // 65535 is the largest value a 16-bit field holds, so it passes unchanged, as does a
             // denominator of 1.
             c.timeSigNumerator = 65535;
             c.timeSigDenominator = 1;
         },
         [](clap_event_transport& t) {
             t.tsig_num = 65535;
             t.tsig_denom = 1;
         }},
        {"a numerator beyond 16 bits", [](Context& c) { c.timeSigNumerator = 65536; },
         [](clap_event_transport& t) {
             // A numerator or denominator that is out of range drops both fields and the time
             // signature flag.
             t.flags &= ~CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
             t.tsig_num = t.tsig_denom = 0;
         }},
        {"a denominator of 0", [](Context& c) { c.timeSigDenominator = 0; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
             t.tsig_num = t.tsig_denom = 0;
         }},
        {"a negative numerator", [](Context& c) { c.timeSigNumerator = -3; },
         [](clap_event_transport& t) {
             t.flags &= ~CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
             t.tsig_num = t.tsig_denom = 0;
         }},
        // Samples count at the rate the plug-in was activated at.
        {"a context naming another rate", [](Context& c) { c.sampleRate = 96000; }, none},
        {"a context naming no rate", [](Context& c) { c.sampleRate = kNaN; }, none},
    };
    // The instance is prepared once with 256 frames, so each row's 256-frame block reaches the
    // stub as a single call.
    ASSERT_TRUE(instance->prepare(kRate, 256));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Context context = hostContext();
        row.host(context);
        clap_event_transport want = expectedTransport();
        row.heard(want);
        instance->context = context;
        // The record is cleared before each block, so calls and transport[0] belong to the current
        // row.
        received->clear();
        ASSERT_EQ(instance->process(256), kResultOk);
        ASSERT_EQ(received->calls, 1u);
        ASSERT_TRUE(received->hasTransport[0]);
        expectTransport(received->transport[0], want);
    }

    // With the context removed, the stub must receive a null transport.
    instance->context.reset();
    received->clear();
    ASSERT_EQ(instance->process(256), kResultOk);
    ASSERT_EQ(received->calls, 1u);
    EXPECT_FALSE(received->hasTransport[0]) << "a block without a context has no transport";
}

// A block longer than the activated maximum plays as slices; each slice starts later on the
// timelines, the beats only while playing at a tempo, and a timeline that would leave its
// bounds is dropped rather than wrapped. At 65536 Hz a slice of 64 frames is 2^-10 s, and at
// 120 BPM 2^-9 beats: every position is exact in fixed point.
TEST_F(Transport, LaterSlicesOfABlockStartLaterOnTheTimelines) {
    constexpr double kSliceRate = 65536;
    // kSecond is the 2 s start set below as 2 * 65536 samples, kBeat is hostContext's 6.5 beats,
    // and kEnd is the 1e9 bound in fixed point.
    constexpr int64_t kSecond = 2 * kOne, kBeat = 13 * kOne / 2, kEnd = 1000000000 * kOne;
    // The steps are 64 / 65536 = 2^-10 s and, at 2 beats per second, 2^-9 beats. kAbsent marks a
    // slice whose timeline flag must be clear.
    constexpr int64_t kSecondsStep = kOne >> 10, kBeatsStep = kOne >> 9, kAbsent = -1;
    struct Row {
        const char* name;
        std::function<void(Context&)> host;
        int64_t seconds[4];
        int64_t beats[4];
    };
    const Row rows[] = {
        {"playing",
         [](Context&) {},
         {kSecond, kSecond + kSecondsStep, kSecond + 2 * kSecondsStep, kSecond + 3 * kSecondsStep},
         {kBeat, kBeat + kBeatsStep, kBeat + 2 * kBeatsStep, kBeat + 3 * kBeatsStep}},
        {"stopped",
         [](Context& c) { c.state &= ~Context::kPlaying; },
         {kSecond, kSecond + kSecondsStep, kSecond + 2 * kSecondsStep, kSecond + 3 * kSecondsStep},
         {kBeat, kBeat, kBeat, kBeat}},
        {"playing without a tempo",
         [](Context& c) { c.state &= ~Context::kTempoValid; },
         {kSecond, kSecond + kSecondsStep, kSecond + 2 * kSecondsStep, kSecond + 3 * kSecondsStep},
         {kBeat, kBeat, kBeat, kBeat}},
        {"playing up to the bounds",
         [](Context& c) {
             // The block starts one slice before both bounds. Slice 0 is one step short, slice 1
             // lands exactly on 1e9 and is kept, and slices 2 and 3 would pass the bound, so their
             // timelines are dropped.
             c.projectTimeSamples = static_cast<int64>(1e9 * kSliceRate) - 64;
             c.projectTimeMusic = 1e9 - 0x1p-9;
         },
         {kEnd - kSecondsStep, kEnd, kAbsent, kAbsent},
         {kEnd - kBeatsStep, kEnd, kAbsent, kAbsent}},
    };
    // Slices of 64 frames at 65536 Hz make each step a power of two, so every expected position is
    // exact.
    ASSERT_TRUE(instance->prepare(kSliceRate, 64, 200));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Context context = hostContext();
        // This replaces hostContext's 96000 samples, which stand for 2 s only at 48000 Hz.
        context.projectTimeSamples = 2 * 65536;
        row.host(context);
        instance->context = context;
        received->clear();
        ASSERT_EQ(instance->process(200), kResultOk);
        ASSERT_EQ(received->calls, 4u);
        // 200 = 3 * 64 + 8, so the block arrives as four calls.
        const uint32_t frames[] = {64, 64, 64, 8};
        for (uint32_t s = 0; s < 4; ++s) {
            SCOPED_TRACE(::testing::Message() << "slice " << s);
            const clap_event_transport& t = received->transport[s];
            EXPECT_EQ(received->frames[s], frames[s]);
            // The flag must be set exactly when the row expects a value for this slice.
            EXPECT_EQ((t.flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0,
                      row.seconds[s] != kAbsent);
            if (row.seconds[s] != kAbsent) {
                EXPECT_EQ(t.song_pos_seconds, row.seconds[s]);
            }
            EXPECT_EQ((t.flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0, row.beats[s] != kAbsent);
            if (row.beats[s] != kAbsent) {
                EXPECT_EQ(t.song_pos_beats, row.beats[s]);
            }
        }
    }
}

// The plug-in's lowest rate, as its library states it, is refused at set-up already: the
// activation after an accepted set-up never fails, and the last good set-up stays.
TEST_F(Transport, ASetUpBelowThePluginsLowestRateIsRefused) {
    Vst::IComponent* c = instance->component();
    Vst::IAudioProcessor* p = instance->processor();
    for (double rate :
         {std::nextafter(kMinSampleRate, 0.0), 1000.0, 0.0, -48000.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(rate);
        Vst::ProcessSetup s{Vst::kRealtime, Vst::kSample32, 256, rate};
        EXPECT_EQ(p->setupProcessing(s), kInvalidArgument);
    }
    ASSERT_TRUE(instance->prepare(kMinSampleRate, 256));
    // A rate of exactly 2000 is accepted, and the stub is activated at it.
    EXPECT_EQ(received->activatedRate, kMinSampleRate);
    instance->stop();
    // After stopping, 1999 is refused. The following activation must then use the last accepted
    // set-up, which is still 2000.
    Vst::ProcessSetup low{Vst::kRealtime, Vst::kSample32, 256, 1999};
    EXPECT_NE(p->setupProcessing(low), kResultOk);
    ASSERT_EQ(c->setActive(1), kResultOk);
    EXPECT_EQ(received->activatedRate, kMinSampleRate);
    ASSERT_EQ(c->setActive(0), kResultOk);
}

} // namespace
} // namespace trovane::layerstub
