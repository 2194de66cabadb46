// The host proxy as the plug-in uses it: optional extensions, partial ones, wrong threads.
#include "fixture.h"

namespace trovane::test {
namespace {

using HostProxy = DummyFixture;

// For each of the three functions, a fresh host leaves out only that one. The proxy then treats
// the whole params extension as unusable and reports it instead of calling the host.
TEST_F(HostProxy, PartialParamsExtensionIsReportedAndNotUsed) {
    for (auto missing : {Host::ParamsMissing::Rescan, Host::ParamsMissing::Clear,
                         Host::ParamsMissing::RequestFlush}) {
        // This local host and instance shadow the fixture's members, so each pass of the loop
        // starts with empty logs and counters.
        Host host;
        host.paramsMissing = missing;
        auto* dummy = new DummyPlugin(host.clapHost());
        PluginInstance instance(dummy->clapPlugin(), host);
        ASSERT_TRUE(instance.init());
        auto& proxy = dummy->proxy();

        EXPECT_FALSE(proxy.canUseParams());
        proxy.paramsRequestFlush();
        proxy.paramsRescan(CLAP_PARAM_RESCAN_VALUES);
        proxy.paramsClear(3, CLAP_PARAM_CLEAR_ALL);
        EXPECT_EQ(host.paramsFlushRequests, 0);
        EXPECT_TRUE(host.paramsRescans.empty());
        EXPECT_TRUE(host.paramsClears.empty());
        const auto logs = host.logs();
        // The four entries all carry the same message, and none of the three requests reaches the
        // host.
        ASSERT_EQ(logs.size(), 4u);
        for (const auto& entry : logs) {
            EXPECT_EQ(entry.severity, CLAP_LOG_HOST_MISBEHAVING);
            EXPECT_EQ(entry.message, "clap_host_params is partially implemented");
        }
    }
}

// With the default offer the params extension is complete, so every request reaches the host
// unchanged and nothing is logged.
TEST_F(HostProxy, FullParamsExtensionIsUsed) {
    start();
    auto& proxy = dummy->proxy();
    ASSERT_TRUE(proxy.canUseParams());
    proxy.paramsRequestFlush();
    proxy.paramsRescan(CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT);
    proxy.paramsClear(3, CLAP_PARAM_CLEAR_AUTOMATIONS);
    EXPECT_EQ(host.paramsFlushRequests, 1);
    EXPECT_EQ(host.paramsRescans,
              std::vector<uint32_t>{CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT});
    ASSERT_EQ(host.paramsClears.size(), 1u);
    EXPECT_EQ(host.paramsClears[0].first, 3u);
    EXPECT_TRUE(host.logs().empty());
}

// A flush request made from the audio thread is carried out and also reported as plug-in
// misbehaviour.
TEST_F(HostProxy, RequestFlushFromTheAudioThreadIsReportedAndStillMade) {
    start();
    host.autoThreadRoles = false;
    host.setThreadRole(ThreadRole::Audio);
    dummy->proxy().paramsRequestFlush();
    EXPECT_EQ(host.paramsFlushRequests, 1);
    EXPECT_EQ(host.logged(CLAP_LOG_PLUGIN_MISBEHAVING, "params.request_flush"), 1);
    // The total stays at 1 after the call from the Other role, so that role draws no report for
    // request_flush.
    host.setThreadRole(ThreadRole::Other);
    dummy->proxy().paramsRequestFlush();
    EXPECT_EQ(host.logged(CLAP_LOG_PLUGIN_MISBEHAVING), 1);
}

// Only log is offered, so each canUse answer is false and each request is dropped without reaching
// the host. No report is made either, because an absent extension is not a partial one.
TEST_F(HostProxy, MissingExtensionsMeanNoCallsAndNoReports) {
    host.offer = {};
    host.offer.log = true;
    host.offer.params = host.offer.gui = host.offer.timerSupport = host.offer.posixFdSupport =
        host.offer.state = host.offer.threadCheck = false;
    start();
    auto& proxy = dummy->proxy();
    EXPECT_FALSE(proxy.canUseParams());
    EXPECT_FALSE(proxy.canUseGui());
    EXPECT_FALSE(proxy.canUseTimerSupport());
    EXPECT_FALSE(proxy.canUsePosixFdSupport());
    EXPECT_FALSE(proxy.canUseState());
    EXPECT_FALSE(proxy.canUseThreadCheck());
    // Without the thread-check extension, the proxy answers true for the main thread.
    EXPECT_TRUE(proxy.isMainThread());
    proxy.paramsRequestFlush();
    EXPECT_FALSE(proxy.guiRequestResize(10, 10));
    clap_id id = 0;
    EXPECT_FALSE(proxy.timerSupportRegister(10, &id));
    EXPECT_FALSE(proxy.posixFdSupportRegister(3, CLAP_POSIX_FD_READ));
    proxy.stateMarkDirty();
    EXPECT_EQ(host.paramsFlushRequests, 0);
    EXPECT_TRUE(host.resizeRequests.empty());
    EXPECT_TRUE(host.logs().empty());
}

TEST_F(HostProxy, GuiRequestsReachTheHost) {
    start();
    auto& proxy = dummy->proxy();
    ASSERT_TRUE(proxy.canUseGui());
    EXPECT_TRUE(proxy.guiRequestResize(980, 714));
    // The proxy returns the host's own answer: once the host declines, guiRequestResize returns
    // false, but the request is still recorded.
    host.resizeAnswer = false;
    EXPECT_FALSE(proxy.guiRequestResize(10, 20));
    EXPECT_TRUE(proxy.guiRequestShow());
    proxy.guiResizeHintsChanged();
    proxy.guiClosed(true);
    EXPECT_EQ(host.resizeRequests,
              (std::vector<std::pair<uint32_t, uint32_t>>{{980, 714}, {10, 20}}));
    EXPECT_EQ(host.showRequests, 1);
    EXPECT_EQ(host.resizeHintsChanges, 1);
    EXPECT_EQ(host.guiClosedCalls, std::vector<bool>{true});
    EXPECT_TRUE(host.logs().empty());

    // From the Other role, request_resize is reported as plug-in misbehaviour and still forwarded,
    // which brings resizeRequests to three.
    host.autoThreadRoles = false;
    host.setThreadRole(ThreadRole::Other);
    proxy.guiRequestResize(1, 1);
    EXPECT_EQ(host.logged(CLAP_LOG_PLUGIN_MISBEHAVING, "gui.request_resize"), 1);
    EXPECT_EQ(host.resizeRequests.size(), 3u);
}

TEST_F(HostProxy, HostRequestsAndLog) {
    start();
    auto& proxy = dummy->proxy();
    proxy.requestCallback();
    proxy.requestProcess();
    proxy.requestRestart();
    EXPECT_EQ(host.callbackRequests, 1);
    EXPECT_EQ(host.processRequests, 1);
    EXPECT_EQ(host.restartRequests, 1);
    // The single pending callback request is consumed on the first run, which calls the dummy's
    // on_main_thread once; the second run finds nothing to do.
    EXPECT_TRUE(host.runMainThreadCallback());
    EXPECT_FALSE(host.runMainThreadCallback());
    EXPECT_EQ(calls.onMainThread, 1);

    ASSERT_TRUE(proxy.canUseHostLog());
    proxy.log(CLAP_LOG_INFO, "hello");
    EXPECT_EQ(host.logged(CLAP_LOG_INFO, "hello"), 1);
    proxy.stateMarkDirty();
    EXPECT_EQ(host.stateDirtyMarks, 1);
}

TEST_F(HostProxy, TimerRegistrationCanFail) {
    // The host declines every timer. The call with a null id pointer never reaches the host, which
    // is why only one registration is counted.
    host.acceptTimers = false;
    start();
    clap_id id = 99;
    EXPECT_FALSE(dummy->proxy().timerSupportRegister(16, &id));
    EXPECT_FALSE(dummy->proxy().timerSupportRegister(16, nullptr));
    EXPECT_EQ(host.timerRegistrations, 1);
    EXPECT_TRUE(host.timers().empty());
}

} // namespace
} // namespace trovane::test
