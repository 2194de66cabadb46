#pragma once

#include "render/block_renderer.h"
#include "render/score.h"
#include "render/wav_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trovane::render {

// The highest rate any WAV file can state (one channel of 16 bits). From the plug-in's lowest
// rate up to this one, every rate renders; the program takes no more than the files it writes
// can state.
inline constexpr double kMaxRenderRate = double(highestWavRate(1, SampleFormat::Pcm16));

struct RenderOptions {
    std::string pluginPath;
    double sampleRate = 48000;
    uint32_t blockSize = 256;
    std::optional<std::vector<uint8_t>> state;          // saved state loaded before anything
    std::vector<std::pair<std::string, double>> values; // parameters set by name, after it
    // Transport: none unless a tempo is given.
    double tempo = 0;
    uint16_t meterNum = 4;
    uint16_t meterDenom = 4;
    bool playing = false;
};

struct Rendered {
    uint64_t frames = 0;
    std::vector<float> striker; // interleaved left, right
    std::vector<float> cv;      // interleaved tachometer, gate
    std::vector<RenderedNote> notes;
    std::vector<uint8_t> state; // the plug-in's saved state after the render
    uint64_t spokeHits = 0;     // samples in which a spoke struck card A
};

// Loads the plug-in library, applies the options, plays the score block by block and collects
// the outputs. False with a message in error (naming the score line where one is at fault).
bool renderScore(const Score& score, const RenderOptions& options, Rendered& out,
                 std::string& error);

} // namespace trovane::render
