// The GUI extension of the built library (with the editor), driven as a host would. The
// embedding test needs an X server; ctest runs it once more under Xvfb.

#include "clap_host/host.h"
#include "loaded_plugin.h"
#include "test_support/x_parent.h"
#include "test_support/x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace trovane {
namespace {

using claphost::Host;
using claphost::PluginInstance;
using claphost::PluginLibrary;

using HostGui = testing::LoadedEditor;

// The host's X11 window, as set_parent takes it.
clap_window x11Window(const testing::XParent& parent) {
    clap_window window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent.id();
    return window;
}

TEST_F(HostGui, OnlyTheEmbeddedWindowOfThePlatformIsSupported) {
    EXPECT_TRUE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, false));
    for (const char* api : {CLAP_WINDOW_API_WIN32, CLAP_WINDOW_API_COCOA, CLAP_WINDOW_API_WAYLAND,
                            CLAP_WINDOW_API_UIKIT, "X11", ""}) {
        EXPECT_FALSE(gui->is_api_supported(p, api, false)) << api;
        EXPECT_FALSE(gui->is_api_supported(p, api, true)) << api;
    }
    EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE(gui->create(p, nullptr, true));
}

TEST_F(HostGui, WithoutAWindowEveryCallAnswersFalse) {
    std::uint32_t w = 7;
    std::uint32_t h = 9;
    clap_gui_resize_hints hints{};
    hints.aspect_ratio_width = 5;
    const clap_window parent{CLAP_WINDOW_API_X11, {nullptr}};
    EXPECT_FALSE(gui->get_size(p, &w, &h));
    EXPECT_FALSE(gui->get_resize_hints(p, &hints));
    EXPECT_FALSE(gui->adjust_size(p, &w, &h));
    EXPECT_FALSE(gui->set_size(p, 980, 714));
    EXPECT_FALSE(gui->set_parent(p, &parent));
    EXPECT_FALSE(gui->set_scale(p, 2.0));
    gui->destroy(p);
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 9u);
    EXPECT_EQ(hints.aspect_ratio_width, 5u);
    EXPECT_GE(host.logged(CLAP_LOG_HOST_MISBEHAVING, "without a prior call"), 1);
}

TEST_F(HostGui, TheWindowIsSizedHintedAndDestroyedOnce) {
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    EXPECT_GT(w, 0u);
    EXPECT_NEAR(static_cast<double>(w) / h, 980.0 / 714.0, 0.01);

    clap_gui_resize_hints hints{};
    ASSERT_TRUE(gui->get_resize_hints(p, &hints));
    EXPECT_TRUE(hints.can_resize_horizontally);
    EXPECT_TRUE(hints.can_resize_vertically);
    EXPECT_TRUE(hints.preserve_aspect_ratio);
    EXPECT_EQ(hints.aspect_ratio_width, 980u);
    EXPECT_EQ(hints.aspect_ratio_height, 714u);
    EXPECT_TRUE(gui->can_resize(p));
    EXPECT_FALSE(gui->set_scale(p, 1.5));

    // A size of our proportions is left as it is, and the adjusted size is then accepted
    // without a report.
    std::uint32_t aw = 1960;
    std::uint32_t ah = 1428;
    ASSERT_TRUE(gui->adjust_size(p, &aw, &ah));
    EXPECT_EQ(aw, 1960u);
    EXPECT_EQ(ah, 1428u);
    host.clearLogs();
    ASSERT_TRUE(gui->set_size(p, aw, ah));
    EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    EXPECT_EQ(w, aw);
    EXPECT_EQ(h, ah);

    // A second create is refused and keeps the window as it is.
    EXPECT_FALSE(gui->create(p, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(gui->get_size(p, &w, &h));
    EXPECT_EQ(w, aw);

    gui->destroy(p);
    EXPECT_FALSE(gui->get_size(p, &w, &h));
    host.clearLogs();
    gui->destroy(p); // nothing to destroy: reported, harmless
    EXPECT_GE(host.logged(CLAP_LOG_HOST_MISBEHAVING), 1);

    // And again from the start.
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE(gui->get_size(p, &w, &h));
    gui->destroy(p);
}

// Hosts that resize through adjust_size get our proportions, never a stretched or clipped
// editor; set_size takes exactly what adjust_size gives. A size not adjusted first is
// reported, conformed all the same, and answered false; the host reads the size taken, and
// is never asked to resize in return.
TEST_F(HostGui, AdjustedSizesKeepTheProportionsAndAreTakenAsTheyAre) {
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    const std::pair<std::uint32_t, std::uint32_t> asked[] = {
        {1400, 900}, {700, 700}, {981, 715}, {3, 2}, {1, 100000}, {UINT32_MAX, UINT32_MAX}};
    for (const auto& [askedWidth, askedHeight] : asked) {
        std::uint32_t w = askedWidth;
        std::uint32_t h = askedHeight;
        ASSERT_TRUE(gui->adjust_size(p, &w, &h));
        EXPECT_NEAR(double(w) / h, 980.0 / 714.0, 2.0 / h) << askedWidth << " x " << askedHeight;
        host.clearLogs();
        EXPECT_TRUE(gui->set_size(p, w, h)) << askedWidth << " x " << askedHeight;
        EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING), 0);
        std::uint32_t gw = 0;
        std::uint32_t gh = 0;
        ASSERT_TRUE(gui->get_size(p, &gw, &gh));
        EXPECT_EQ(std::make_pair(gw, gh), std::make_pair(w, h));
    }

    host.clearLogs();
    EXPECT_FALSE(gui->set_size(p, 1400, 900));
    EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING, "not adjusted"), 1);
    std::uint32_t gw = 0;
    std::uint32_t gh = 0;
    ASSERT_TRUE(gui->get_size(p, &gw, &gh));
    EXPECT_EQ(std::make_pair(gw, gh), std::make_pair(1235u, 900u));
    EXPECT_TRUE(host.resizeRequests.empty());
    gui->destroy(p);
}

