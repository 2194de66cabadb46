#pragma once

// The built VST3 bundle loaded by our strict test host, one instance of its one class, and
// the same plug-in through the CLAP library for comparisons.

#include "clap_host/host.h"
#include "vst3_host/instance.h"
#include "vst3_host/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trovane::vst3test {

using namespace Steinberg;
using vst3host::Instance;
using vst3host::Module;
using vst3host::Ptr;

inline constexpr const char* kPluginId = "com.kelmoray.trovane";
inline constexpr int32 kPluginParams = 62;
inline constexpr int32 kMidiParams = 16 * 131;

class Vst3Test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        module = Module::load(TROVANE_VST3_BUNDLE, &error);
        ASSERT_TRUE(module) << error;
        instance = Instance::create(*module, 0, &error);
        ASSERT_TRUE(instance) << error;
    }
    void TearDown() override {
        instance.reset();
        module.reset();
    }

    std::unique_ptr<Module> module;
    std::unique_ptr<Instance> instance;
};

inline std::string text(const char16* s, std::size_t capacity = 128) {
    std::string out;
    for (std::size_t i = 0; i < capacity && s[i] != 0; ++i) out += static_cast<char>(s[i]);
    return out;
}

} // namespace trovane::vst3test
