// The editor event queue: what the editor's edits store at once, and what reaches the host.

#include "fake_host.h"
#include "plugin/trovane_plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#if TROVANE_WITH_EDITOR
#include "editor/editor.h"
#endif

namespace trovane {
namespace {

using testing::FakeHost;
using testing::HostParams;
using testing::InputEvents;
using testing::OutputEvents;

// Each test gets a fresh host and an initialised plug-in; the host's params mode is a constructor
// argument so that subclasses can pick another mode.
class GuiEventQueue : public ::testing::Test {
protected:
    // host is declared before plugin, so it is built first and destroyed after the plug-in that
    // holds its pointer.
    explicit GuiEventQueue(HostParams mode = HostParams::Complete) : host(mode) {
        plugin = std::make_unique<TrovanePlugin>(host.clap());
        plugin->clapPlugin()->init(plugin->clapPlugin());
    }

    // Calls the plug-in's eventSink directly, as the editor's sink would, with no editor window
    // involved.
    void sink(GuiEvent::Kind kind, std::uint32_t id, double value = 0) {
        plugin->eventSink({kind, id, value});
    }

    FakeHost host;
    std::unique_ptr<TrovanePlugin> plugin;
    OutputEvents out;
};

// A full ring is write + 1 == read, so it holds one event fewer than its slots. Of 300 edits the
// first 255 are queued, values 200 to 454, and the last 45 are dropped, while each value is still
// stored at once.
TEST_F(GuiEventQueue, AFullQueueDropsReportsButEveryValueIsStored) {
    for (int i = 0; i < 300; ++i) {
        sink(GuiEvent::SetValue, kPitch, 200 + i);
        EXPECT_EQ(plugin->params.values[kPitch], 200.0 + i);
    }
    plugin->drainGuiEvents(out.clap());
    ASSERT_EQ(out.size(), 255u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& e = out.as<clap_event_param_value>(i);
        EXPECT_EQ(e.param_id, kPitch);
        EXPECT_EQ(e.value, 200.0 + static_cast<double>(i));
    }
    // The queue is usable again after the drain.
    out.clear();
    // After the drain the read index has caught up, so a new edit finds room again.
    sink(GuiEvent::SetValue, kLevel, 0.25);
    plugin->drainGuiEvents(out.clap());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.as<clap_event_param_value>(0).value, 0.25);
}

// Each row pairs a sent value with the one the parameter keeps, for example kSpokes 4.6 becomes 5
// and kTheme 3.6 becomes 3. The drained report carries the stored value, not the sent one.
TEST_F(GuiEventQueue, ValuesAreStoredByTheStoreRuleAndReportedStored) {
    struct Case {
        std::uint32_t id;
        double sent;
        double stored;
    };
    const Case cases[] = {{kSpokes, 4.6, 5},
                          {kFriction, 7.0, 0.05},
                          {kBrakeKey, -0.5, -1},
                          {kWobble, 0.1234, 0.1234},
                          {kTheme, 3.6, 3}};
    for (const Case& c : cases) {
        out.clear();
        sink(GuiEvent::SetValue, c.id, c.sent);
        EXPECT_EQ(plugin->params.values[c.id], c.stored) << "id " << c.id;
        plugin->drainGuiEvents(out.clap());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out.as<clap_event_param_value>(0).value, c.stored) << "id " << c.id;
    }
}

