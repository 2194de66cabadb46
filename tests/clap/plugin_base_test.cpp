/*
 * Tests the plug-in base through the dummy plug-in: which extensions it offers, how it checks the
 * order of the host's lifecycle calls and the threads they come from, how it refuses null
 * arguments, and how it forwards the extension calls to the dummy's operations. Every test reads
 * the host's misbehaving reports to see what the base noticed, and reads the dummy's call counters
 * to see what got through to the plug-in. Calls that are out of order or incomplete are reported
 * and refused. Calls from the wrong thread are reported but carried out. Steps the host forgot are
 * reported, and the base performs them itself.
 */
#include <algorithm>
#include <cstring>
#include <functional>

#include "fixture.h"

namespace trovane::test {
namespace {

using PluginBase = DummyFixture;

TEST_F(PluginBase, OffersAnExtensionOnlyWhenItIsImplemented) {
    // A pointer to member lets one table drive every flag: each case builds a fresh host and
    // plug-in with only that flag set to on or off, and expects the extension to exist exactly
    // when the flag is on.
    struct Case {
        const char* id;
        bool DummyImplements::*flag;
    };
    const Case cases[] = {
        {CLAP_EXT_STATE, &DummyImplements::state},
        {CLAP_EXT_AUDIO_PORTS, &DummyImplements::audioPorts},
        {CLAP_EXT_NOTE_PORTS, &DummyImplements::notePorts},
        {CLAP_EXT_PARAMS, &DummyImplements::params},
        {CLAP_EXT_GUI, &DummyImplements::gui},
        {CLAP_EXT_TIMER_SUPPORT, &DummyImplements::timerSupport},
        {CLAP_EXT_POSIX_FD_SUPPORT, &DummyImplements::posixFdSupport},
        {CLAP_EXT_LATENCY, &DummyImplements::latency},
        {CLAP_EXT_TAIL, &DummyImplements::tail},
        {CLAP_EXT_RENDER, &DummyImplements::render},
        {CLAP_EXT_VOICE_INFO, &DummyImplements::voiceInfo},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            Host host;
            DummyImplements implements;
            implements.*c.flag = on;
            PluginInstance instance((new DummyPlugin(host.clapHost(), implements))->clapPlugin(),
                                    host);
            ASSERT_TRUE(instance.init());
            EXPECT_EQ(instance.extension(c.id) != nullptr, on) << c.id;
        }
    }
}

// Unknown ids and a null id give null, while kDummyCustomExtension is answered by the dummy's own
// extension operation with an int holding 7.
TEST_F(PluginBase, UnknownExtensionsGoToTheExtensionOperation) {
    start();
    EXPECT_EQ(instance->extension("clap.unknown"), nullptr);
    EXPECT_EQ(instance->extension(nullptr), nullptr);
    const auto* custom = instance->extension<int>(kDummyCustomExtension);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(*custom, 7);
}

TEST_F(PluginBase, RecordCarriesDescriptorAndFindsItsObject) {
    start();
    EXPECT_EQ(plugin(), dummy->clapPlugin());
    EXPECT_EQ(plugin()->desc, &kDummyDescriptor);
    EXPECT_EQ(DummyPlugin::from(plugin()), dummy);
    // The copy holds the same bytes at a different address, and from() does not recognise it, so
    // from() goes by the record's identity.
    clap_plugin foreign = *plugin();
    EXPECT_EQ(DummyPlugin::from(&foreign), nullptr);
    EXPECT_EQ(DummyPlugin::from(nullptr), nullptr);
}

TEST_F(PluginBase, FetchesHostExtensionsInInitAndNotBefore) {
    // Starting with init set to false shows that creation alone asks the host nothing; init then
    // queries at least each id listed below.
    start({}, false);
    EXPECT_TRUE(host.extensionQueries().empty());
    ASSERT_TRUE(instance->init());
    const auto queries = host.extensionQueries();
    for (const char* id : {CLAP_EXT_LOG, CLAP_EXT_THREAD_CHECK, CLAP_EXT_PARAMS, CLAP_EXT_GUI,
                           CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT, CLAP_EXT_STATE,
                           CLAP_EXT_AUDIO_PORTS, CLAP_EXT_NOTE_PORTS})
        EXPECT_NE(std::find(queries.begin(), queries.end(), id), queries.end()) << id;
    EXPECT_EQ(calls.init, 1);
}

TEST_F(PluginBase, RefusesCallsBeforeInit) {
    start({}, false);
    EXPECT_FALSE(plugin()->activate(plugin(), 48000, 1, 512));
    EXPECT_EQ(calls.activate, 0);
    // The host may not be asked anything before init, so the report goes to stderr.
    EXPECT_TRUE(host.extensionQueries().empty());
}

TEST_F(PluginBase, InitTwiceIsReportedAndHarmless) {
    start();
    // The second init still returns true but is not handed to the dummy.
    EXPECT_TRUE(plugin()->init(plugin()));
    EXPECT_EQ(calls.init, 1);
    EXPECT_EQ(misbehaving("clap_plugin.init() was called twice"), 1);
}

TEST_F(PluginBase, NormalLifecycleReportsNothing) {
    start();
    ASSERT_TRUE(instance->activate(44100, 1, 256));
    EXPECT_TRUE(instance->startProcessing());
    EXPECT_EQ(instance->process(64), CLAP_PROCESS_CONTINUE);
    instance->reset();
    instance->stopProcessing();
    instance->deactivate();
    instance->destroy();
    EXPECT_EQ((std::vector<int>{calls.activate, calls.startProcessing, calls.process, calls.reset,
                                calls.stopProcessing, calls.deactivate}),
              (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(calls.destroyed);
    EXPECT_TRUE(host.logs().empty());
}

// Each call returns true only when the base refused it and the dummy's counter stayed at 0. Every
// case must also leave one report with its message, so a sample rate of 0.0 is treated as a fault
// in the same way as a call in the wrong state.
TEST_F(PluginBase, OutOfOrderCallsAreReportedAndRefused) {
    start();
    struct Case {
        const char* name;
        std::function<bool()> call; // true when the base refused as expected
        const char* message;
    };
    const Case cases[] = {
        {"process while inactive",
         [&] { return instance->process(32) == CLAP_PROCESS_ERROR && calls.process == 0; },
         "clap_plugin.process() was called while the plugin is not active"},
        {"start processing while inactive",
         [&] { return !plugin()->start_processing(plugin()) && calls.startProcessing == 0; },
         "clap_plugin.start_processing() was called while the plugin is not active"},
        {"stop processing while not processing",
         [&] {
             // stop_processing, reset and deactivate return nothing, so the counter is the only
             // sign that they were refused.
             plugin()->stop_processing(plugin());
             return calls.stopProcessing == 0;
         },
         "clap_plugin.stop_processing() was called while the plugin is not processing"},
        {"reset while inactive",
         [&] {
             plugin()->reset(plugin());
             return calls.reset == 0;
         },
         "clap_plugin.reset() was called while the plugin is not active"},
        {"deactivate while inactive",
         [&] {
             plugin()->deactivate(plugin());
             return calls.deactivate == 0;
         },
         "clap_plugin.deactivate() was called while the plugin is not active"},
        {"activate with a bad sample rate",
         [&] { return !plugin()->activate(plugin(), 0.0, 1, 64) && calls.activate == 0; },
         "invalid sample rate"},
    };
    for (const Case& c : cases) {
        host.clearLogs();
        EXPECT_TRUE(c.call()) << c.name;
        EXPECT_EQ(misbehaving(c.message), 1) << c.name;
    }
}

TEST_F(PluginBase, ActivateTwiceIsRefused) {
    start();
    ASSERT_TRUE(instance->activate());
    // The second activate is refused and reported, and the dummy still counts a single activation.
    EXPECT_FALSE(plugin()->activate(plugin(), 48000, 1, 512));
    EXPECT_EQ(calls.activate, 1);
    EXPECT_EQ(misbehaving("already active"), 1);
}

// A host that skips start_processing still gets its blocks processed: the base starts
// processing itself. The fault is reported once per activation, not once per block.
TEST_F(PluginBase, ProcessWithoutStartProcessingStartsProcessing) {
    start();
    claphost::InputEvents in;
    claphost::OutputEvents out;
    float left[32];
    float* channels[1] = {left};
    clap_audio_buffer output{};
    output.data32 = channels;
    output.channel_count = 1;
    // The block is built by hand with a single 32-frame output channel. The channel is filled with
    // 9 before each call, so a 0.5 in its last frame proves that the dummy processed that block.
    clap_process block{};
    block.frames_count = 32;
    block.audio_outputs = &output;
    block.audio_outputs_count = 1;
    block.in_events = in.clap();
    block.out_events = out.clap();
    const char* message = "without a prior call to clap_plugin.start_processing()";
    for (int activation = 1; activation <= 2; ++activation) {
        ASSERT_TRUE(instance->activate());
        for (int i = 0; i < 3; ++i) {
            std::fill_n(left, 32, 9.0f);
            EXPECT_EQ(instance->process(block), CLAP_PROCESS_CONTINUE);
            EXPECT_EQ(left[31], 0.5f);
            plugin()->stop_processing(plugin()); // the host stops, and again forgets to start
        }
        // The counters add up across activations: 3 after the first and 6 after the second. There
        // is one implicit start for each of the three blocks in an activation.
        EXPECT_EQ(calls.startProcessing, 3 * activation);
        EXPECT_EQ(calls.process, 3 * activation);
        // Only one report is made per activation, giving 1 after the first activation and 2 after
        // the second, even though the start was skipped three times.
        EXPECT_EQ(misbehaving(message), activation);
        instance->deactivate();
    }
}

// A block the base cannot hand on still gets silence in every output it can reach, so that
// the host never plays back what its buffers held before.
TEST_F(PluginBase, RefusedBlocksWriteSilence) {
    start();
    claphost::InputEvents in;
    claphost::OutputEvents out;
    float data[2][16];
    // The second 32-bit channel pointer is null, so data[1] cannot be reached through the record,
    // while the 64-bit port exposes wide.
    float* channels[2] = {data[0], nullptr};
    double wide[16];
    double* wideChannels[1] = {wide};
    clap_audio_buffer outputs[2] = {};
    outputs[0].data32 = channels;
    outputs[0].channel_count = 2;
    outputs[1].data64 = wideChannels;
    outputs[1].channel_count = 1;
    clap_process block{};
    block.frames_count = 16;
    block.audio_outputs = outputs;
    block.audio_outputs_count = 2;
    block.out_events = out.clap();
    // Every buffer is refilled with 9 before the call. The call must fail, and it must still zero
    // the reachable 32-bit channel and the 64-bit channel.
    const auto refused = [&](const char* name) {
        std::fill_n(data[0], 16, 9.0f);
        std::fill_n(data[1], 16, 9.0f);
        std::fill_n(wide, 16, 9.0);
        EXPECT_EQ(instance->process(block), CLAP_PROCESS_ERROR) << name;
        EXPECT_EQ(data[0][15], 0.0f) << name;
        EXPECT_EQ(data[1][0], 9.0f) << name; // not reachable through the record
        EXPECT_EQ(wide[15], 0.0) << name;
    };
    refused("inactive");
    ASSERT_TRUE(instance->activate());
    // Once the plug-in is active, the block is refused only because in_events is missing.
    refused("no input events");
    EXPECT_EQ(calls.process, 0);
}

TEST_F(PluginBase, IncompleteProcessRecordsAreRefused) {
    start();
    ASSERT_TRUE(instance->activate());
    ASSERT_TRUE(instance->startProcessing());
    claphost::InputEvents in;
    claphost::OutputEvents out;
    // noEvents has no event queues. missingOutputs has both queues and claims one output port, but
    // its audio_outputs pointer is null.
    clap_process noEvents{};
    clap_process missingOutputs{};
    missingOutputs.in_events = in.clap();
    missingOutputs.out_events = out.clap();
    missingOutputs.audio_outputs_count = 1;
    for (const clap_process* block : {&noEvents, &missingOutputs})
        EXPECT_EQ(instance->process(*block), CLAP_PROCESS_ERROR);
    // A null process record is refused as well, and the dummy never processes anything in this
    // test.
    EXPECT_EQ(misbehaving("incomplete clap_process"), 1); // one kind, reported once
    EXPECT_EQ(plugin()->process(plugin(), nullptr), CLAP_PROCESS_ERROR);
    EXPECT_EQ(calls.process, 0);
}

// Only activated, never started: the base deactivates before destroying and makes no
// stop_processing call.
TEST_F(PluginBase, DestroyWhileActiveDeactivatesFirst) {
    start();
    ASSERT_TRUE(instance->activate());
    instance->destroy();
    EXPECT_EQ(misbehaving("host forgot to deactivate the plugin before destroying it"), 1);
    EXPECT_EQ(calls.deactivate, 1);
    EXPECT_EQ(calls.stopProcessing, 0);
    EXPECT_TRUE(calls.destroyed);
}

TEST_F(PluginBase, DestroyWhileProcessingStopsAndDeactivates) {
    start();
    ASSERT_TRUE(instance->activate());
    ASSERT_TRUE(instance->startProcessing());
    instance->destroy();
    EXPECT_EQ(misbehaving("host forgot to deactivate the plugin before destroying it"), 1);
    EXPECT_EQ(calls.stopProcessing, 1);
    EXPECT_EQ(calls.deactivate, 1);
}

// Deactivating while processing makes the base stop processing first and report the skipped step.
TEST_F(PluginBase, DeactivateWhileProcessingStopsProcessingFirst) {
    start();
    ASSERT_TRUE(instance->activate());
    ASSERT_TRUE(instance->startProcessing());
    instance->deactivate();
    EXPECT_EQ(calls.stopProcessing, 1);
    EXPECT_EQ(calls.deactivate, 1);
    EXPECT_EQ(misbehaving("host forgot to stop processing"), 1);
}

TEST_F(PluginBase, ReportsCallsFromTheWrongThread) {
    start();
    host.autoThreadRoles = false;
    host.setThreadRole(ThreadRole::Audio);
    ASSERT_TRUE(instance->activate());
    EXPECT_EQ(misbehaving("clap_plugin.activate() from a thread other than the main thread"), 1);

    // start_processing and process belong on the audio thread, so making them from the Main role
    // is reported too. The counters below show that the calls were carried out anyway.
    host.setThreadRole(ThreadRole::Main);
    EXPECT_TRUE(instance->startProcessing());
    EXPECT_EQ(instance->process(16), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(misbehaving("clap_plugin.start_processing() from a thread other than the audio"), 1);
    EXPECT_EQ(misbehaving("clap_plugin.process() from a thread other than the audio thread"), 1);
    // Reported, not refused.
    EXPECT_EQ(calls.activate, 1);
    EXPECT_EQ(calls.process, 1);

    host.clearLogs();
    host.setThreadRole(ThreadRole::Other);
    // params count is reported when it is made from the Other role.
    EXPECT_EQ(instance->paramsCount(), 2u);
    EXPECT_EQ(misbehaving("clap_plugin_params.count() from a thread other than the main"), 1);
}

// The expected thread for flush depends on activation: the main thread while inactive, the audio
// thread while active. The inactive flush still echoes its one event to out.
TEST_F(PluginBase, ParamsFlushThreadFollowsActivation) {
    start();
    host.autoThreadRoles = false;
    claphost::InputEvents in;
    in.paramValue(0, 1, 0.5);
    claphost::OutputEvents out;

    host.setThreadRole(ThreadRole::Audio);
    instance->paramsFlush(in, out); // inactive: belongs on the main thread
    EXPECT_EQ(misbehaving("clap_plugin_params.flush() from a thread other than the main"), 1);
    EXPECT_EQ(out.size(), 1u);

    host.setThreadRole(ThreadRole::Main);
    ASSERT_TRUE(instance->activate());
    host.clearLogs();
    instance->paramsFlush(in, out); // active: belongs on the audio thread
    EXPECT_EQ(misbehaving("clap_plugin_params.flush() from a thread other than the audio"), 1);
}

TEST_F(PluginBase, WithoutThreadCheckNothingIsReported) {
    // Without the thread-check extension the base cannot tell which thread is calling, so an
    // activate from the Audio role is not reported.
    host.offer.threadCheck = false;
    start();
    host.autoThreadRoles = false;
    host.setThreadRole(ThreadRole::Audio);
    ASSERT_TRUE(instance->activate());
    EXPECT_TRUE(host.logs().empty());
}

TEST_F(PluginBase, NullArgumentsAreRefusedWithAReport) {
    start();
    const auto* params = instance->params();
    const auto* ports = instance->audioPorts();
    const auto* state = instance->state();
    // Nine refused calls give eight reports, because a null buffer and a zero-sized buffer for
    // value_to_text count as one kind of fault.
    EXPECT_FALSE(params->value_to_text(plugin(), 0, 0.5, nullptr, 16));
    char text[4];
    EXPECT_FALSE(params->value_to_text(plugin(), 0, 0.5, text, 0));
    EXPECT_FALSE(params->text_to_value(plugin(), 0, nullptr, nullptr));
    EXPECT_FALSE(params->get_value(plugin(), 0, nullptr));
    EXPECT_FALSE(params->get_info(plugin(), 0, nullptr));
    params->flush(plugin(), nullptr, nullptr);
    EXPECT_FALSE(ports->get(plugin(), 0, true, nullptr));
    EXPECT_FALSE(state->save(plugin(), nullptr));
    EXPECT_FALSE(state->load(plugin(), nullptr));
    EXPECT_EQ(misbehaving(), 8); // the two calls without a buffer are one kind of fault
    EXPECT_EQ(misbehaving("value_to_text() was called without a buffer"), 1);
}

TEST_F(PluginBase, ExtensionsReachTheOperations) {
    start();
    // These are the dummy's fixed answers: two params, 0.75 for param 1, "dummy" as the state, a
    // latency of 32 and a tail of 100.
    EXPECT_EQ(instance->paramsCount(), 2u);
    EXPECT_EQ(instance->paramsValue(1), 0.75);
    EXPECT_EQ(instance->audioPortsCount(true), 1u);
    EXPECT_EQ(std::string(instance->notePortsInfo(0, true)->name), "notes");
    const auto state = instance->stateSave(1);
    ASSERT_TRUE(state);
    EXPECT_EQ(std::string(state->begin(), state->end()), "dummy");
    EXPECT_TRUE(instance->stateLoad(*state, 2));
    EXPECT_EQ(instance->extension<clap_plugin_latency>(CLAP_EXT_LATENCY)->get(plugin()), 32u);
    EXPECT_EQ(instance->extension<clap_plugin_tail>(CLAP_EXT_TAIL)->get(plugin()), 100u);
    plugin()->on_main_thread(plugin());
    EXPECT_EQ(calls.onMainThread, 1);
    EXPECT_TRUE(host.logs().empty());
}

// A timer and an fd registered through the proxy are recorded by the host, and firing them reaches
// the dummy. After they are unregistered, firing returns false and delivers nothing more.
TEST_F(PluginBase, TimersAndFdsReachThePlugin) {
    start();
    clap_id timer = CLAP_INVALID_ID;
    ASSERT_TRUE(dummy->proxy().canUseTimerSupport());
    ASSERT_TRUE(dummy->proxy().timerSupportRegister(16, &timer));
    EXPECT_EQ(host.timers().at(timer), 16u);
    EXPECT_TRUE(host.fireTimer(timer));
    ASSERT_TRUE(dummy->proxy().posixFdSupportRegister(5, CLAP_POSIX_FD_READ));
    ASSERT_TRUE(dummy->proxy().posixFdSupportModify(5, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR));
    EXPECT_TRUE(host.fireFd(5, CLAP_POSIX_FD_READ));
    EXPECT_EQ(calls.timers, std::vector<clap_id>{timer});
    ASSERT_EQ(calls.fds.size(), 1u);
    EXPECT_EQ(calls.fds[0].first, 5);
    EXPECT_EQ(host.fds().at(5), uint32_t(CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR));

    EXPECT_TRUE(dummy->proxy().timerSupportUnregister(timer));
    EXPECT_TRUE(dummy->proxy().posixFdSupportUnregister(5));
    EXPECT_FALSE(host.fireTimer(timer));
    EXPECT_FALSE(host.fireFd(5, CLAP_POSIX_FD_READ));
    EXPECT_EQ(calls.timers.size(), 1u);
}

// Maximal checking also looks at the order of the input events.
TEST(PluginBaseMaximal, ReportsUnsortedInputEvents) {
    Host host;
    using Strict = BasicDummyPlugin<clap::helpers::CheckingLevel::Maximal>;
    // Maximal is passed as the checking level of the dummy's template. A note at time 10 followed
    // by one at time 2 is reported as unsorted, but the block is still processed; after sortByTime
    // the same events draw no report.
    PluginInstance instance((new Strict(host.clapHost()))->clapPlugin(), host);
    ASSERT_TRUE(instance.init());
    ASSERT_TRUE(instance.activate());
    claphost::InputEvents in;
    in.noteOn(10, 60).noteOff(2, 60);
    EXPECT_EQ(instance.process(32, in), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING, "not sorted by time"), 1);
    host.clearLogs();
    in.sortByTime();
    instance.process(32, in);
    EXPECT_TRUE(host.logs().empty());
}

} // namespace
} // namespace trovane::test
