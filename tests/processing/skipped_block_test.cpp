// A block the plug-in cannot play still carries the editor's edits to the host.

#include "clap_host/host.h"
#include "plugin/trovane_plugin.h"

#include <gtest/gtest.h>

namespace trovane {
namespace {

using claphost::AudioBuffers;
using claphost::Host;
using claphost::InputEvents;
using claphost::OutputEvents;
using claphost::ThreadRole;

TEST(SkippedBlock, StillReportsEditorEditsButReadsNoInput) {
    Host host;
    // Thread roles are switched by hand below, so that processing runs under the audio role and
    // deactivation under the main role.
    host.autoThreadRoles = false;
    auto* plugin = new TrovanePlugin(host.clapHost());
    const clap_plugin* clap = plugin->clapPlugin();
    ASSERT_TRUE(clap->init(clap));
    ASSERT_TRUE(clap->activate(clap, 48000, 1, 64));
    // One complete gesture on kPitch, queued from the editor before processing starts; the checks
    // below expect it on the output queue as one gesture begin, one value and one gesture end.
    plugin->eventSink(GuiEvent{GuiEvent::GestureBegin, kPitch, 0});
    plugin->eventSink(GuiEvent{GuiEvent::SetValue, kPitch, 1234.0});
    plugin->eventSink(GuiEvent{GuiEvent::GestureEnd, kPitch, 0});

    host.setThreadRole(ThreadRole::Audio);
    ASSERT_TRUE(clap->start_processing(clap));
    AudioBuffers mono({1}, 64);
    InputEvents in;
    // The checks at the end expect this note to be ignored: no held note and a wheel still at
    // rest.
    in.noteOn(0, 60, 1.0);
    OutputEvents out;
    // Value-initialised, so every field not set below, including the audio inputs and the
    // transport, is zero or null.
    clap_process p{};
    p.frames_count = 64;
    p.audio_outputs = mono.clap();
    p.audio_outputs_count = 1;
    p.in_events = in.clap();
    p.out_events = out.clap();
    EXPECT_EQ(clap->process(clap, &p), CLAP_PROCESS_CONTINUE);

    EXPECT_EQ(out.count(CLAP_EVENT_PARAM_GESTURE_BEGIN), 1u);
    EXPECT_EQ(out.count(CLAP_EVENT_PARAM_GESTURE_END), 1u);
    // Exactly one value event, carrying the edited 1234.0.
    ASSERT_EQ(out.paramValues().size(), 1u);
    EXPECT_EQ(out.paramValues()[0].value, 1234.0);
    EXPECT_EQ(plugin->playing.heldCount, 0);
    EXPECT_EQ(plugin->wheel.omega, 0.0);

    // Processing stops under the audio role before the switch to the main role for deactivate and
    // destroy.
    clap->stop_processing(clap);
    host.setThreadRole(ThreadRole::Main);
    clap->deactivate(clap);
    clap->destroy(clap);
}

} // namespace
} // namespace trovane