// A size of 56 is the byte size of clap_event_param_value that the test requires. The -1 note,
// port, channel and key fields are the CLAP wildcard for "any".
TEST_F(GuiEventQueue, ValueEventsHaveTheLayoutHostsExpect) {
    sink(GuiEvent::SetValue, kLevel, 0.75);
    plugin->drainGuiEvents(out.clap());
    ASSERT_EQ(out.size(), 1u);
    const auto& e = out.as<clap_event_param_value>(0);
    EXPECT_EQ(e.header.size, 56u);
    EXPECT_EQ(e.header.time, 0u);
    EXPECT_EQ(e.header.space_id, CLAP_CORE_EVENT_SPACE_ID);
    EXPECT_EQ(e.header.type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(e.header.flags, 0u);
    EXPECT_EQ(e.param_id, kLevel);
    EXPECT_EQ(e.cookie, nullptr);
    EXPECT_EQ(e.note_id, -1);
    EXPECT_EQ(e.port_index, -1);
    EXPECT_EQ(e.channel, -1);
    EXPECT_EQ(e.key, -1);
    EXPECT_EQ(e.value, 0.75);
}

// The event still takes a slot (write index 1), but the value stays at 950, the one it already
// had, and the report carries that stored value instead of NaN.
TEST_F(GuiEventQueue, NanIsQueuedButNeverStored) {
    sink(GuiEvent::SetValue, kPitch, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(plugin->params.values[kPitch], 950.0);
    EXPECT_EQ(plugin->guiWriteIndex.load(), 1u);
    plugin->drainGuiEvents(out.clap());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.as<clap_event_param_value>(0).value, 950.0);
    EXPECT_EQ(plugin->params.values[kPitch], 950.0);
}

// Gesture begin and end pass through in the order they were sunk, even around a click that sets no
// value.
TEST_F(GuiEventQueue, GesturesFrameTheirValuesInQueueOrder) {
    sink(GuiEvent::GestureBegin, kKick);
    sink(GuiEvent::SetValue, kKick, 5);
    sink(GuiEvent::SetValue, kKick, 6);
    sink(GuiEvent::GestureEnd, kKick);
    sink(GuiEvent::GestureBegin, kLevel); // a click that changes nothing
    sink(GuiEvent::GestureEnd, kLevel);
    plugin->drainGuiEvents(out.clap());

    const std::uint16_t types[] = {CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE,
                                   CLAP_EVENT_PARAM_VALUE,         CLAP_EVENT_PARAM_GESTURE_END,
                                   CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_GESTURE_END};
    ASSERT_EQ(out.size(), std::size(types));
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out.header(i).type, types[i]) << i;
        EXPECT_EQ(out.header(i).time, 0u);
        EXPECT_EQ(out.header(i).space_id, CLAP_CORE_EVENT_SPACE_ID);
        if (types[i] != CLAP_EVENT_PARAM_VALUE) {
            // 20 is the byte size of a gesture event.
            EXPECT_EQ(out.header(i).size, 20u);
            EXPECT_EQ(out.header(i).flags, 0u);
        }
    }
    EXPECT_EQ(out.as<clap_event_param_gesture>(0).param_id, kKick);
    EXPECT_EQ(out.as<clap_event_param_value>(2).value, 6.0);
    EXPECT_EQ(out.as<clap_event_param_gesture>(5).param_id, kLevel);
}

// The drain stores the queued value again, so a host change made between the edit and the drain is
// overwritten by the editor's value.
TEST_F(GuiEventQueue, TheDrainPutsTheEditorsValueBackOverAHostChange) {
    sink(GuiEvent::SetValue, kDrift, 0.8);
    plugin->params.store(kDrift, 0.1); // a host event since the edit
    plugin->drainGuiEvents(out.clap());
    EXPECT_EQ(plugin->params.values[kDrift], 0.8);
}

// Ids at 62 and above fall outside the parameter table; the drain still consumes them (read index
// reaches write index) but emits nothing for them.
TEST_F(GuiEventQueue, IdsBeyondTheTableStoreAndReportNoValue) {
    sink(GuiEvent::SetValue, 62, 1.0);
    sink(GuiEvent::SetValue, 4000000000u, 1.0);
    plugin->drainGuiEvents(out.clap());
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(plugin->guiReadIndex.load(), plugin->guiWriteIndex.load());
}

// guiDestroy, called twice here, leaves the queue untouched, so events sunk before and after it
// wait for the next drain.
TEST_F(GuiEventQueue, EventsWaitUntilTheNextDrainAcrossGuiDestroy) {
    sink(GuiEvent::GestureBegin, kPitch);
    sink(GuiEvent::SetValue, kPitch, 700);
    plugin->guiDestroy();
    sink(GuiEvent::GestureEnd, kPitch);
    plugin->guiDestroy();
    plugin->drainGuiEvents(out.clap());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.as<clap_event_param_value>(1).value, 700.0);
}

#if TROVANE_WITH_EDITOR
// The editor's own sink stores the value at once, and destroying the editor does not take its
// queued events with it.
TEST_F(GuiEventQueue, TheEditorsEventsOutliveItsWindow) {
    ASSERT_TRUE(plugin->guiCreate(CLAP_WINDOW_API_X11, false));
    ASSERT_NE(plugin->editor, nullptr);
    plugin->editor->eventSink({GuiEvent::GestureBegin, kPitch, 0});
    plugin->editor->eventSink({GuiEvent::SetValue, kPitch, 640});
    plugin->editor->eventSink({GuiEvent::GestureEnd, kPitch, 0});
    EXPECT_EQ(plugin->params.values[kPitch], 640.0);
    plugin->guiDestroy();
    EXPECT_EQ(plugin->editor, nullptr);
    plugin->drainGuiEvents(out.clap());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.as<clap_event_param_value>(1).value, 640.0);
}
#endif

