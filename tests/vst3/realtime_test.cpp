// The VST3 layer's process allocates nothing and takes no lock, whatever the block carries.
// The plug-in and the layer are linked in, so their calls reach the counting hooks of
// realtime_hooks.h.

#include "test_support/realtime_hooks.h"

#include "params/host_limits.h"
#include "vst3_host/host_objects.h"

#include <clap/entry.h>
#include <clapwrapper/factory.h>

#include <gtest/gtest.h>

#include <vector>

namespace trovane::vst3test {
namespace {

using namespace Steinberg;
using vst3host::EventList;
using vst3host::HostApplication;
using vst3host::ParameterChanges;
using vst3host::Ptr;

constexpr int32 kMaxBlock = 256;
constexpr Vst::ParamID kCc64 = 0xB00000 + 64;

class RealTime : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory is built straight from the linked CLAP entry, with the host limits from
        // host_limits.h.
        factory = clapwrapper::Factory::create(&clap_entry, "", {kMinSampleRate, kMaxHostTempo});
        ASSERT_NE(factory, nullptr);
        PClassInfo info{};
        // The tests use the factory's first class.
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        void* obj = nullptr;
        ASSERT_EQ(factory->createInstance(info.cid, Vst::IComponent::iid.bytes, &obj), kResultOk);
        component = Ptr<Vst::IComponent>(static_cast<Vst::IComponent*>(obj));
        ASSERT_EQ(component->initialize(app->identity()), kResultOk);
        processor = vst3host::query<Vst::IAudioProcessor>(component.get());
        // The setup is real-time processing with 32-bit samples, at most kMaxBlock frames a block,
        // at 48 kHz.
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kMaxBlock, 48000};
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(component->setActive(1), kResultOk);
        // Each buffer holds 4 * 256 = 1024 floats, more than the longest block of 3 * 256 = 768
        // frames that the tests send.
        for (auto& c : storage) c.assign(4 * kMaxBlock, 0.0f);
        for (int c = 0; c < 2; ++c) {
            inPtrs[c] = storage[c].data();
            outPtrs[c] = storage[2 + c].data();
            cvPtrs[c] = storage[4 + c].data();
        }
        // Each bus has two channels with silence flags of 0. Input bus 0 uses the first two
        // buffers, output bus 0 the next two, and output bus 1 the last two.
        ins[0] = {2, 0, {inPtrs}};
        outs[0] = {2, 0, {outPtrs}};
        outs[1] = {2, 0, {cvPtrs}};
    }
    void TearDown() override {
        // TearDown undoes SetUp in reverse order, and the factory is released last, after the
        // objects it created.
        processor->setProcessing(0);
        component->setActive(0);
        component->terminate();
        processor.reset();
        component.reset();
        factory->release();
    }

    // Busy blocks made before arming: notes, automation with many points, controllers.
    void makeLists() {
        // A linear congruential generator with a fixed seed produces the same busy blocks on every
        // run. The shift drops its weaker low bits.
        uint32_t seed = 99;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int b = 0; b < 8; ++b) {
            Ptr<ParameterChanges> changes(new ParameterChanges);
            Ptr<EventList> events(new EventList);
            for (int i = 0; i < 40; ++i) {
                // Offsets run from -8 to 2 * 256 - 9 = 503, so some land before the block and many
                // lie beyond its end. For example, a draw of 0 gives -8.
                const auto at = static_cast<int32>(next() % (2 * kMaxBlock)) - 8;
                switch (next() % 5) {
                case 0:
                    events->noteOn(at, static_cast<int16>(30 + next() % 60), 0.8f);
                    break;
                case 1:
                    events->noteOff(at, static_cast<int16>(30 + next() % 60));
                    break;
                case 2:
                    changes->add(kCc64, at, (next() % 128) / 127.0);
                    break;
                case 3:
                    changes->add(0xB00000 + 131 * (next() % 16) + next() % 131, at, 0.5);
                    break;
                default:
                    changes->add(next() % 64, at, (next() % 1100) / 1000.0);
                    break;
                }
            }
            if (b == 0) {
                // More events than the layer holds: earlier points give way to the last ones.
                for (int i = 0; i < 9000; ++i) changes->add(18, i * kMaxBlock / 9000, 0.5);
                for (int i = 0; i < 8192; ++i) events->noteOn(i % kMaxBlock, 60, 0.5f);
            }
            changes->add(22, 0, 1.0); // notes out
            changes->add(4, 0, 0.7);  // the pedal keeps the wheel turning
            inChanges.push_back(changes);
            inEvents.push_back(events);
        }
    }

    // The conditions use unrelated moduli, so nearly every combination of missing inputs, a
    // missing second output bus, missing lists and a missing context turns up. Index 0 meets every
    // condition at once: no input bus, one output bus, and no lists or context at all. With 8
    // lists, index 10 uses the third.
    Vst::ProcessData block(int index, int32 frames) {
        Vst::ProcessData d{};
        d.symbolicSampleSize = Vst::kSample32;
        d.numSamples = frames;
        d.numInputs = index % 9 == 0 ? 0 : 1;
        d.inputs = index % 9 == 0 ? nullptr : ins;
        d.numOutputs = index % 13 == 0 ? 1 : 2;
        d.outputs = outs;
        d.inputParameterChanges =
            index % 11 == 0 ? nullptr : inChanges[index % inChanges.size()].get();
        d.inputEvents = index % 7 == 0 ? nullptr : inEvents[index % inEvents.size()].get();
        d.outputParameterChanges = index % 5 == 0 ? nullptr : outChanges.get();
        d.outputEvents = index % 3 == 0 ? nullptr : outEvents.get();
        // The musical position moves by 0.01 beat each block, even in blocks where the context is
        // not passed.
        context.projectTimeMusic = index * 0.01;
        d.processContext = index % 4 == 0 ? nullptr : &context;
        return d;
    }

    clapwrapper::Factory* factory = nullptr;
    Ptr<HostApplication> app{new HostApplication};
    Ptr<Vst::IComponent> component;
    Ptr<Vst::IAudioProcessor> processor;
    std::vector<float> storage[6];
    float* inPtrs[2] = {};
    float* outPtrs[2] = {};
    float* cvPtrs[2] = {};
    Vst::AudioBusBuffers ins[1] = {};
    Vst::AudioBusBuffers outs[2] = {};
    std::vector<Ptr<ParameterChanges>> inChanges;
    std::vector<Ptr<EventList>> inEvents;
    Ptr<ParameterChanges> outChanges{new ParameterChanges};
    // The output lists are created here, before any guard is armed, and are cleared between blocks
    // rather than rebuilt.
    Ptr<EventList> outEvents{new EventList(4096)};
    // The time is 120 beats per minute in 7/8 at 48 kHz. The seven zeros run from
    // projectTimeSamples to cycleEndMusic.
    Vst::ProcessContext context{Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid |
                                    Vst::ProcessContext::kTimeSigValid |
                                    Vst::ProcessContext::kProjectTimeMusicValid,
                                48000,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                120,
                                7,
                                8};
};

