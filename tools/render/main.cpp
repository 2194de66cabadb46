// trovane-render: plays a text score through the built plug-in, offline, and writes WAV files.

#include "params/host_limits.h"
#include "render/render.h"
#include "render/score.h"
#include "render/wav_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace trovane::render;

// Printed to stdout by --help, and to stderr with exit code 2 when --plugin, --score or --out is
// missing.
constexpr const char* kUsage =
    R"(usage: trovane-render --plugin PATH --score FILE --out WAV [options]

Plays a text score through a built trovane.clap offline and writes the striker's stereo
output to a WAV file.

  --plugin PATH      the plug-in library (build/<preset>/trovane.clap)
  --score FILE       the score to play (see below)
  --out WAV          the striker output, stereo
  --cv-out WAV       also write the CV output: tachometer voltage (left), spoke gate (right)
  --rate HZ          sample rate, default 48000; at most what the WAV files can state (their
                     bytes a second fit in 32 bits)
  --block N          block size in samples, default 256
  --state FILE       load this saved state before anything else
  --save-state FILE  write the plug-in's saved state after the render
  --set NAME=VALUE   set a parameter by name before the start (repeatable), e.g.
                     --set "Spoke Var=0.6"; names ignore case and blanks
  --tempo BPM        give the plug-in a host transport with this tempo
  --meter N/D        time signature of that transport, default 4/4
  --playing          the transport plays (needed by the host phase lock)
  --format F         WAV samples: float (default), pcm16 or pcm24
  --quiet            print nothing but errors
  --help             this text

Score lines are "<time in seconds> <command> <arguments>"; '#' starts a comment:
  0.00 on 60 0.8         note-on: key 0..127 or a name like C4 / F#3, velocity 0..1
  0.30 off 60            note-off
  1.00 pedal 1           sustain pedal 0..1
  1.50 set Pitch = 1200  parameter change by name
  2.00 midi 90 24 7f     three raw MIDI bytes, hex
  2.50 drive 3           side-chain drive voltage from here on
  2.50 brakecv 0.5       side-chain brake voltage from here on
  8.00 end               the end of the render (required, the last line)
)";

bool readFile(const std::string& path, std::string& text) {
    // Reads the whole file byte for byte. It returns false only when the file cannot be opened or
    // a read fails, so an empty file gives true and empty text.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool prepareFolder(const std::string& path, std::string& error) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has no parent folder, so nothing is made; folders that already exist are
    // not an error.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return !ec;
}

// Exit code 1 for every error once arguments are being read; a missing required flag gives 2
// instead.
int fail(const std::string& message) {
    std::fprintf(stderr, "trovane-render: %s\n", message.c_str());
    return 1;
}

const char* formatName(SampleFormat format) {
    switch (format) {
    case SampleFormat::Pcm16:
        return "16-bit";
    case SampleFormat::Pcm24:
        return "24-bit";
    case SampleFormat::Float32:
        break;
    }
    // Float32 breaks out to here, as would any value outside the enum.
    return "float";
}

