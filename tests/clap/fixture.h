#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "clap_host/host.h"
#include "dummy_plugin.h"

namespace trovane::test {

using claphost::Host;
using claphost::PluginInstance;
using claphost::ThreadRole;

// A dummy plug-in created in-process on a Host; the host's offers can be changed before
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

    Host host;
    DummyPlugin::Calls calls;
    DummyPlugin* dummy = nullptr; // owned by the plug-in record (deleted by destroy)
    std::unique_ptr<PluginInstance> instance;
};

} // namespace trovane::test
