#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace trovane::render {

enum class SampleFormat { Float32, Pcm16, Pcm24 };

// The bytes one frame of `channels` channels takes in a file: the header's block align.
constexpr int64_t frameBytes(int channels, SampleFormat format) {
    return int64_t{channels} * (format == SampleFormat::Pcm16   ? 2
                                : format == SampleFormat::Pcm24 ? 3
                                                                : 4);
}

// The highest rate a WAV file of this shape can state. Its header gives the rate and the bytes
// a second (rate times the block align) in 32 bits each; libsndfile takes the rate as an int
// and writes the bytes a second wrapped to 32 bits when they do not fit.
constexpr int64_t highestWavRate(int channels, SampleFormat format) {
    return std::min<int64_t>(INT32_MAX, UINT32_MAX / frameBytes(channels, format));
}

// Writes interleaved frames of `channels` channels to a WAV file through libsndfile; the rate
// is at most highestWavRate(channels, format). False with a message in error when the file
// cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, SampleFormat format, std::string& error);

} // namespace trovane::render
