/*
 * Writes interleaved float samples to a WAV file through libsndfile, with the sample encoding
 * picked by SampleFormat and every failure reported as false plus a message naming the path.
 */
#include "render/wav_writer.h"

#include <sndfile.h>

namespace trovane::render {

bool writeWav(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, SampleFormat format, std::string& error) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    switch (format) {
    case SampleFormat::Pcm16:
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        break;
    case SampleFormat::Pcm24:
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
        break;
    case SampleFormat::Float32:
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        break;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Integer formats clip at full scale instead of wrapping around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Integer division drops a trailing partial frame: 7 floats in 2 channels give 3 frames, and
    // the seventh sample is not written.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size() / channels);
    const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    const bool ok = written == frames;
    if (!ok) error = "cannot write " + path + ": " + sf_strerror(file);
    // A failed close is reported only when the write succeeded, so an earlier write error keeps
    // its own message.
    if (sf_close(file) != 0 && ok) {
        error = "cannot finish " + path;
        return false;
    }
    return ok;
}

} // namespace trovane::render
