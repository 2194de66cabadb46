// The audio-thread calls allocate nothing and take no lock. The plug-in objects are linked in,
// so their calls reach the counting hooks of realtime_hooks.h.

#include "clap_host/host.h"
#include "plugin/trovane_plugin.h"
#include "test_support/realtime_hooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <pthread.h>
#include <vector>

namespace trovane {
namespace {

using claphost::AudioBuffers;
using claphost::Host;
using claphost::InputEvents;
using claphost::ThreadRole;

// Counts what the plug-in pushes into fixed storage, refusing every seventh event so that the
// full-list path runs too.
struct CountingOutput {
    // Takes the owning CountingOutput back from ctx. Every seventh offer (the 7th, 14th, ...) is
    // refused before anything is recorded, so a refused event changes neither lastTime nor
    // accepted. inOrder turns false for good once any accepted event is earlier than the one
    // accepted before it.
    clap_output_events list{this, [](const clap_output_events* l, const clap_event_header* e) {
                                auto& self = *static_cast<CountingOutput*>(l->ctx);
                                if (++self.offered % 7 == 0) return false;
                                self.inOrder = self.inOrder && e->time >= self.lastTime;
                                self.lastTime = e->time;
                                ++self.accepted;
                                return true;
                            }};
    // Counts every push, refused ones included; after 14 offers, accepted is 12.
    long offered = 0;
    long accepted = 0;
    // Event times restart at 0 in each process or flush call, so this must be cleared before each
    // call.
    uint32_t lastTime = 0;
    bool inOrder = true;
    // Called before each process and flush so that the order check compares times within one call
    // only.
    void newBlock() { lastTime = 0; }
};

// Busy lists: notes in both dialects, the pedal, the brake key, every parameter (also out of
// range and NaN), transports and events the plug-in ignores.
std::vector<InputEvents> busyLists(uint32_t frames) {
    // Twenty-four lists, reused in turn by the block index.
    std::vector<InputEvents> lists(24);
    // A fixed seed, so every run builds the same lists.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        // A linear congruential step that wraps modulo 2^32 through uint32_t; the shift below
        // drops the low 8 bits, which repeat with short periods.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (size_t b = 0; b < lists.size(); ++b) {
        InputEvents& in = lists[b];
        for (int i = 0; i < 48; ++i) {
            // A time within the block, 0 to frames - 1.
            const uint32_t t = next() % frames;
            // Keys 36 to 75.
            const auto key = int16_t(36 + next() % 40);
            // Ten outcomes; 9 falls through to default.
            switch (next() % 10) {
            case 0:
                in.noteOn(t, key, (next() % 1000) / 999.0);
                break;
            case 1:
                in.noteOff(t, key);
                break;
            case 2:
                // A note-on with a random channel in the low nibble; the velocity byte can be 0.
                in.midi(t, uint8_t(0x90 | (next() % 16)), uint8_t(key), uint8_t(next() % 128));
                break;
            case 3:
                in.midi(t, 0x80, uint8_t(key), 0);
                break;
            case 4:
                // Controller 64 is the sustain pedal in MIDI.
                in.midi(t, 0xB0, 64, uint8_t(next() % 128));
                break;
            case 5: {
                // Ids 0 to 63 can exceed kParamCount, so unknown ids are sent too; d is still
                // taken modulo the count to give a real range to scale by.
                const uint32_t id = next() % 64;
                const ParamDesc& d = kParamDescs[id % kParamCount];
                // The factor runs from -0.1 to 1.099 (0..1199 / 1000 - 0.1), so values land up to
                // about 10% below min and above max.
                in.paramValue(t, id, d.min + (d.max - d.min) * ((next() % 1200) / 1000.0 - 0.1));
                break;
            }
            case 6:
                // NaN on a valid id.
                in.paramValue(t, next() % kParamCount, std::nan(""));
                break;
            case 7:
                in.noteExpression(t, CLAP_NOTE_EXPRESSION_TUNING, key, 0.5);
                break;
            case 8:
                in.sysex(t, {0xF0, 0x7E, 0xF7});
                break;
            default:
                // A gesture on one id and a modulation on another, both at the same time.
                in.gestureBegin(t, 3).paramMod(t, 4, 0.2);
                break;
            }
        }
        // Keep the interesting modes on most of the time.
        in.paramValue(0, kNotes, double(b % 3))
            .paramValue(0, kMidiOut, 2)
            .paramValue(0, kKeyMode, double(b % 5 == 0))
            .paramValue(0, kGovernorSrc, double(b % 4))
            .paramValue(0, kArp, double(b % 12))
            .paramValue(0, kSync, double(b % 2));
        // Needed because the times above are random and the mode settings are added last at time
        // 0; CLAP input events are expected in time order.
        in.sortByTime();
    }
    return lists;
}

// Builds one active, processing plug-in per test. The plug-in is freed through its CLAP destroy,
// never by delete.
class RealTime : public ::testing::Test {
protected:
    void SetUp() override {
        // The test switches the thread role itself around each call, so calls are made under the
        // role the plug-in expects.
        host.autoThreadRoles = false;
        plugin = new TrovanePlugin(host.clapHost());
        clap = plugin->clapPlugin();
        ASSERT_TRUE(clap->init(clap));
        // 48 kHz, with 1 to kFrames frames per block.
        ASSERT_TRUE(clap->activate(clap, 48000, 1, kFrames));
        host.setThreadRole(ThreadRole::Audio);
        ASSERT_TRUE(clap->start_processing(clap));
        params = static_cast<const clap_plugin_params*>(clap->get_extension(clap, CLAP_EXT_PARAMS));
        ASSERT_NE(params, nullptr);
    }
    // Stops processing under the audio role, then deactivates and destroys under the main role:
    // the reverse of SetUp.
    void TearDown() override {
        host.setThreadRole(ThreadRole::Audio);
        clap->stop_processing(clap);
        host.setThreadRole(ThreadRole::Main);
        clap->deactivate(clap);
        clap->destroy(clap);
    }