TEST_F(RealTime, ProcessNeitherAllocatesNorLocks) {
    makeLists();
    ASSERT_EQ(processor->setProcessing(1), kResultOk);
    int notesOut = 0;
    {
        // Only calls made while this guard lives are counted by the checks below.
        Armed guard;
        for (int b = 0; b < 3000; ++b) {
            // Ordinary blocks, empty ones, and longer ones than promised (played as slices).
            const int32 frames = b % 17 == 0 ? 0 : b % 23 == 0 ? 3 * kMaxBlock : kMaxBlock;
            // Clearing before each block means getEventCount counts only this block's notes, and
            // the clearing itself falls inside the armed region.
            outChanges->clear();
            outEvents->clear();
            Vst::ProcessData d = block(b, frames);
            ASSERT_EQ(processor->process(d), kResultOk);
            notesOut += outEvents->getEventCount();
            // This runs at blocks 499, 999 and so on up to 2999, six times in all.
            if (b % 500 == 499) {
                // setProcessing off and on from the audio thread resets the plug-in there.
                processor->setProcessing(0);
                processor->setProcessing(1);
            }
        }
    }
    EXPECT_EQ(allocations.load(), 0);
    // Nothing may be freed during processing either.
    EXPECT_EQ(releases.load(), 0);
    EXPECT_EQ(locks.load(), 0);
    // This shows that the output-event path was really exercised rather than skipped.
    EXPECT_GT(notesOut, 10);
}

TEST_F(RealTime, ProcessBeforeSetProcessingNeitherAllocatesNorLocks) {
    makeLists();
    {
        Armed guard;
        // Starting at 1 leaves out block 0, the one with every list and bus missing. Processing is
        // switched off before every block, so every process call comes while not processing.
        for (int b = 1; b < 300; ++b) {
            processor->setProcessing(0);
            Vst::ProcessData d = block(b, kMaxBlock);
            ASSERT_EQ(processor->process(d), kResultOk);
        }
    }
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(locks.load(), 0);
}

TEST_F(RealTime, TheHooksSeeTheLayersOwnAllocations) {
    // Initialisation builds the parameter table on the main thread: proof that the layer's
    // calls reach the hooks.
    component->setActive(0);
    // After terminate, initialize runs again inside the guard. TearDown later terminates this
    // second initialisation.
    component->terminate();
    {
        Armed guard;
        component->initialize(app->identity());
    }
    EXPECT_GT(allocations.load(), 0);
}

} // namespace
} // namespace trovane::vst3test
