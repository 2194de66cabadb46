#pragma once

#include "clap_host/event_lists.h"
#include "clap_host/plugin_instance.h"
#include "clap_host/transport.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace trovane::render {

// A note the plug-in sent on its note output, at its sample from the start.
struct RenderedNote {
    int64_t sample = 0;
    bool on = false;
    int key = 0;
    double velocity = 0;
};

// What came out, channel by channel, from the start: the striker's left and right, the
// tachometer and the spoke gate (zero where the plug-in has no such channel), and the notes.
struct Recording {
    std::vector<float> left, right, tach, gate;
    std::vector<RenderedNote> notes;

    // Samples at which the gate opens (one per first-card spoke strike).
    std::vector<int64_t> gateEdges() const;
    std::vector<RenderedNote> noteOns() const;
    std::vector<int> onKeys() const;
};

// Puts one scheduled event into a block's input events at its offset in the block.
using EventAdder = std::function<void(claphost::InputEvents&, uint32_t time)>;

// Drives an activated plug-in block by block, sample-exactly: scheduled events go in at their
// sample (counted from the first block run), a transport advances with the samples, and the
// outputs are appended to the recording.
class BlockRenderer {
public:
    BlockRenderer(claphost::PluginInstance& plugin, double sample_rate, uint32_t block_size);

    // Schedules an event at an absolute sample; one in the past goes into the next block.
    void at(int64_t sample, EventAdder add);
    void noteOn(int64_t sample, int key, double velocity = 1.0);
    void noteOff(int64_t sample, int key);
    void midi(int64_t sample, uint8_t status, uint8_t d1, uint8_t d2);
    void set(int64_t sample, clap_id id, double value);

    // A side-chain level (volts; channel 0 drive, 1 brake of the first input port) from this
    // sample on. Once one is scheduled, every block writes both channels sample by sample.
    void sideChain(int64_t sample, uint32_t channel, float volts);

    // A transport for every following block; beats advance with the samples when tempo > 0.
    void transport(claphost::TransportSettings settings, bool advance = true);
    void noTransport() { has_transport_ = false; }

    // Runs the given number of samples in blocks of at most blockSize, appending to the
    // recording. afterBlock is called after each block with the position reached.
    Recording& run(int64_t samples, const std::function<void(int64_t)>& after_block = {});

    double sampleRate() const { return sample_rate_; }

    Recording recording;
    int64_t position = 0;
    uint32_t blockSize;

private:
    struct Level {
        uint32_t channel;
        float volts;
    };

    void writeSideChain(uint32_t frames);
    void collect(uint32_t frames);

    claphost::PluginInstance& plugin_;
    double sample_rate_;
    std::multimap<int64_t, EventAdder> pending_;
    std::multimap<int64_t, Level> levels_;
    bool drives_side_chain_ = false;
    float side_chain_[2] = {0.0f, 0.0f};
    claphost::TransportSettings transport_;
    int64_t transport_start_ = 0;
    bool advance_beats_ = true;
    bool has_transport_ = false;
};

} // namespace trovane::render
