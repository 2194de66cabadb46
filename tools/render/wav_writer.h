#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trovane::render {

enum class SampleFormat { Float32, Pcm16, Pcm24 };

// Writes interleaved frames of `channels` channels to a WAV file through libsndfile.
// False with a message in error when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, SampleFormat format, std::string& error);

} // namespace trovane::render