// False with a message naming the limit when the stereo file written for `flag` cannot state
// the rate.
bool rateFits(double rate, const std::string& rateText, const char* flag, SampleFormat format,
              std::string& error) {
    // Compares the rate with the limit for a two-channel file of this format. The message echoes
    // the rate as the user typed it.
    const int64_t highest = highestWavRate(2, format);
    if (rate <= static_cast<double>(highest)) return true;
    error = "--rate " + rateText + " is above " + std::to_string(highest) +
            " Hz, the highest a stereo " + formatName(format) + " WAV file (" + flag +
            ") can state: its bytes a second, " + std::to_string(frameBytes(2, format)) +
            " a frame, must fit in 32 bits";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string scorePath, outPath, cvPath, saveStatePath, rateText = "48000";
    SampleFormat format = SampleFormat::Float32;
    bool quiet = false;

    std::vector<std::string> args(argv + 1, argv + argc);
    // Flags without a value are matched first. Any other word then takes the next argument before
    // it is matched. An unknown word followed by another argument therefore reports 'unknown
    // option', and one at the very end reports a missing value or a stray argument.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (flag == "--playing") {
            options.playing = true;
        } else if (flag == "--quiet") {
            quiet = true;
        } else if (!value(v)) {
            // A word starting with -- is reported as a flag missing its value; anything else is
            // reported as a stray argument.
            return fail(flag.rfind("--", 0) == 0
                            ? flag + " needs a value (see --help)"
                            : "unexpected argument '" + flag + "' (see --help)");
        } else if (flag == "--plugin") {
            options.pluginPath = v;
        } else if (flag == "--score") {
            scorePath = v;
        } else if (flag == "--out") {
            outPath = v;
        } else if (flag == "--cv-out") {
            cvPath = v;
        } else if (flag == "--rate") {
            const auto rate = parseNumber(v);
            // Only whole numbers pass here; the range is checked by rateFits and renderScore.
            // rateText keeps the user's spelling for messages.
            if (!rate || *rate != std::floor(*rate)) return fail("bad --rate '" + v + "'");
            options.sampleRate = *rate;
            rateText = v;
        } else if (flag == "--block") {
            const auto n = parseNumber(v);
            // Whole numbers from 1 to 65536 only, the same bounds renderScore checks.
            if (!n || *n != std::floor(*n) || *n < 1 || *n > 65536) {
                return fail("bad --block '" + v + "' (1..65536)");
            }
            options.blockSize = static_cast<uint32_t>(*n);
        } else if (flag == "--state") {
            std::string bytes;
            // Read at once, so an unreadable file fails before anything renders; a second --state
            // replaces the first.
            if (!readFile(v, bytes)) return fail("cannot read the state file " + v);
            options.state = std::vector<uint8_t>(bytes.begin(), bytes.end());
        } else if (flag == "--save-state") {
            saveStatePath = v;
        } else if (flag == "--set") {
            // "Spoke Var=0.6" splits at the first '=' into the name "Spoke Var" and 0.6; with no
            // '=', number stays empty and the flag fails. Names are resolved against the plug-in
            // only in renderScore, in the order given.
            const auto equals = v.find('=');
            const auto number =
                equals == std::string::npos ? std::nullopt : parseNumber(v.substr(equals + 1));
            if (!number) return fail("bad --set '" + v + "' (NAME=VALUE)");
            options.values.emplace_back(v.substr(0, equals), *number);
        } else if (flag == "--tempo") {
            const auto bpm = parseNumber(v);
            // The negated range test refuses anything outside (min, max], with the lower bound
            // itself excluded.
            if (!bpm || !(*bpm > trovane::kMinHostTempo && *bpm <= trovane::kMaxHostTempo))
                return fail("bad --tempo '" + v + "'");
            options.tempo = *bpm;
        } else if (flag == "--meter") {
            const auto slash = v.find('/');
            const auto num =
                slash == std::string::npos ? std::nullopt : parseNumber(v.substr(0, slash));
            const auto den =
                slash == std::string::npos ? std::nullopt : parseNumber(v.substr(slash + 1));
            // Both parts must be whole numbers from 1 to 64, so 7/8 gives 7 and 8. A missing '/'
            // leaves both empty and fails.
            if (!num || !den || *num < 1 || *num > 64 || *den < 1 || *den > 64 ||
                *num != std::floor(*num) || *den != std::floor(*den)) {
                return fail("bad --meter '" + v + "' (like 4/4 or 7/8)");
            }
            options.meterNum = static_cast<uint16_t>(*num);
            options.meterDenom = static_cast<uint16_t>(*den);
        } else if (flag == "--format") {
            if (v == "float") {
                format = SampleFormat::Float32;
            } else if (v == "pcm16") {
                format = SampleFormat::Pcm16;
            } else if (v == "pcm24") {
                format = SampleFormat::Pcm24;
            } else {
                return fail("bad --format '" + v + "' (float, pcm16 or pcm24)");
            }
        } else {
            return fail("unknown option '" + flag + "' (see --help)");
        }
    }
    if (options.pluginPath.empty() || scorePath.empty() || outPath.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // Refused before anything renders. The CV file is always float.
    std::string text, error;
    // The CV check runs only when --cv-out is given, and both checks run before the score is read.
    if (!rateFits(options.sampleRate, rateText, "--out", format, error) ||
        (!cvPath.empty() &&
         !rateFits(options.sampleRate, rateText, "--cv-out", SampleFormat::Float32, error)))
        return fail(error);
    if (!readFile(scorePath, text)) return fail("cannot read the score " + scorePath);
    const auto score = parseScore(text, error);
    if (!score) return fail(scorePath + ": " + error);

    Rendered rendered;
    try {
        if (!renderScore(*score, options, rendered, error))
            return fail(error.rfind("line ", 0) == 0 ? scorePath + ": " + error : error);
    } catch (const std::bad_alloc&) {
        // A long score at a high rate: every frame is held until the files are written.
        return fail("not enough memory for this score at " +
                    std::to_string(static_cast<long long>(options.sampleRate)) + " Hz");
    }

    // writeWav takes the rate as an int; by now options.sampleRate holds a whole number that
    // passed the WAV limits.
    const int rate = static_cast<int>(options.sampleRate);
    if (!prepareFolder(outPath, error) ||
        !writeWav(outPath, rendered.striker, 2, rate, format, error)) {
        return fail(error);
    }
    if (!cvPath.empty() &&
        (!prepareFolder(cvPath, error) ||
         !writeWav(cvPath, rendered.cv, 2, rate, SampleFormat::Float32, error))) {
        return fail(error);
    }

    if (!saveStatePath.empty()) {
        std::ofstream file(saveStatePath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(rendered.state.data()),
                   static_cast<std::streamsize>(rendered.state.size()));
        // An empty state counts as a failure too; a plug-in that saved nothing leaves
        // rendered.state empty.
        if (!file || rendered.state.empty())
            return fail("cannot write the state file " + saveStatePath);
    }

    if (!quiet) {
        float peak = 0;
        // The peak covers both interleaved channels; a peak of 0.5 prints as 20 log10(0.5) = -6.0
        // dBFS.
        for (float s : rendered.striker) peak = std::max(peak, std::fabs(s));
        int notes = 0;
        // Counts note-ons only, so a note that turns on and then off counts once.
        for (const auto& note : rendered.notes) notes += note.on ? 1 : 0;
        std::ostringstream line;
        line.precision(3);
        // Seconds come from frames: 384000 frames at 48000 Hz print as 8.000 s.
        line << std::fixed << "rendered "
             << static_cast<double>(rendered.frames) / options.sampleRate << " s at " << rate
             << " Hz: peak ";
        if (peak > 0) {
            line.precision(1);
            line << 20 * std::log10(peak) << " dBFS";
        } else {
            line << "silence";
        }
        line << ", " << rendered.spokeHits << " spoke clicks, " << notes << " notes out -> "
             << outPath;
        if (!cvPath.empty()) line << " and " << cvPath;
        std::printf("%s\n", line.str().c_str());
    }
    return 0;
}
