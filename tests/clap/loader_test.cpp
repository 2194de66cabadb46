// The test host opens a plug-in library by path and reaches it through clap_entry only.
#include <gtest/gtest.h>

#include <string>

#include "clap_host/host.h"
#include "dummy_plugin.h"

namespace trovane::test {
namespace {

using namespace claphost;

// Layout that the test expects at the address returned for the counters factory id; it must match
// the dummy library's own record field for field.
struct Counters {
    int init;
    int deinit;
    char path[1024];
};

TEST(Loader, OpensTheLibraryThroughClapEntry) {
    auto lib = PluginLibrary::load(TROVANE_DUMMY_CLAP_PATH);
    ASSERT_TRUE(lib) << lib.error();
    const auto* counters =
        static_cast<const Counters*>(lib.getFactory("org.trovane.test.counters"));
    ASSERT_NE(counters, nullptr);
    // init has run exactly once since load, deinit not yet, and the entry received the same path
    // that was passed to load.
    EXPECT_EQ(counters->init, 1);
    EXPECT_EQ(counters->deinit, 0);
    EXPECT_STREQ(counters->path, TROVANE_DUMMY_CLAP_PATH);

    EXPECT_EQ(lib.pluginCount(), 1u);
    ASSERT_NE(lib.descriptor(0), nullptr);
    EXPECT_STREQ(lib.descriptor(0)->id, kDummyId);
    // An index past pluginCount gives null, and so does a factory id the library does not know.
    EXPECT_EQ(lib.descriptor(1), nullptr);
    EXPECT_EQ(lib.getFactory("clap.unknown-factory"), nullptr);
}

TEST(Loader, CreatesAndDrivesAPlugin) {
    auto lib = PluginLibrary::load(TROVANE_DUMMY_CLAP_PATH);
    ASSERT_TRUE(lib) << lib.error();
    Host host;
    // An id that the library does not describe yields no instance; only kDummyId creates one.
    EXPECT_EQ(lib.create(host, "org.trovane.test.other"), nullptr);
    auto plugin = lib.create(host, kDummyId);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->activate(48000, 1, 128));
    EXPECT_EQ(plugin->outputs().portCount(), 1u);
    EXPECT_EQ(plugin->outputs().channelCount(0), 2u);

    InputEvents in;
    // One note, one parameter value and one MIDI event are sent. The dummy echoes all three into
    // the output events, writes 0.5 into the last frame of the left channel only, and steadyTime
    // advances by the 16 frames.
    in.noteOn(0, 60, 0.5).paramValue(3, 1, 0.25).midi(7, 0xB0, 64, 127);
    EXPECT_EQ(plugin->process(16, in), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(plugin->output().size(), 3u);
    EXPECT_EQ(plugin->output().notes().at(0).key, 60);
    EXPECT_EQ(plugin->output().paramValues().at(0).value, 0.25);
    EXPECT_EQ(plugin->output().midis().at(0).data[1], 64);
    EXPECT_EQ(plugin->outputs().channel(0, 0)[15], 0.5f);
    EXPECT_EQ(plugin->outputs().channel(0, 1)[15], 0.0f);
    EXPECT_EQ(plugin->steadyTime(), 16);

    plugin->stopProcessing();
    plugin->deactivate();
    // Resetting the pointer destroys the instance after a clean stop and deactivate, so the host's
    // log must still be empty.
    plugin.reset();
    EXPECT_TRUE(host.logs().empty());
}

TEST(Loader, ForgottenCallsAreRecoveredAcrossTheLibraryBoundary) {
    auto lib = PluginLibrary::load(TROVANE_DUMMY_CLAP_PATH);
    ASSERT_TRUE(lib);
    Host host;
    auto plugin = lib.create(host, kDummyId);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->gui()->create(plugin->clap(), CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(plugin->activate());
    // Destroying an instance that is still active and has its GUI open makes the base inside the
    // loaded library report both omissions to this host.
    plugin.reset();
    EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING, "host forgot to destroy the gui"), 1);
    EXPECT_EQ(host.logged(CLAP_LOG_HOST_MISBEHAVING,
                          "host forgot to deactivate the plugin before destroying it"),
              1);
}

TEST(Loader, RefusesWhatIsNotAPluginLibrary) {
    // The error text tells a path that cannot be opened apart from a library without clap_entry.
    const auto missing = PluginLibrary::load("/nonexistent/nothing.clap");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos);

    const auto noEntry = PluginLibrary::load(TROVANE_NO_ENTRY_PATH);
    EXPECT_FALSE(noEntry);
    EXPECT_NE(noEntry.error().find("exports no clap_entry"), std::string::npos);
}

TEST(Loader, MovedLibraryStaysOpenOnce) {
    auto lib = PluginLibrary::load(TROVANE_DUMMY_CLAP_PATH);
    ASSERT_TRUE(lib);
    // After the move only the target holds the library, so it is opened once. unload leaves it
    // false, with no plug-ins.
    PluginLibrary moved = std::move(lib);
    EXPECT_FALSE(lib);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.pluginCount(), 1u);
    moved.unload();
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.pluginCount(), 0u);
}

} // namespace
} // namespace trovane::test
