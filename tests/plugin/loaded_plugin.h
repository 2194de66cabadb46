#pragma once

#include "clap_host/host.h"

#include <gtest/gtest.h>

#include <memory>

namespace trovane::testing {

// The built library, loaded by a test host, and the one instance a test drives. load() fails
// the test (and leaves plugin null) when the library or the instance cannot be had; call it
// under ASSERT_NO_FATAL_FAILURE.
struct LoadedPlugin {
    void load() {
        ASSERT_TRUE(lib) << lib.error();
        plugin = lib.create(host, "com.kelmoray.trovane");
        ASSERT_NE(plugin, nullptr);
    }

    claphost::PluginLibrary lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    claphost::Host host;
    std::unique_ptr<claphost::PluginInstance> plugin;
};

// The same with the instance's GUI extension, which a build with the editor has: a test
// fixture's SetUp loads it.
struct LoadedEditor : ::testing::Test, LoadedPlugin {
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(load());
        gui = plugin->gui();
        ASSERT_NE(gui, nullptr);
        p = plugin->clap();
    }

    const clap_plugin_gui* gui = nullptr;
    const clap_plugin* p = nullptr;
};

} // namespace trovane::testing
