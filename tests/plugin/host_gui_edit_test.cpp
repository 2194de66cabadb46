// An edit made with the pointer in the embedded editor of the built library reaches the host
// as a gesture with its values. The X server is a private Xvfb when one is installed; the test
// drives the editor only through the descriptor and timer the plug-in registered, as a host's
// loop would.

#include "clap_host/host.h"
#include "loaded_plugin.h"
#include "test_support/editor_spots.h"
#include "test_support/x_parent.h"
#include "test_support/x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace trovane {
namespace {

using claphost::Host;
using claphost::InputEvents;
using claphost::OutputEvents;
using claphost::PluginInstance;
using claphost::PluginLibrary;

using namespace testing::editor_spots;

std::string describe(const OutputEvents& out) {
    std::string text;
    for (size_t i = 0; i < out.size(); ++i) {
        const clap_event_header& h = out.header(i);
        text += "[t" + std::to_string(h.time) + " type " + std::to_string(h.type);
        if (h.type == CLAP_EVENT_PARAM_VALUE)
            text += " id " + std::to_string(out.event(i).paramValue.param_id) + " = " +
                    std::to_string(out.event(i).paramValue.value);
        else if (h.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || h.type == CLAP_EVENT_PARAM_GESTURE_END)
            text += " id " + std::to_string(out.event(i).gesture.param_id);
        text += "] ";
    }
    return text;
}

enum class Delivery { Process, Flush };

class HostGuiEdit : public ::testing::Test, protected testing::LoadedPlugin {
protected:
    // The host's loop: wait on the registered descriptor, hand it over when readable, and fire
    // the timer, until done answers true or the time is up.
    bool pump(const std::function<bool()>& done, int maxMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (std::chrono::steady_clock::now() < end) {
            std::vector<pollfd> fds;
            for (const auto& [fd, flags] : host.fds()) fds.push_back({fd, POLLIN, 0});
            if (!fds.empty() && poll(fds.data(), fds.size(), 16) > 0) {
                for (const pollfd& p : fds)
                    if ((p.revents & POLLIN) != 0) host.fireFd(p.fd, CLAP_POSIX_FD_READ);
            }
            host.fireAllTimers();
            if (done()) return true;
        }
        return done();
    }

    // The number of edits the editor has sent so far: each asks the host for a flush.
    int edits() const { return host.paramsFlushRequests.load(); }

    double kickValue() const { return plugin->paramsValue(kKickId).value_or(-1.0); }

    void dragKickAndCheckTheReport(Delivery delivery) {
        if (!testing::ensureXServer()) GTEST_SKIP() << "no X server (no Xvfb, DISPLAY unset)";
        ASSERT_NO_FATAL_FAILURE(load());
        const clap_plugin_gui* gui = plugin->gui();
        ASSERT_NE(gui, nullptr);
        const clap_plugin* p = plugin->clap();
        ASSERT_TRUE(plugin->activate(48000, 1, 256));
        ASSERT_DOUBLE_EQ(kickValue(), kKickDefault);

        ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        ASSERT_TRUE(gui->get_size(p, &width, &height));
        ASSERT_GT(width, 0u);
        const double scale = width / kLogicalWidth; // native pixels per logical pixel
        testing::XParent parent(static_cast<int>(width), static_cast<int>(height));
        testing::XPointer pointer;
        ASSERT_TRUE(parent.ok());
        ASSERT_TRUE(pointer.ok()) << "the X server lacks the XTest extension";

        clap_window window{};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = parent.id();
        ASSERT_TRUE(gui->set_parent(p, &window));
        ASSERT_EQ(host.fds().size(), 1u);
        ASSERT_EQ(host.timers().size(), 1u);
        ASSERT_TRUE(pump([&] { return pointer.childPainted(parent.id()); }))
            << "the editor never showed";

        const int x = static_cast<int>(std::lround(kKickX * scale));
        const int y = static_cast<int>(std::lround(kKickY * scale));
        pointer.moveTo(parent.id(), x, y);
        pump([] { return false; }, 50); // the editor sees the pointer arrive
        ASSERT_EQ(edits(), 0) << "hovering edits nothing";

        pointer.press();
        ASSERT_TRUE(pump([&] { return edits() >= 1; })) << "the press began no gesture";
        // Upwards in steps, each one a motion the knob turns into a value.
        const int step = static_cast<int>(std::lround(10 * scale));
        for (int i = 1; i <= 4; ++i) {
            const int before = edits();
            pointer.moveTo(parent.id(), x, y - i * step);
            ASSERT_TRUE(pump([&] { return edits() > before; })) << "step " << i;
        }
        const int beforeRelease = edits();
        pointer.release();
        ASSERT_TRUE(pump([&] { return edits() > beforeRelease; })) << "the release ended nothing";

        OutputEvents flushed;
        if (delivery == Delivery::Process) {
            plugin->process(64);
        } else {
            InputEvents none;
            plugin->paramsFlush(none, flushed);
        }
        const OutputEvents& out = delivery == Delivery::Process ? plugin->output() : flushed;
        SCOPED_TRACE(describe(out));

        ASSERT_GE(out.size(), 3u);
        EXPECT_TRUE(out.inTimeOrder());
        const size_t last = out.size() - 1;
        double previous = kKickDefault;
        for (size_t i = 0; i < out.size(); ++i) {
            const clap_event_header& h = out.header(i);
            EXPECT_EQ(h.time, 0u) << i;
            EXPECT_EQ(h.space_id, CLAP_CORE_EVENT_SPACE_ID) << i;
            const std::uint16_t expected = i == 0      ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                           : i == last ? CLAP_EVENT_PARAM_GESTURE_END
                                                       : CLAP_EVENT_PARAM_VALUE;
            ASSERT_EQ(h.type, expected) << i;
            if (h.type == CLAP_EVENT_PARAM_VALUE) {
                EXPECT_EQ(out.event(i).paramValue.param_id, kKickId) << i;
                // An upward drag turns the knob up, step by step.
                EXPECT_GT(out.event(i).paramValue.value, previous) << i;
                previous = out.event(i).paramValue.value;
            } else {
                EXPECT_EQ(out.event(i).gesture.param_id, kKickId) << i;
            }
        }
        const double reported = out.event(last - 1).paramValue.value;
        EXPECT_DOUBLE_EQ(kickValue(), reported);

        // Everything went out at once: the next block reports nothing more.
        plugin->process(64);
        EXPECT_EQ(plugin->output().size(), 0u) << describe(plugin->output());
        EXPECT_DOUBLE_EQ(kickValue(), reported);

        gui->destroy(p);
        EXPECT_TRUE(host.fds().empty());
        EXPECT_TRUE(host.timers().empty());
    }
};

TEST_F(HostGuiEdit, EmbeddedKnobDragIsReportedByTheNextProcess) {
    dragKickAndCheckTheReport(Delivery::Process);
}

TEST_F(HostGuiEdit, EmbeddedKnobDragIsReportedByAFlush) {
    dragKickAndCheckTheReport(Delivery::Flush);
}

} // namespace
} // namespace trovane
