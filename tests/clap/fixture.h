#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "dummy_plugin.h"
#include "tests/host/test_host.h"

namespace trovane::test {

using testhost::PluginInstance;
using testhost::TestHost;
using testhost::ThreadRole;

// A dummy plug-in created in-process on a TestHost; the host's offers can be changed before
// start().
class DummyFixture : public ::testing::Test {
protected:
    void start(DummyImplements implements = {}, bool init = true) {
        dummy = new DummyPlugin(host.clapHost(), implements, &calls);
        instance = std::make_unique<PluginInstance>(dummy->clapPlugin(), host);
        if (init) {
            ASSERT_TRUE(instance->init());
        }
    }
    const clap_plugin* plugin() const { return instance->clap(); }
    int misbehaving(const std::string& part = "") const {
        return host.logged(CLAP_LOG_HOST_MISBEHAVING, part);
    }

    TestHost host;
    DummyPlugin::Calls calls;
    DummyPlugin* dummy = nullptr; // owned by the plug-in record (deleted by destroy)
    std::unique_ptr<PluginInstance> instance;
};

} // namespace trovane::test
