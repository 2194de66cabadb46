#pragma once

// Drives the plug-in object through its CLAP function table as a host would, sample-exactly,
// and records what comes out: striker, tachometer and gate channels and the notes sent, at
// their sample from the start. The object is made in this process, so state() can look at
// what no host can see (held notes, lock error...).

#include "clap_host/host.h"
#include "plugin/trovane_plugin.h"
#include "render/block_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace trovane::processing {

using render::EventAdder;
using render::Recording;
using render::RenderedNote;

// The plug-in object with its parameters set before activation, through the host's parameter
// flush.
struct ActivePlugin {
    ActivePlugin(const std::map<ParamId, double>& settings, double sampleRate) {
        object = new TrovanePlugin(host.clapHost()); // destroyed through its CLAP destroy
        plugin = std::make_unique<claphost::PluginInstance>(object->clapPlugin(), host);
        EXPECT_TRUE(plugin->init());
        claphost::InputEvents in;
        for (const auto& [id, value] : settings) in.paramValue(0, id, value);
        claphost::OutputEvents out;
        plugin->paramsFlush(in, out);
        EXPECT_TRUE(plugin->activate(sampleRate, 1, 4096));
    }

    TrovanePlugin& state() const { return *object; }

    claphost::Host host;
    std::unique_ptr<claphost::PluginInstance> plugin;
    TrovanePlugin* object = nullptr;
};

class Rig : public ActivePlugin, public render::BlockRenderer {
public:
    explicit Rig(const std::map<ParamId, double>& settings = {}, double sampleRate = 48000,
                 uint32_t blockSize = 64)
        : ActivePlugin(settings, sampleRate), BlockRenderer(*plugin, sampleRate, blockSize) {}

    // Runs blocks of 64 until the gate has opened `hits` times in all; onHit runs after each
    // block that held a hit.
    void runUntilHits(size_t hits, const std::function<void()>& onHit = {}) {
        while (hitCount < hits) {
            const size_t from = recording.gate.size();
            run(64);
            const auto& gate = recording.gate;
            bool hit = false;
            for (size_t i = std::max<size_t>(from, 1); i < gate.size(); ++i) {
                if (gate[i] > 0.4f && gate[i - 1] <= 0.4f) {
                    ++hitCount;
                    hit = true;
                }
            }
            if (hit && onHit) onHit();
        }
    }
    size_t hitCount = 0;
};

// A wheel that keeps its speed: no friction, drag, wobble or clutch.
inline std::map<ParamId, double> frictionless(std::map<ParamId, double> more = {}) {
    std::map<ParamId, double> s = {{kFriction, 0}, {kDrag, 0}, {kWobble, 0}};
    for (const auto& [id, v] : more) s[id] = v;
    return s;
}

} // namespace trovane::processing
