/*
 * Owns the sample memory for the ports of one direction and presents it in the layout clap_process
 * reads. _storage holds one vector per channel, all ports back to back. _pointers holds each
 * port's array of channel pointers into that storage, and _ports holds the clap_audio_buffer
 * records that point at those arrays. The fault setters edit only _pointers and _ports, never
 * _storage, so restore() can rebuild everything from storage and the true counts.
 */
#include "clap_host/audio_buffers.h"

#include <algorithm>

namespace trovane::claphost {

AudioBuffers::AudioBuffers(std::vector<uint32_t> channelsPerPort, uint32_t maxFrames)
    : _maxFrames(maxFrames), _channels(std::move(channelsPerPort)) {
    // Ports {2, 1} give storage entries 0 and 1 to port 0 and entry 2 to port 1; restore() walks
    // them with the same running index.
    for (uint32_t count : _channels)
        for (uint32_t c = 0; c < count; ++c) _storage.emplace_back(maxFrames, 0.0f);
    _pointers.resize(_channels.size());
    _ports.resize(_channels.size());
    restore();
}

void AudioBuffers::restore() {
    size_t next = 0;
    for (size_t p = 0; p < _channels.size(); ++p) {
        _pointers[p].clear();
        for (uint32_t c = 0; c < _channels[p]; ++c) _pointers[p].push_back(_storage[next++].data());
        // Resetting the whole record also clears constant_mask and latency, not just the removed
        // list and the claimed count.
        _ports[p] = clap_audio_buffer{};
        // A port with zero channels gets a null list rather than the data pointer of an empty
        // vector.
        _ports[p].data32 = _pointers[p].empty() ? nullptr : _pointers[p].data();
        _ports[p].channel_count = _channels[p];
    }
}

float* AudioBuffers::channel(uint32_t port, uint32_t channel) {
    // Bounds are checked against the real pointer list, not the claimed channel_count, so a count
    // lowered by setChannelCount does not hide channels.
    if (port >= _ports.size() || !_ports[port].data32 || channel >= _pointers[port].size())
        return nullptr;
    return _ports[port].data32[channel];
}

const float* AudioBuffers::channel(uint32_t port, uint32_t channel) const {
    return const_cast<AudioBuffers*>(this)->channel(port, channel);
}

void AudioBuffers::fill(uint32_t port, uint32_t channel, float value) {
    if (float* data = this->channel(port, channel)) std::fill(data, data + _maxFrames, value);
}

void AudioBuffers::zero() {
    // Goes through storage directly, so channels whose pointers were removed are zeroed too.
    for (auto& channel : _storage) std::fill(channel.begin(), channel.end(), 0.0f);
}

void AudioBuffers::removeChannelList(uint32_t port) {
    if (port < _ports.size()) _ports[port].data32 = nullptr;
}

void AudioBuffers::removeChannel(uint32_t port, uint32_t channel) {
    if (port < _ports.size() && channel < _pointers[port].size())
        _pointers[port][channel] = nullptr;
}

void AudioBuffers::setChannelCount(uint32_t port, uint32_t count) {
    // Clamped to the true count: with 2 real channels, a request of 5 sets 2.
    if (port < _ports.size()) _ports[port].channel_count = std::min(count, _channels[port]);
}

uint64_t AudioBuffers::constantMask(uint32_t port) const {
    return port < _ports.size() ? _ports[port].constant_mask : 0;
}

void AudioBuffers::setConstantMask(uint32_t port, uint64_t mask) {
    if (port < _ports.size()) _ports[port].constant_mask = mask;
}

} // namespace trovane::claphost