TEST_F(HostGui, AParentOfAnotherWindowSystemOrNoneIsRefused) {
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    clap_window foreign{};
    foreign.api = CLAP_WINDOW_API_WIN32;
    foreign.x11 = 12345;
    EXPECT_FALSE(gui->set_parent(p, &foreign));
    clap_window none{};
    none.api = CLAP_WINDOW_API_X11;
    none.x11 = 0;
    EXPECT_FALSE(gui->set_parent(p, &none));
    EXPECT_TRUE(host.timers().empty());
    EXPECT_TRUE(host.fds().empty());
    gui->destroy(p);
}

// A size the host sets never comes back to it as a request: answering its own sizes, which
// its window reports late, would bounce stale sizes between host and editor for ever.
TEST_F(HostGui, ASizeTheHostSetsIsNeverAskedBack) {
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    for (const auto& [askedWidth, askedHeight] :
         {std::make_pair(1470u, 1071u), {1300u, 950u}, {400u, 300u}, {980u, 714u}}) {
        std::uint32_t w = askedWidth;
        std::uint32_t h = askedHeight;
        ASSERT_TRUE(gui->adjust_size(p, &w, &h));
        EXPECT_TRUE(gui->set_size(p, w, h));
    }
    EXPECT_TRUE(host.resizeRequests.empty());
    gui->destroy(p);
}

TEST_F(HostGui, AHostWithoutTheGuiExtensionIsNotAskedToResize) {
    Host bareHost;
    bareHost.offer.gui = false;
    auto bare = lib.create(bareHost, "com.kelmoray.trovane");
    ASSERT_NE(bare, nullptr);
    const clap_plugin_gui* g = bare->gui();
    ASSERT_TRUE(g->create(bare->clap(), CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE(g->set_size(bare->clap(), 1470, 1071));
    EXPECT_TRUE(bareHost.resizeRequests.empty());
    g->destroy(bare->clap());
}

TEST_F(HostGui, AGuiLeftOpenIsDestroyedWithThePlugin) {
    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    plugin->destroy();
    EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING, "host forgot to destroy the gui"), 1);
}

// The host resizes its window to 1300 x 950, then to 400 x 300, each time setting the size
// adjust_size gives and fitting its window to it; the ConfigureNotify events of every size the
// window had reach the editor later, through the host's descriptor and timer (or its timer
// alone, for a host that registers the descriptor and never watches it). The editor follows the
// window and asks the host (gui.request_resize) for none of those sizes. A last resize of the
// window alone marks the end of the events.
TEST_F(HostGui, EmbeddedWindowFollowsTheHostsResizesAndNeverAsksThemBack) {
    if (!testing::ensureXServer()) GTEST_SKIP() << "no X server (no Xvfb, DISPLAY unset)";
    for (const bool watchesDescriptor : {true, false}) {
        SCOPED_TRACE(watchesDescriptor ? "descriptor and timer" : "timer alone");
        testing::XParent parent(980, 714);
        if (!parent.ok()) GTEST_SKIP() << "cannot open the X display";

        ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
        const clap_window window = x11Window(parent);
        ASSERT_TRUE(gui->set_parent(p, &window));
        for (const auto& [hostWidth, hostHeight] : {std::make_pair(1300, 950), {400, 300}}) {
            parent.resize(hostWidth, hostHeight);
            std::uint32_t w = static_cast<std::uint32_t>(hostWidth);
            std::uint32_t h = static_cast<std::uint32_t>(hostHeight);
            ASSERT_TRUE(gui->adjust_size(p, &w, &h));
            EXPECT_TRUE(gui->set_size(p, w, h));
            parent.resize(static_cast<int>(w), static_cast<int>(h));
        }
        parent.resize(700, 510);

        std::uint32_t w = 0;
        std::uint32_t h = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (watchesDescriptor)
                for (const auto& [fd, flags] : host.fds()) host.fireFd(fd, CLAP_POSIX_FD_READ);
            host.fireAllTimers();
            ASSERT_TRUE(gui->get_size(p, &w, &h));
            if (w == 700 && h == 510) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(700u, 510u));
        EXPECT_TRUE(host.resizeRequests.empty());
        gui->destroy(p);
    }
}

TEST_F(HostGui, EmbeddedWindowIsDrivenByTheHostsTimerAndDescriptor) {
    if (!testing::ensureXServer()) GTEST_SKIP() << "no X server (no Xvfb, DISPLAY unset)";
    testing::XParent parent(980, 714);
    if (!parent.ok()) GTEST_SKIP() << "cannot open the X display";

    ASSERT_TRUE(gui->create(p, CLAP_WINDOW_API_X11, false));
    const clap_window window = x11Window(parent);
    ASSERT_TRUE(gui->set_parent(p, &window));
    EXPECT_EQ(host.timers().size(), 1u);
    EXPECT_EQ(host.fds().size(), 1u);
    EXPECT_EQ(host.fireAllTimers(), 1);
    for (const auto& [fd, flags] : host.fds()) EXPECT_TRUE(host.fireFd(fd, CLAP_POSIX_FD_READ));

    // Embedding again replaces the native window and its registrations.
    ASSERT_TRUE(gui->set_parent(p, &window));
    EXPECT_EQ(host.timers().size(), 1u);
    EXPECT_EQ(host.fds().size(), 1u);
    EXPECT_EQ(host.fireAllTimers(), 1);

    gui->destroy(p);
    EXPECT_TRUE(host.timers().empty());
    EXPECT_TRUE(host.fds().empty());
}

} // namespace
} // namespace trovane
