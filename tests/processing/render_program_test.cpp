// The renderer program's WAV files state the rate they were rendered at: at the highest rate
// each output takes, the header's rate, bytes a second and block align are read back from the
// file's bytes; one hertz above, the program refuses before anything renders.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The result of one renderer run; status stays -1 when the pipe cannot be opened.
struct Exit {
    int status;
    std::string output; // stdout and stderr
};

// Runs the renderer through the shell with the plug-in path and --quiet added. 2>&1 merges stderr
// into the captured text, so error messages can be compared whole.
Exit runRenderer(const std::string& arguments) {
    const std::string command = std::string(TROVANE_RENDER_PATH) +
                                " --plugin " TROVANE_CLAP_PATH " --quiet " + arguments + " 2>&1";
    Exit run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // pclose gives the wait status, which is non-zero when the program failed.
    run.status = pclose(pipe);
    return run;
}

struct FormatChunk {
    uint32_t rate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t channels = 0;
};

// Little-endian read, taking bytes from the highest address down. The bytes 44 AC 00 00 give
// 0xAC44, which is 44100.
uint32_t little(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

// The "fmt " chunk of a RIFF WAVE file, found by walking its chunks.
void readFormat(const fs::path& path, FormatChunk& out) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GE(b.size(), 12u) << path;
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    // Chunks start after the 12-byte RIFF/WAVE header, and each chunk has an 8-byte id and size
    // header.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        const uint32_t size = little(b, at + 4, 4);
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            // The fields read below need 16 bytes of chunk body.
            ASSERT_LE(at + 8 + 16, b.size());
            // Body offsets: channels at +2, rate at +4, bytes a second at +8, block align at +12;
            // the chunk header adds 8 to each.
            out.channels = static_cast<uint16_t>(little(b, at + 10, 2));
            out.rate = little(b, at + 12, 4);
            out.bytesPerSecond = little(b, at + 16, 4);
            out.blockAlign = static_cast<uint16_t>(little(b, at + 20, 2));
            return;
        }
        // RIFF pads odd-sized chunks with one byte.
        at += 8 + size + (size & 1);
    }
    FAIL() << "no format chunk in " << path;
}

TEST(RenderProgram, WritesTheHighestRateEachFormatCanStateAndRefusesOneAbove) {
    struct Row {
        const char* format;
        bool cv;             // also writes the CV file, always float
        uint32_t highest;    // the highest rate taken: 2^32 - 1 bytes a second at most
        uint16_t blockAlign; // of the main output
        const char* limit;   // the file that refuses one hertz more
    };
    // highest is (2^32 - 1) / blockAlign rounded down: 4294967295 / 8 = 536870911, / 6 =
    // 715827882, / 4 = 1073741823. With CV, the 8-byte float CV file sets the limit.
    const Row rows[] = {
        {"float", false, 536870911, 8, "float WAV file (--out) can state: its bytes a second, 8"},
        {"pcm24", false, 715827882, 6, "24-bit WAV file (--out) can state: its bytes a second, 6"},
        {"pcm16", false, 1073741823, 4, "16-bit WAV file (--out) can state: its bytes a second, 4"},
        {"pcm16", true, 536870911, 4, "float WAV file (--cv-out) can state: its bytes a second, 8"},
    };
    const fs::path folder = fs::path(TROVANE_RENDER_TEST_DIR) / "highest-rate";
    fs::create_directories(folder);
    const fs::path score = folder / "short.score";
    // Note-on at 0 and end at 2 µs, so even 536870911 Hz renders only about 1074 frames.
    std::ofstream(score) << "0 on 60 1\n0.000002 end\n";

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.format) + (row.cv ? " with CV" : ""));
        const fs::path out = folder / (std::string(row.format) + ".wav");
        const fs::path cv = folder / (std::string(row.format) + "-cv.wav");
        // Cleared first, so the existence checks after a refusal see only what that run wrote.
        fs::remove(out);
        fs::remove(cv);
        const std::string files = "--score " + score.string() + " --format " + row.format +
                                  " --out " + out.string() +
                                  (row.cv ? " --cv-out " + cv.string() : std::string());

        const Exit taken = runRenderer(files + " --rate " + std::to_string(row.highest));
        ASSERT_EQ(taken.status, 0) << taken.output;
        FormatChunk main, control;
        ASSERT_NO_FATAL_FAILURE(readFormat(out, main));
        EXPECT_EQ(main.rate, row.highest);
        EXPECT_EQ(main.channels, 2);
        EXPECT_EQ(main.blockAlign, row.blockAlign);
        // Widened to 64 bits, so the expected product cannot wrap.
        EXPECT_EQ(uint64_t{main.bytesPerSecond}, uint64_t{row.highest} * row.blockAlign);
        if (row.cv) {
            ASSERT_NO_FATAL_FAILURE(readFormat(cv, control));
            EXPECT_EQ(control.rate, row.highest);
            EXPECT_EQ(control.blockAlign, 8);
            EXPECT_EQ(uint64_t{control.bytesPerSecond}, uint64_t{row.highest} * 8);
        }

        // Removed again before the refused run, so that run must write nothing.
        fs::remove(out);
        fs::remove(cv);
        const std::string above = std::to_string(row.highest + 1);
        const Exit refused = runRenderer(files + " --rate " + above);
        EXPECT_NE(refused.status, 0);
        EXPECT_EQ(refused.output, "trovane-render: --rate " + above + " is above " +
                                      std::to_string(row.highest) + " Hz, the highest a stereo " +
                                      row.limit + " a frame, must fit in 32 bits\n");
        EXPECT_FALSE(fs::exists(out));
        EXPECT_FALSE(fs::exists(cv));
    }
}

} // namespace
