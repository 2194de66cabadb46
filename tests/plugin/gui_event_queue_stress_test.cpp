// The editor event queue with its producer and consumer on two threads, as in a host: the
// editor's thread feeds eventSink, another thread drains. Built to run under the thread
// sanitizer too (ctest label "tsan").

#include "fake_host.h"
#include "plugin/trovane_plugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace trovane {
namespace {

using testing::FakeHost;
using testing::OutputEvents;

constexpr std::uint32_t kEdits = 100000;

// Edit i is a gesture begin on id i, a set value on parameter i mod 62 and a gesture end on
// id i, so the reports name every edit and their order shows a loss or a repeat.
struct Report {
    std::uint16_t type;
    std::uint32_t id;
};

std::vector<Report> expectedReports() {
    std::vector<Report> reports;
    reports.reserve(kEdits * 3);
    for (std::uint32_t i = 0; i < kEdits; ++i) {
        reports.push_back({CLAP_EVENT_PARAM_GESTURE_BEGIN, i});
        reports.push_back({CLAP_EVENT_PARAM_VALUE, i % kParamCount});
        reports.push_back({CLAP_EVENT_PARAM_GESTURE_END, i});
    }
    return reports;
}

TEST(GuiEventQueueStress, TwoThreadsLoseAndDuplicateNothing) {
    FakeHost host;
    TrovanePlugin plugin(host.clap());
    plugin.clapPlugin()->init(plugin.clapPlugin());

    std::atomic<bool> producing{true};
    std::thread producer([&] {
        auto waitForRoom = [&] {
            // The editor's sink drops events when the ring is full; wait instead, so that
            // every event of this test is accepted.
            for (;;) {
                const std::uint32_t write = plugin.guiWriteIndex.load(std::memory_order_relaxed);
                const std::uint32_t read = plugin.guiReadIndex.load(std::memory_order_acquire);
                if ((write + 1) % TrovanePlugin::kGuiQueueSize != read) return;
                std::this_thread::yield();
            }
        };
        for (std::uint32_t i = 0; i < kEdits; ++i) {
            const std::uint32_t id = i % kParamCount;
            const double min = kParamDescs[id].min;
            waitForRoom();
            plugin.eventSink({GuiEvent::GestureBegin, i, 0});
            waitForRoom();
            plugin.eventSink({GuiEvent::SetValue, id, min + (i % 7) * 0.001});
            waitForRoom();
            plugin.eventSink({GuiEvent::GestureEnd, i, 0});
        }
        producing = false;
    });

    std::vector<Report> reports;
    reports.reserve(kEdits * 3);
    OutputEvents out;
    for (;;) {
        const bool last = !producing.load();
        plugin.drainGuiEvents(out.clap());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const clap_event_header& h = out.header(i);
            const std::uint32_t id = h.type == CLAP_EVENT_PARAM_VALUE
                                         ? out.as<clap_event_param_value>(i).param_id
                                         : out.as<clap_event_param_gesture>(i).param_id;
            reports.push_back({h.type, id});
        }
        out.clear();
        if (last) break;
    }
    producer.join();

    const std::vector<Report> expected = expectedReports();
    ASSERT_EQ(reports.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(reports[i].type, expected[i].type) << "report " << i;
        ASSERT_EQ(reports[i].id, expected[i].id) << "report " << i;
    }
    EXPECT_EQ(host.flushRequests.load(), static_cast<int>(kEdits * 3));
}

} // namespace
} // namespace trovane
