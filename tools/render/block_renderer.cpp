/*
 * Drives a plug-in offline, block by block. Events and side-chain levels wait in multimaps keyed
 * by absolute sample. run() cuts the span into blocks of at most blockSize and drains every event
 * due before a block's end into that block's input events. It then fills the side-chain input,
 * sets the transport, processes the block and appends the outputs through collect() before it
 * advances position. The Recording keeps growing across calls to run(), and its helpers read the
 * gate channel and the notes afterwards.
 */
#include "render/block_renderer.h"

#include <algorithm>

namespace trovane::render {

std::vector<int64_t> Recording::gateEdges() const {
    std::vector<int64_t> edges;
    for (size_t i = 0; i < gate.size(); ++i) {
        // A rising edge is the gate above 0.4 where the sample before was not; sample 0 counts
        // when it starts above. A gate of {0, 0.5, 0.6, 0.2, 0.9} gives edges 1 and 4.
        if (gate[i] > 0.4f && (i == 0 || gate[i - 1] <= 0.4f)) edges.push_back(int64_t(i));
    }
    return edges;
}

std::vector<RenderedNote> Recording::noteOns() const {
    std::vector<RenderedNote> ons;
    for (const auto& n : notes)
        if (n.on) ons.push_back(n);
    return ons;
}

std::vector<int> Recording::onKeys() const {
    std::vector<int> keys;
    for (const auto& n : notes)
        if (n.on) keys.push_back(n.key);
    return keys;
}

BlockRenderer::BlockRenderer(claphost::PluginInstance& plugin, double sample_rate,
                             uint32_t block_size)
    : blockSize(block_size), plugin_(plugin), sample_rate_(sample_rate) {}

void BlockRenderer::at(int64_t sample, EventAdder add) {
    // Events at the same sample keep the order they were scheduled in, because a multimap inserts
    // an equal key after the ones already there.
    pending_.emplace(sample, std::move(add));
}

void BlockRenderer::noteOn(int64_t sample, int key, double velocity) {
    // Captures by value, so the key and velocity are fixed now and applied only when the block's
    // events are built.
    at(sample, [=](auto& in, uint32_t t) { in.noteOn(t, int16_t(key), velocity); });
}

void BlockRenderer::noteOff(int64_t sample, int key) {
    at(sample, [=](auto& in, uint32_t t) { in.noteOff(t, int16_t(key)); });
}

void BlockRenderer::midi(int64_t sample, uint8_t status, uint8_t d1, uint8_t d2) {
    at(sample, [=](auto& in, uint32_t t) { in.midi(t, status, d1, d2); });
}

void BlockRenderer::set(int64_t sample, clap_id id, double value) {
    at(sample, [=](auto& in, uint32_t t) { in.paramValue(t, id, value); });
}

void BlockRenderer::sideChain(int64_t sample, uint32_t channel, float volts) {
    // Levels at one sample apply in the order scheduled, so the last one scheduled for a sample is
    // the one held.
    levels_.emplace(sample, Level{channel, volts});
    drives_side_chain_ = true;
}

void BlockRenderer::transport(claphost::TransportSettings settings, bool advance) {
    transport_ = settings;
    // Beats count from the position at this call, so a transport set mid-render starts from its
    // own beats value there.
    transport_start_ = position;
    advance_beats_ = advance;
    has_transport_ = true;
}

Recording& BlockRenderer::run(int64_t samples, const std::function<void(int64_t)>& after_block) {
    const int64_t end = position + samples;
    while (position < end) {
        // The last block is shorter when samples is not a multiple of blockSize: 1000 samples at
        // 256 give 256, 256, 256 and 232.
        const auto frames = uint32_t(std::min<int64_t>(blockSize, end - position));
        claphost::InputEvents in;
        // Takes every event due before this block's end, in sample order. One already in the past
        // goes in at offset 0; at position 512, an event at 600 gets offset 88.
        while (!pending_.empty() && pending_.begin()->first < position + frames) {
            auto node = pending_.extract(pending_.begin());
            const int64_t when = std::max(node.key(), position);
            node.mapped()(in, uint32_t(when - position));
        }
        if (drives_side_chain_) writeSideChain(frames);
        if (has_transport_) {
            claphost::TransportSettings settings = transport_;
            // Beats are given for the block's first sample. At 48000 Hz and 120 BPM, 24000 samples
            // after the transport was set add one beat. A negative beats value or a zero tempo
            // leaves beats fixed.
            if (advance_beats_ && settings.beats >= 0 && settings.tempo > 0) {
                settings.beats +=
                    double(position - transport_start_) / sample_rate_ * settings.tempo / 60;
            }
            plugin_.setTransport(claphost::makeTransport(settings));
        } else {
            plugin_.setTransport(std::nullopt);
        }
        plugin_.process(frames, in);
        // Collected before position advances, because collect() stamps notes with position plus
        // their time in the block.
        collect(frames);
        position += frames;
        if (after_block) after_block(position);
    }
    return recording;
}

void BlockRenderer::writeSideChain(uint32_t frames) {
    auto& inputs = plugin_.inputs();
    // Without a first input port of two channels, the levels are still consumed but nothing is
    // written.
    const bool present = inputs.portCount() >= 1 && inputs.channelCount(0) >= 2;
    float* channels[2] = {present ? inputs.channel(0, 0) : nullptr,
                          present ? inputs.channel(0, 1) : nullptr};
    for (uint32_t j = 0; j < frames; ++j) {
        // Levels take effect at their exact sample within the block and stay in side_chain_ into
        // later blocks. One for a channel above 1 is dropped but still consumed.
        while (!levels_.empty() && levels_.begin()->first <= position + j) {
            const Level level = levels_.begin()->second;
            if (level.channel < 2) side_chain_[level.channel] = level.volts;
            levels_.erase(levels_.begin());
        }
        for (uint32_t c = 0; c < 2; ++c)
            if (channels[c] != nullptr) channels[c][j] = side_chain_[c];
    }
}

void BlockRenderer::collect(uint32_t frames) {
    auto& outs = plugin_.outputs();
    const auto append = [&](std::vector<float>& into, uint32_t port, uint32_t ch) {
        const float* data = port < outs.portCount() && ch < outs.channelCount(port)
                                ? outs.channel(port, ch)
                                : nullptr;
        // A missing port or channel gives zeros, so all four channels grow by frames each block
        // and stay the same length.
        for (uint32_t j = 0; j < frames; ++j) into.push_back(data ? data[j] : 0.0f);
    };
    append(recording.left, 0, 0);
    append(recording.right, 0, 1);
    append(recording.tach, 1, 0);
    append(recording.gate, 1, 1);
    for (const clap_event_note& note : plugin_.output().notes()) {
        // Only note-on and note-off events are kept; any other event from the note output is
        // skipped.
        if (note.header.type != CLAP_EVENT_NOTE_ON && note.header.type != CLAP_EVENT_NOTE_OFF)
            continue;
        recording.notes.push_back({position + note.header.time,
                                   note.header.type == CLAP_EVENT_NOTE_ON, note.key,
                                   note.velocity});
    }
}

} // namespace trovane::render
