#pragma once

// Drives the built trovane.clap through the test host, sample-exactly, and records what comes
// out: striker, tachometer and gate channels and the notes sent, at their sample from the start.
// state() looks inside the instance at what no host can see (held notes, lock error...).

#include "plugin/trovane_plugin.h"
#include "tests/host/test_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace trovane::processing {

struct SentNote {
    int64_t sample = 0;
    bool on = false;
    int key = 0;
    double velocity = 0;
};

struct Recording {
    std::vector<float> left, right, tach, gate;
    std::vector<SentNote> notes;

    // Samples at which the gate opens (one per first-card spoke strike).
    std::vector<int64_t> gateEdges() const {
        std::vector<int64_t> edges;
        for (size_t i = 0; i < gate.size(); ++i) {
            if (gate[i] > 0.4f && (i == 0 || gate[i - 1] <= 0.4f)) edges.push_back(int64_t(i));
        }
        return edges;
    }
    std::vector<SentNote> noteOns() const {
        std::vector<SentNote> ons;
        for (const auto& n : notes)
            if (n.on) ons.push_back(n);
        return ons;
    }
    std::vector<int> onKeys() const {
        std::vector<int> keys;
        for (const auto& n : notes)
            if (n.on) keys.push_back(n.key);
        return keys;
    }
};

using EventAdder = std::function<void(testhost::InputEvents&, uint32_t time)>;

class Rig {
public:
    // Parameters set before activation, through the host's parameter flush.
    explicit Rig(std::map<ParamId, double> settings = {}, double sampleRate = 48000,
                 uint32_t blockSize = 64)
        : blockSize(blockSize) {
        library = testhost::PluginLibrary::load(TROVANE_CLAP_PATH);
        EXPECT_TRUE(library) << library.error();
        plugin = library.create(host, library.descriptor(0)->id);
        EXPECT_NE(plugin, nullptr);
        testhost::InputEvents in;
        for (const auto& [id, value] : settings) in.paramValue(0, id, value);
        testhost::OutputEvents out;
        plugin->paramsFlush(in, out);
        EXPECT_TRUE(plugin->activate(sampleRate, 1, 4096));
    }
    ~Rig() {
        plugin.reset();
        library.unload();
    }

    // Schedules an event at an absolute sample (from the start of the first run).
    void at(int64_t sample, EventAdder add) { pending.emplace(sample, std::move(add)); }
    void noteOn(int64_t sample, int key, double velocity = 1.0) {
        at(sample, [=](auto& in, uint32_t t) { in.noteOn(t, int16_t(key), velocity); });
    }
    void noteOff(int64_t sample, int key) {
        at(sample, [=](auto& in, uint32_t t) { in.noteOff(t, int16_t(key)); });
    }
    void midi(int64_t sample, uint8_t status, uint8_t d1, uint8_t d2) {
        at(sample, [=](auto& in, uint32_t t) { in.midi(t, status, d1, d2); });
    }
    void set(int64_t sample, ParamId id, double value) {
        at(sample, [=](auto& in, uint32_t t) { in.paramValue(t, id, value); });
    }

    // A transport for every following block; beats advance with the samples when tempo > 0.
    void transport(testhost::TransportSettings settings, bool advance = true) {
        transportSpec = settings;
        transportStart = position;
        advanceBeats = advance;
        hasTransport = true;
    }
    void noTransport() { hasTransport = false; }

    // Runs the given number of samples in blocks, appending to the recording. afterBlock is
    // called after each block with the position reached.
    Recording& run(int64_t samples, const std::function<void(int64_t)>& afterBlock = {}) {
        const int64_t end = position + samples;
        while (position < end) {
            const auto frames = uint32_t(std::min<int64_t>(blockSize, end - position));
            testhost::InputEvents in;
            while (!pending.empty() && pending.begin()->first < position + frames) {
                auto node = pending.extract(pending.begin());
                const int64_t when = std::max(node.key(), position);
                node.mapped()(in, uint32_t(when - position));
            }
            if (hasTransport) {
                testhost::TransportSettings settings = transportSpec;
                if (advanceBeats && settings.beats >= 0 && settings.tempo > 0) {
                    settings.beats +=
                        double(position - transportStart) / sampleRate() * settings.tempo / 60;
                }
                plugin->setTransport(testhost::makeTransport(settings));
            } else {
                plugin->setTransport(std::nullopt);
            }
            plugin->process(frames, in);
            collect(frames);
            position += frames;
            if (afterBlock) afterBlock(position);
        }
        return recording;
    }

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

    double sampleRate() const { return state().sampleRate; }
    TrovanePlugin& state() const {
        auto* base = static_cast<PluginBase*>(plugin->clap()->plugin_data);
        return *static_cast<TrovanePlugin*>(base);
    }

    testhost::TestHost host;
    testhost::PluginLibrary library;
    std::unique_ptr<testhost::PluginInstance> plugin;
    Recording recording;
    int64_t position = 0;
    uint32_t blockSize;

private:
    void collect(uint32_t frames) {
        auto& outs = plugin->outputs();
        const auto append = [&](std::vector<float>& into, uint32_t port, uint32_t ch) {
            const float* data = port < outs.portCount() && ch < outs.channelCount(port)
                                    ? outs.channel(port, ch)
                                    : nullptr;
            for (uint32_t j = 0; j < frames; ++j) into.push_back(data ? data[j] : 0.0f);
        };
        append(recording.left, 0, 0);
        append(recording.right, 0, 1);
        append(recording.tach, 1, 0);
        append(recording.gate, 1, 1);
        for (const auto& n : plugin->output().notes()) {
            recording.notes.push_back(
                {position + n.header.time, n.header.type == CLAP_EVENT_NOTE_ON, n.key, n.velocity});
        }
    }

    std::multimap<int64_t, EventAdder> pending;
    testhost::TransportSettings transportSpec;
    int64_t transportStart = 0;
    bool advanceBeats = true;
    bool hasTransport = false;
};

// A wheel that keeps its speed: no friction, drag, wobble or clutch.
inline std::map<ParamId, double> frictionless(std::map<ParamId, double> more = {}) {
    std::map<ParamId, double> s = {{kFriction, 0}, {kDrag, 0}, {kWobble, 0}};
    for (const auto& [id, v] : more) s[id] = v;
    return s;
}

} // namespace trovane::processing
