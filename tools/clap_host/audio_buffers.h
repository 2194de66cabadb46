#pragma once

#include <cstdint>
#include <vector>

#include <clap/clap.h>

namespace trovane::claphost {

// The audio buffers of one direction (all input ports or all output ports), 32-bit, with room
// for maxFrames per channel. Channels start zeroed. Faults a host might hand a plug-in can be
// set up: a port without its channel-pointer list, or single null channel pointers.
class AudioBuffers {
public:
    AudioBuffers() = default;
    AudioBuffers(std::vector<uint32_t> channelsPerPort, uint32_t maxFrames);
    AudioBuffers(const AudioBuffers&) = delete;
    AudioBuffers& operator=(const AudioBuffers&) = delete;
    AudioBuffers(AudioBuffers&&) = default;
    AudioBuffers& operator=(AudioBuffers&&) = default;

    uint32_t portCount() const { return static_cast<uint32_t>(_ports.size()); }
    uint32_t channelCount(uint32_t port) const { return _ports[port].channel_count; }
    uint32_t maxFrames() const { return _maxFrames; }

    // Null when the port's list or that channel pointer was removed.
    float* channel(uint32_t port, uint32_t channel);
    const float* channel(uint32_t port, uint32_t channel) const;

    void fill(uint32_t port, uint32_t channel, float value);
    void zero(); // every existing channel, all frames

    void removeChannelList(uint32_t port);               // data32 = null
    void removeChannel(uint32_t port, uint32_t channel); // data32[channel] = null
    void setChannelCount(uint32_t port, uint32_t count); // claims count, storage unchanged
    void restore();                                      // undoes the three above

    // A port's constant_mask (bit c: channel c holds one value all block): the host's to set
    // on inputs, the plug-in's on outputs. 0 when there is no such port.
    uint64_t constantMask(uint32_t port) const;
    void setConstantMask(uint32_t port, uint64_t mask);

    // For clap_process: null when there are no ports.
    clap_audio_buffer* clap() { return _ports.empty() ? nullptr : _ports.data(); }

private:
    uint32_t _maxFrames = 0;
    std::vector<std::vector<float>> _storage;   // one per channel, all ports in order
    std::vector<std::vector<float*>> _pointers; // per port
    std::vector<uint32_t> _channels;            // true channel counts
    std::vector<clap_audio_buffer> _ports;
};

} // namespace trovane::claphost
