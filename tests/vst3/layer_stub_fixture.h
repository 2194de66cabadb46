#pragma once

// The stub's bundle loaded by our strict VST3 host, one instance of its class, and the record
// of what the stub received.

#include "layer_stub.h"
#include "vst3_host/instance.h"
#include "vst3_host/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace trovane::layerstub {

using namespace Steinberg;
using vst3host::Instance;
using vst3host::Module;

class LayerStubTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module = Module::load(TROVANE_LAYER_STUB_BUNDLE, &error);
        ASSERT_TRUE(module) << error;
        instance = Instance::create(*module, 0, &error);
        ASSERT_TRUE(instance) << error;
        const auto* entry = static_cast<const clap_plugin_entry*>(module->symbol("clap_entry"));
        ASSERT_NE(entry, nullptr);
        received =
            static_cast<Received*>(const_cast<void*>(entry->get_factory(kReceivedFactoryId)));
        ASSERT_NE(received, nullptr);
    }
    void TearDown() override {
        instance.reset();
        module.reset();
    }

    std::unique_ptr<Module> module;
    std::unique_ptr<Instance> instance;
    Received* received = nullptr;
};

} // namespace trovane::layerstub