    static constexpr uint32_t kFrames = 256;
    Host host;
    TrovanePlugin* plugin = nullptr;
    const clap_plugin* clap = nullptr;
    const clap_plugin_params* params = nullptr;
};

// Everything allocated before the armed scope (lists, buffers, sink, transport settings) is
// outside the counted window.
TEST_F(RealTime, ProcessResetFlushAndEventSinkNeitherAllocateNorLock) {
    const std::vector<InputEvents> lists = busyLists(kFrames);
    AudioBuffers inputs({2}, kFrames);
    AudioBuffers outputs({2, 2}, kFrames);
    // The input holds constant values, one of them above 1.0.
    inputs.fill(0, 0, 1.5f);
    inputs.fill(0, 1, 0.05f);
    CountingOutput out;
    const EventSink sink = plugin->makeEventSink();
    claphost::TransportSettings settings;
    settings.tempo = 120;
    settings.tsigNum = 7;
    settings.tsigDenom = 8;
    settings.playing = true;
    // Used for flushes that only drain queued edits.
    InputEvents empty;

    {
        // Counting runs only while the guard lives; main-thread GUI edits made inside it are
        // counted as well.
        Armed guard;
        // 4000 blocks reach the reset, flush and full-queue branches several times each.
        for (int block = 0; block < 4000; ++block) {
            settings.beats = block * 0.01;
            const clap_event_transport transport = claphost::makeTransport(settings);
            clap_process p{};
            p.steady_time = block * int64_t(kFrames);
            p.frames_count = kFrames;
            // Every fifth block has no transport and every seventh has no input bus, so those null
            // paths run too.
            p.transport = block % 5 == 0 ? nullptr : &transport;
            p.audio_inputs = block % 7 == 0 ? nullptr : inputs.clap();
            p.audio_inputs_count = block % 7 == 0 ? 0 : 1;
            p.audio_outputs = outputs.clap();
            p.audio_outputs_count = 2;
            p.in_events = lists[block % lists.size()].clap();
            p.out_events = &out.list;

            host.setThreadRole(ThreadRole::Main);
            plugin->guiState.kickImpulse = 0.5;
            plugin->guiState.arpChordMask = block % 3 == 0 ? 0x91u : 0u;
            sink(GuiEvent{GuiEvent::GestureBegin, kPitch, 0});
            sink(GuiEvent{GuiEvent::SetValue, kPitch, 300.0 + block % 500});
            plugin->eventSink(GuiEvent{GuiEvent::SetValue, kMaterial, double(block % 5)});
            sink(GuiEvent{GuiEvent::GestureEnd, kPitch, 0});

            host.setThreadRole(ThreadRole::Audio);
            out.newBlock();
            EXPECT_EQ(clap->process(clap, &p), CLAP_PROCESS_CONTINUE);
            // Reset after blocks 499, 999, and so on.
            if (block % 500 == 499) clap->reset(clap);
            // Flushes every 50th block with the following block's list, between process calls.
            if (block % 50 == 0) {
                out.newBlock();
                params->flush(clap, lists[(block + 1) % lists.size()].clap(), &out.list);
            }
            // Blocks 0, 400, 800 and so on.
            if (block % 400 == 0) {
                // 300 edits without a drain: a full queue drops quietly.
                host.setThreadRole(ThreadRole::Main);
                for (int i = 0; i < 300; ++i) sink(GuiEvent{GuiEvent::SetValue, kLevel, 0.5});
                host.setThreadRole(ThreadRole::Audio);
                out.newBlock();
                params->flush(clap, empty.clap(), &out.list);
            }
        }
    }
    // All counters must be zero over the whole armed window, GUI edits included.
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(releases.load(), 0);
    EXPECT_EQ(locks.load(), 0);
    EXPECT_TRUE(out.inOrder);
    // More than 1000 accepted events shows that the output path ran, not only the refusals.
    EXPECT_GT(out.accepted, 1000);
    // No log entry at all, since the host's log allocates.
    EXPECT_EQ(host.logs().size(), 0u);
}

// A host that forgets start_processing before every block, with an absurd tempo: the base
// starts processing itself. The fault is reported for the first block only (before arming:
// the test host's log allocates), after which the recovery path runs quietly.
TEST_F(RealTime, ProcessWithoutStartProcessingNeitherAllocatesNorLocks) {
    const std::vector<InputEvents> lists = busyLists(kFrames);
    AudioBuffers outputs({2, 2}, kFrames);
    CountingOutput out;
    claphost::TransportSettings settings;
    // A tempo far beyond any real value.
    settings.tempo = 1e300;
    settings.playing = true;
    settings.beats = 0;
    const clap_event_transport transport = claphost::makeTransport(settings);
    clap_process p{};
    p.frames_count = kFrames;
    p.transport = &transport;
    p.audio_outputs = outputs.clap();
    p.audio_outputs_count = 2;
    p.out_events = &out.list;
    // Stops processing before each block, so each process call arrives with processing stopped.
    const auto forgetfulBlock = [&](int block) {
        clap->stop_processing(clap);
        p.in_events = lists[block % lists.size()].clap();
        out.newBlock();
        return clap->process(clap, &p);
    };
    // Runs unarmed, so the single log allocation is not counted.
    EXPECT_EQ(forgetfulBlock(0), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(host.logs().size(), 1u);
    {
        Armed guard;
        // 499 more blocks, all of them counted.
        for (int block = 1; block < 500; ++block)
            EXPECT_EQ(forgetfulBlock(block), CLAP_PROCESS_CONTINUE);
    }
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(releases.load(), 0);
    EXPECT_EQ(locks.load(), 0);
    // Still one entry: the recovery path logged nothing more.
    EXPECT_EQ(host.logs().size(), 1u);
}

TEST_F(RealTime, HooksSeeAllocationsAndLocks) {
    {
        Armed guard;
        // Exactly one new and one delete.
        int* volatile p = new int(3); // volatile: the pair must not be optimised away
        delete p;
    }
    // operator new and delete, and with the libc hooks also the malloc and free beneath them.
    EXPECT_EQ(allocations.load(), 1 + TROVANE_LIBC_HOOKS);
    EXPECT_EQ(releases.load(), 1 + TROVANE_LIBC_HOOKS);
#if TROVANE_LIBC_HOOKS
    std::mutex m;
    {
        // A new guard restarts the counts: after the earlier 1 + TROVANE_LIBC_HOOKS allocations,
        // the check below expects 1 for the single malloc.
        Armed guard;
        void* volatile raw = std::malloc(16);
        std::free(raw);
        // One lock and one unlock give a lock count of 1, so the unlock is not counted as a lock.
        m.lock();
        m.unlock();
    }
    EXPECT_EQ(allocations.load(), 1);
    EXPECT_EQ(locks.load(), 1);
#endif
}

} // namespace
} // namespace trovane