// Over 1000 single-event rounds both indexes wrap many times; with 256 slots the write index ends
// at 1000 % 256 = 232.
TEST_F(GuiEventQueue, TheIndexesWrapAroundTheRing) {
    for (int round = 0; round < 1000; ++round) {
        out.clear();
        sink(GuiEvent::SetValue, kLevel, (round % 100) / 100.0);
        plugin->drainGuiEvents(out.clap());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out.as<clap_event_param_value>(0).value, (round % 100) / 100.0);
    }
    EXPECT_EQ(plugin->guiWriteIndex.load(), 1000u % TrovanePlugin::kGuiQueueSize);
}

// A flush is requested for each sunk event, including the NaN value that is never stored.
TEST_F(GuiEventQueue, EveryEventAsksTheHostForAFlush) {
    sink(GuiEvent::GestureBegin, kKick);
    sink(GuiEvent::SetValue, kKick, std::nan(""));
    sink(GuiEvent::GestureEnd, kKick);
    EXPECT_EQ(host.flushRequests.load(), 3);
}

// paramsFlush applies the host's input first (kSpokes 2.5 is stored as 3), then drains the queue;
// only the editor's kLevel event is output, and the input is not echoed.
TEST_F(GuiEventQueue, FlushHandlesInputEventsThenDrains) {
    clap_event_param_value hostEvent{};
    hostEvent.header = {sizeof hostEvent, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
    hostEvent.param_id = kSpokes;
    hostEvent.note_id = -1;
    hostEvent.port_index = -1;
    hostEvent.channel = -1;
    hostEvent.key = -1;
    hostEvent.value = 2.5;
    InputEvents in;
    in.add(&hostEvent.header);

    sink(GuiEvent::SetValue, kLevel, 0.3);
    plugin->paramsFlush(in.clap(), out.clap());
    EXPECT_EQ(plugin->params.values[kSpokes], 3.0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.as<clap_event_param_value>(0).param_id, kLevel);
}

class GuiEventQueueWithoutHostParams : public GuiEventQueue {
protected:
    GuiEventQueueWithoutHostParams() : GuiEventQueue(HostParams::None) {}
};

// Without a params extension there is no request_flush to call, yet the edit is still stored and
// queued for the next drain.
TEST_F(GuiEventQueueWithoutHostParams, EditsAreStoredAndQueuedWithoutAFlushRequest) {
    sink(GuiEvent::SetValue, kLevel, 0.9);
    EXPECT_EQ(host.flushRequests.load(), 0);
    EXPECT_EQ(plugin->params.values[kLevel], 0.9);
    plugin->drainGuiEvents(out.clap());
    EXPECT_EQ(out.size(), 1u);
}

class GuiEventQueueWithPartialHostParams : public GuiEventQueue {
protected:
    GuiEventQueueWithPartialHostParams() : GuiEventQueue(HostParams::Partial) {}
};

// With clear null, the plug-in logs the gap and does not call request_flush, even though that
// pointer is set.
TEST_F(GuiEventQueueWithPartialHostParams, AnIncompleteHostExtensionIsReportedNotCalled) {
    sink(GuiEvent::SetValue, kLevel, 0.9);
    EXPECT_EQ(host.flushRequests.load(), 0);
    EXPECT_TRUE(host.logged("clap_host_params is partially implemented"));
    EXPECT_EQ(plugin->params.values[kLevel], 0.9);
}

// makeEventSink gives a callable that reaches the same store and queue as eventSink.
TEST_F(GuiEventQueue, AnEventSinkMadeForTheEditorReachesThePlugin) {
    EventSink sinkFn = plugin->makeEventSink();
    sinkFn({GuiEvent::SetValue, kChord, 50});
    EXPECT_EQ(plugin->params.values[kChord], 50.0);
    plugin->drainGuiEvents(out.clap());
    EXPECT_EQ(out.size(), 1u);
}

} // namespace
} // namespace trovane
