// Buses and arrangements as a strict host checks them, and hosts that call out of order or
// pass empty records: they get silence or correct processing, never a crash.

#include "fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace trovane::vst3test {
namespace {

using Buses = Vst3Test;
using HostOrder = Vst3Test;

TEST_F(Buses, MainOutputSideChainTachometerAndNotesEachWayWithTheirArrangements) {
    struct Row {
        Vst::MediaType type;
        Vst::BusDirection dir;
        int32 index;
        const char* name;
        int32 channels;
        Vst::BusType busType;
        uint32 flags; // only the main buses are active until the host activates the others
    };
    constexpr uint32 kActive = Vst::BusInfo::kDefaultActive;
    const Row rows[] = {
        {Vst::kAudio, Vst::kInput, 0, "Drive+Brake CV", 2, Vst::kAux, 0},
        {Vst::kAudio, Vst::kOutput, 0, "Striker", 2, Vst::kMain, kActive},
        {Vst::kAudio, Vst::kOutput, 1, "Tach+Gate CV", 2, Vst::kAux, 0},
        {Vst::kEvent, Vst::kInput, 0, "Kick / Gear", 16, Vst::kMain, kActive},
        {Vst::kEvent, Vst::kOutput, 0, "Spokes", 16, Vst::kMain, kActive},
    };
    Vst::IComponent* c = instance->component();
    EXPECT_EQ(c->getBusCount(Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ(c->getBusCount(Vst::kAudio, Vst::kOutput), 2);
    EXPECT_EQ(c->getBusCount(Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ(c->getBusCount(Vst::kEvent, Vst::kOutput), 1);
    // Only audio and event buses exist, so any other media type value reports no buses instead of
    // failing.
    EXPECT_EQ(c->getBusCount(7, Vst::kInput), 0);
    for (const Row& r : rows) {
        Vst::BusInfo info;
        // Filling the two answers with different bytes (0xAB here, 0x11 below) makes memcmp equal
        // only if the plug-in writes every byte of BusInfo both times; a skipped field or padding
        // byte would keep its differing fill.
        std::memset(&info, 0xAB, sizeof info);
        ASSERT_EQ(c->getBusInfo(r.type, r.dir, r.index, info), kResultOk) << r.name;
        EXPECT_EQ(text(info.name), r.name);
        EXPECT_EQ(info.channelCount, r.channels);
        EXPECT_EQ(info.busType, r.busType);
        EXPECT_EQ(info.flags, r.flags) << r.name;
        // Asked again: byte for byte the same answer, padding and unused name units too.
        Vst::BusInfo again;
        std::memset(&again, 0x11, sizeof again);
        c->getBusInfo(r.type, r.dir, r.index, again);
        EXPECT_EQ(std::memcmp(&info, &again, sizeof info), 0) << r.name;
        // Each bus is switched off and back on, so every bus in the table ends this loop active,
        // whatever its default flag said.
        EXPECT_EQ(c->activateBus(r.type, r.dir, r.index, 0), kResultOk);
        EXPECT_EQ(c->activateBus(r.type, r.dir, r.index, 1), kResultOk);
        if (r.type == Vst::kAudio) {
            Vst::SpeakerArrangement arr = 0;
            ASSERT_EQ(instance->processor()->getBusArrangement(r.dir, r.index, arr), kResultOk);
            EXPECT_EQ(arr, Vst::SpeakerArr::kStereo);
        }
    }
    Vst::BusInfo info{};
    // Indexes past a direction's bus count (the audio outputs are 0 and 1) or below zero are
    // refused, and the single event output has no index 1 to activate.
    EXPECT_NE(c->getBusInfo(Vst::kAudio, Vst::kOutput, 2, info), kResultOk);
    EXPECT_NE(c->getBusInfo(Vst::kAudio, Vst::kInput, -1, info), kResultOk);
    EXPECT_NE(c->activateBus(Vst::kEvent, Vst::kOutput, 1, 1), kResultOk);
}

TEST_F(Buses, OnlyThePortsOwnArrangementsAreTaken) {
    Vst::IAudioProcessor* p = instance->processor();
    Vst::SpeakerArrangement in[] = {Vst::SpeakerArr::kStereo};
    Vst::SpeakerArrangement out[] = {Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo};
    // The arrangement list must match the ports exactly: one stereo input and two stereo outputs.
    // Mono, a short output count or a null input array are each refused.
    EXPECT_EQ(p->setBusArrangements(in, 1, out, 2), kResultOk);
    Vst::SpeakerArrangement mono[] = {Vst::SpeakerArr::kMono, Vst::SpeakerArr::kMono};
    EXPECT_NE(p->setBusArrangements(mono, 1, mono, 2), kResultOk);
    EXPECT_NE(p->setBusArrangements(in, 1, out, 1), kResultOk);
    EXPECT_NE(p->setBusArrangements(nullptr, 1, out, 2), kResultOk);
    Vst::SpeakerArrangement arr = 0;
    // After the refused calls the first output still reports stereo, so a failed
    // setBusArrangements leaves the accepted arrangement in place.
    ASSERT_EQ(p->getBusArrangement(Vst::kOutput, 0, arr), kResultOk);
    EXPECT_EQ(arr, Vst::SpeakerArr::kStereo);
    // Only 32-bit processing is offered; this matches the 64-bit refusals further down.
    EXPECT_EQ(p->canProcessSampleSize(Vst::kSample32), kResultTrue);
    EXPECT_NE(p->canProcessSampleSize(Vst::kSample64), kResultTrue);
}

// The block a careless host passes: everything null or empty.
Vst::ProcessData emptyBlock(int32 frames) {
    // Value-initialising zeroes every count and nulls every pointer (buses, event lists, parameter
    // changes, context); only the sample size and frame count are set.
    Vst::ProcessData d{};
    d.symbolicSampleSize = Vst::kSample32;
    d.numSamples = frames;
    return d;
}

TEST_F(HostOrder, ProcessBeforeActivationOrSetupIsSilentAndHarmless) {
    Vst::IAudioProcessor* p = instance->processor();
    // The buffers start at 1.0 so the zeroes checked below prove the refused block wrote silence
    // into them.
    std::vector<float> left(64, 1.0f), right(64, 1.0f);
    float* channels[] = {left.data(), right.data()};
    Vst::AudioBusBuffers out{};
    out.numChannels = 2;
    out.channelBuffers32 = channels;
    Vst::ProcessData d = emptyBlock(64);
    d.numOutputs = 1;
    d.outputs = &out;
    EXPECT_NE(p->process(d), kResultOk);
    EXPECT_EQ(left, std::vector<float>(64, 0.0f));
    // Starting processing before setup and activation is answered with kNotInitialized, while
    // stopping in that state is accepted as a no-op.
    EXPECT_EQ(p->setProcessing(1), kNotInitialized);
    EXPECT_EQ(p->setProcessing(0), kResultOk);
    EXPECT_EQ(instance->component()->setActive(0), kResultOk); // not active: nothing to do
}

TEST_F(HostOrder, ProcessWithoutSetProcessingStillPlays) {
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 512, 48000};
    ASSERT_EQ(instance->processor()->setupProcessing(setup), kResultOk);
    ASSERT_EQ(instance->component()->setActive(1), kResultOk);
    // Processing is switched off right after prepare, so these 60 blocks of 512 frames (30720
    // frames, 0.64 s at 48 kHz) run without setProcessing(1) and must still sound the note.
    ASSERT_TRUE(instance->prepare()); // buffers; its setActive and setProcessing repeat harmlessly
    instance->processor()->setProcessing(0);
    instance->inEvents().noteOn(0, 60, 1.0f);
    double sum = 0;
    for (int b = 0; b < 60; ++b) {
        ASSERT_EQ(instance->process(512), kResultOk);
        for (int i = 0; i < 512; ++i) sum += std::abs(instance->output(0, 0)[i]);
    }
    EXPECT_GT(sum, 0.0);
}

TEST_F(HostOrder, NullListsContextsZeroSamplesAndZeroBusesAreTaken) {
    ASSERT_TRUE(instance->prepare());
    Vst::IAudioProcessor* p = instance->processor();
    // Zero frames and a negative count (-5, below) are both accepted as blocks that simply produce
    // nothing to hear.
    for (int32 frames : {0, 1, 64, 1024}) {
        Vst::ProcessData d = emptyBlock(frames); // no buses, no lists, no context
        EXPECT_EQ(p->process(d), kResultOk) << frames;
    }
    Vst::ProcessData negative = emptyBlock(-5);
    EXPECT_EQ(p->process(negative), kResultOk);

    // Buses that claim channels without buffers, or fewer channels than the ports have.
    float* none[2] = {nullptr, nullptr};
    std::vector<float> mono(64);
    float* one[] = {mono.data()};
    // The first output claims two channels with null buffers, the second offers one buffer for a
    // stereo port, and the input has no channel array at all; the block must still succeed.
    Vst::AudioBusBuffers outs[2] = {};
    outs[0].numChannels = 2;
    outs[0].channelBuffers32 = none;
    outs[1].numChannels = 1;
    outs[1].channelBuffers32 = one;
    Vst::AudioBusBuffers ins[1] = {};
    ins[0].numChannels = 2;
    ins[0].channelBuffers32 = nullptr;
    Vst::ProcessData d = emptyBlock(64);
    d.numInputs = 1;
    d.inputs = ins;
    d.numOutputs = 2;
    d.outputs = outs;
    EXPECT_EQ(p->process(d), kResultOk);

    // 64-bit blocks are refused with silence.
    std::vector<double> wide(64, 1.0);
    double* wideChannels[] = {wide.data(), wide.data()};
    Vst::AudioBusBuffers wideOut{};
    wideOut.numChannels = 2;
    wideOut.channelBuffers64 = wideChannels;
    Vst::ProcessData w = emptyBlock(64);
    w.symbolicSampleSize = Vst::kSample64;
    w.numOutputs = 1;
    w.outputs = &wideOut;
    EXPECT_NE(p->process(w), kResultOk);
    EXPECT_EQ(wide, std::vector<double>(64, 0.0));
}

TEST_F(HostOrder, RepeatedAndMisorderedLifeCycleCallsAreRepaired) {
    Vst::IComponent* c = instance->component();
    Vst::IAudioProcessor* p = instance->processor();
    // A negative sample rate and a 64-bit sample size are both refused at setup.
    Vst::ProcessSetup bad{Vst::kRealtime, Vst::kSample32, 512, -1};
    EXPECT_NE(p->setupProcessing(bad), kResultOk);
    Vst::ProcessSetup wide{Vst::kRealtime, Vst::kSample64, 512, 48000};
    EXPECT_NE(p->setupProcessing(wide), kResultOk);
    // Each rate goes through doubled activate and processing calls; the list ends at 48000 so the
    // instance is left at an ordinary rate before the terminate checks.
    for (double rate : {22050.0, 12345.678, 384000.0, 48000.0}) {
        Vst::ProcessSetup s{Vst::kRealtime, Vst::kSample32, 512, rate};
        EXPECT_EQ(p->setupProcessing(s), kResultOk);
        EXPECT_EQ(c->setActive(1), kResultOk);
        EXPECT_EQ(c->setActive(1), kResultOk);
        EXPECT_EQ(p->setProcessing(1), kResultOk);
        EXPECT_EQ(p->setProcessing(1), kResultOk);
        EXPECT_EQ(p->setupProcessing(s), kResultOk); // while active: kept for the next activation
        Vst::ProcessData d = emptyBlock(64);
        EXPECT_EQ(p->process(d), kResultOk);
        // Deactivated while still processing: processing stops first.
        EXPECT_EQ(c->setActive(0), kResultOk);
        EXPECT_EQ(c->setActive(0), kResultOk);
    }
    // Terminated while active and processing, then used: refused, never passed on.
    ASSERT_EQ(c->setActive(1), kResultOk);
    ASSERT_EQ(p->setProcessing(1), kResultOk);
    EXPECT_EQ(c->terminate(), kResultOk);
    EXPECT_EQ(c->terminate(), kResultOk);
    Vst::ProcessData d = emptyBlock(64);
    EXPECT_NE(p->process(d), kResultOk);
    EXPECT_NE(c->setActive(1), kResultOk);
    EXPECT_EQ(instance->controller()->getParameterCount(), 0);
    EXPECT_EQ(instance->controller()->createView("editor"), nullptr);
    EXPECT_FALSE(instance->saveState());
}

TEST_F(HostOrder, EventsAndPointsOutsideTheBlockOrRangeAreClampedOrDropped) {
    ASSERT_TRUE(instance->prepare());
    // Offsets -10 and 5000 fall outside the 64-frame block and key 200 is beyond the MIDI key
    // range; the parameter points add a negative offset, an offset far past the block and a value
    // of 2.0. The test asserts only that every output sample stays finite.
    instance->inEvents().noteOn(-10, 60, 1.0f).noteOn(5000, 61, 1.0f).noteOn(3, 200, 1.0f);
    instance->inEvents().noteOn(3, 60, 1.0f, 17).noteOn(3, 60, 1.0f, 0, -1, 3);
    instance->inChanges()
        .add(9, -4, 0.5)
        .add(9, 100000, 2.0)
        .add(0x7000, 0, 0.5)
        .add(0xB00000 + 64, 3, 1.0);
    EXPECT_EQ(instance->process(64), kResultOk);
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(std::isfinite(instance->output(0, 0)[i]));
}

using Context = Vst::ProcessContext;

// A host's transport at block b of 1000 frames: playing at 120 BPM in 4/4 from the song's
// start, looping bars 1 to 4.
Context plainTransport(int b) {
    // Musical time is in quarter notes: seconds times 2 at 120 BPM. Block 24 starts at 24000
    // frames = 0.5 s = 1 beat; block 96 would be at 4 beats, where barPositionMusic floors to bar
    // start 4. cycleStartMusic stays 0 from the zeroed struct, so the cycle spans 0 to 16 beats,
    // four bars of 4/4.
    Context c{};
    c.state = Context::kPlaying | Context::kTempoValid | Context::kTimeSigValid |
              Context::kProjectTimeMusicValid | Context::kBarPositionValid | Context::kCycleValid |
              Context::kCycleActive;
    c.sampleRate = 48000;
    c.projectTimeSamples = b * 1000;
    c.projectTimeMusic = b * 1000 / 48000.0 * 2;
    c.barPositionMusic = std::floor(c.projectTimeMusic / 4) * 4;
    c.cycleEndMusic = 16;
    c.tempo = 120;
    c.timeSigNumerator = 4;
    c.timeSigDenominator = 4;
    return c;
}

// Blocks of 1000 frames, played as slices of the activated 64, with the wheel pedalled and
// locked to the host's beat; every output channel of every block one after the other.
std::vector<float> renderLocked(Instance& in, const std::function<void(Context&)>& change) {
    // The two parameter changes and the note are queued once, before the loop, so they land only
    // at the start of the first block; later blocks differ only by their transport.
    Vst::IEditController* c = in.controller();
    in.inChanges().add(57, 0, c->plainParamToNormalized(57, 3)).add(4, 0, 0.6);
    in.inEvents().noteOn(0, 60, 1.0f);
    std::vector<float> out;
    // 24 blocks of 1000 frames across four channels give 96000 samples; channel ch is read from
    // bus ch/2, channel ch%2, so the main output's pair comes first, then the second output's.
    for (int b = 0; b < 24; ++b) {
        Context context = plainTransport(b);
        change(context);
        in.context = context;
        EXPECT_EQ(in.process(1000), kResultOk);
        for (int32 ch = 0; ch < 4; ++ch) {
            const float* x = in.output(ch / 2, ch % 2);
            out.insert(out.end(), x, x + 1000);
        }
    }
    return out;
}

TEST_F(HostOrder, TransportValuesNoHostCanMeanCountAsAbsent) {
    // Each hostile transport plays as the same transport without the values that make no
    // sense; sanitizer builds see that nothing overflows on the way.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr uint32 tempo = Context::kTempoValid, music = Context::kProjectTimeMusicValid,
                     bar = Context::kBarPositionValid, cycle = Context::kCycleValid,
                     signature = Context::kTimeSigValid;
    struct Row {
        const char* name;
        std::function<void(Context&)> hostile;
        uint32 absent; // the state flags of the values that count as absent
    };
    const Row rows[] = {
        {"NaN tempo, negative position",
         [](Context& c) {
             c.tempo = nan;
             c.projectTimeMusic -= 40;
         },
         tempo},
        {"infinite tempo", [](Context& c) { c.tempo = inf; }, tempo},
        {"minus infinite tempo, negative position",
         [](Context& c) {
             c.tempo = -inf;
             c.projectTimeMusic = -3.25;
         },
         tempo},
        {"tempo 3e11", [](Context& c) { c.tempo = 3e11; }, tempo},
        {"NaN position, tempo -1000",
         [](Context& c) {
             c.projectTimeMusic = nan;
             c.tempo = -1000;
         },
         tempo | music},
        {"NaN position, tempo 3e11",
         [](Context& c) {
             c.projectTimeMusic = nan;
             c.tempo = 3e11;
         },
         tempo | music},
        {"NaN position, tempo minus infinity",
         [](Context& c) {
             c.projectTimeMusic = nan;
             c.tempo = -inf;
         },
         tempo | music},
        {"position 1e300", [](Context& c) { c.projectTimeMusic = 1e300; }, music},
        {"position -1e19", [](Context& c) { c.projectTimeMusic = -1e19; }, music},
        {"bar and cycle beyond any song",
         [](Context& c) {
             c.barPositionMusic = -inf;
             c.cycleStartMusic = nan;
             c.cycleEndMusic = 1e300;
         },
         bar | cycle},
        {"time signature -7/1000000",
         [](Context& c) {
             c.timeSigNumerator = -7;
             c.timeSigDenominator = 1000000;
         },
         signature},
        {"time signature 0/0", [](Context& c) { c.timeSigNumerator = c.timeSigDenominator = 0; },
         signature},
        // The layer counts samples at its own rate; the seconds timeline is not heard.
        {"sample time at the end of 64 bits",
         [](Context& c) { c.projectTimeSamples = INT64_MAX - 100; }, 0},
        {"sample time at the start of 64 bits",
         [](Context& c) { c.projectTimeSamples = INT64_MIN; }, 0},
        {"context rate NaN", [](Context& c) { c.sampleRate = nan; }, 0},
        {"context rate 1e-9", [](Context& c) { c.sampleRate = 1e-9; }, 0},
        {"context rate -inf", [](Context& c) { c.sampleRate = -inf; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string error;
        // Two fresh instances per row keep any state one hostile transport leaves from reaching
        // the next row or the reference run.
        auto hostile = Instance::create(*module, 0, &error);
        auto plain = Instance::create(*module, 0, &error);
        ASSERT_TRUE(hostile && plain) << error;
        ASSERT_TRUE(hostile->prepare(48000, 64, 1000));
        ASSERT_TRUE(plain->prepare(48000, 64, 1000));
        const auto heard = renderLocked(*hostile, row.hostile);
        // The reference run clears just the state flags of the values the row lists as absent, so
        // exact sample equality shows the hostile values were ignored rather than partly used.
        // Rows with absent 0 must sound exactly like the plain transport.
        const auto expected = renderLocked(*plain, [&](Context& c) { c.state &= ~row.absent; });
        for (float x : heard) ASSERT_TRUE(std::isfinite(x));
        EXPECT_TRUE(heard == expected);
    }
}

TEST_F(HostOrder, ASetupWhileActiveWaitsForTheNextActivation) {
    // Two activations each: the first at 48 kHz, the second at the rate set up before it.
    auto twice = [&](Instance& in, double secondRate, bool setUpWhileActive) {
        EXPECT_TRUE(in.prepare(48000, 64, 1000));
        if (setUpWhileActive) {
            // A rate no host runs at, then a plain one: the blocks go on as before.
            for (double rate : {1e-9, secondRate}) {
                Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 16, rate};
                in.processor()->setupProcessing(setup);
            }
        }
        auto first = renderLocked(in, [](Context&) {});
        in.stop();
        if (setUpWhileActive) {
            EXPECT_EQ(in.component()->setActive(1), kResultOk);
            EXPECT_EQ(in.processor()->setProcessing(1), kResultOk);
        } else {
            EXPECT_TRUE(in.prepare(secondRate, 16, 1000));
        }
        return std::pair(first, renderLocked(in, [](Context&) {}));
    };
    std::string error;
    auto slow = Instance::create(*module, 0, &error);
    auto fast = Instance::create(*module, 0, &error);
    ASSERT_TRUE(slow && fast) << error;
    const auto [slowFirst, slowSecond] = twice(*slow, 48000, false);
    const auto [fastFirst, fastSecond] = twice(*fast, 96000, false);
    const auto [first, second] = twice(*instance, 96000, true);
    // The first comparison shows setups made while active left the running activation at 48 kHz.
    // The second shows the next activation took 96 kHz.
    EXPECT_TRUE(first == slowFirst);
    EXPECT_TRUE(second == fastSecond);
    // The rate must change what is heard; otherwise the comparison of second with fastSecond would
    // pass no matter which rate the reactivation used.
    EXPECT_FALSE(fastSecond == slowSecond);
}

} // namespace
} // namespace trovane::vst3test
