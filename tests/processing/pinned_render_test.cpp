// A fixed score rendered through the built plug-in must keep giving the same numbers. When a
// change moves them on purpose, update the pins in the same commit and say why.

#include "render/render.h"
#include "render_checksum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace trovane::render {
namespace {

constexpr const char* kScore = R"(
0.00 set Notes = 2
0.00 set MIDI Out = 1
0.00 set Voice = 2
0.00 on 48 0.9
0.02 on 55 0.7
0.40 off 48
0.40 off 55
0.80 on 60 1
0.85 off 60
1.20 pedal 1
1.60 pedal 0
1.70 set Material = 2
1.90 set Brake = 0.3
2.50 end
)";

// What the renderer is given to play the built plug-in, in blocks of blockSize frames.
RenderOptions builtPlugin(uint32_t blockSize = RenderOptions{}.blockSize) {
    RenderOptions options;
    options.pluginPath = TROVANE_CLAP_PATH;
    options.blockSize = blockSize;
    return options;
}

// Renders a score's text; fails the test where it does not parse or does not render.
void render(const std::string& text, const RenderOptions& options, Rendered& out) {
    std::string error;
    const auto score = parseScore(text, error);
    ASSERT_TRUE(score) << error;
    ASSERT_TRUE(renderScore(*score, options, out, error)) << error;
}

struct Summary {
    size_t clicks = 0;
    size_t notesOn = 0;
    std::vector<int> firstKeys;
    double sumAbsLeft = 0;
    double sumSquaresRight = 0;
    double sumTach = 0;
    float lastTach = 0;
};

Summary summarise(const Rendered& r) {
    Summary s;
    for (size_t i = 0; i < r.frames; ++i) {
        s.sumAbsLeft += std::fabs(r.striker[2 * i]);
        s.sumSquaresRight += double(r.striker[2 * i + 1]) * r.striker[2 * i + 1];
        s.sumTach += r.cv[2 * i];
        if (i > 0 && r.cv[2 * i + 1] > 0.4f && r.cv[2 * i - 1] <= 0.4f) ++s.clicks;
    }
    for (const auto& n : r.notes) {
        if (!n.on) continue;
        ++s.notesOn;
        if (s.firstKeys.size() < 12) s.firstKeys.push_back(n.key);
    }
    s.lastTach = r.cv[2 * (r.frames - 1)];
    return s;
}

TEST(PinnedRender, AFixedScoreGivesTheSameNumbers) {
    Rendered rendered;
    ASSERT_NO_FATAL_FAILURE(render(kScore, builtPlugin(100), rendered));
    ASSERT_EQ(rendered.frames, 120000u);

    const Summary s = summarise(rendered);
    EXPECT_EQ(s.clicks, 24u);
    EXPECT_EQ(s.notesOn, 18u);
    EXPECT_EQ(s.firstKeys, (std::vector<int>{45, 57, 45, 48, 52, 45, 45, 55, 57, 48, 45, 52}));
    EXPECT_NEAR(s.sumAbsLeft, 1949.1501045559712, 1e-9 * 1949.15);
    EXPECT_NEAR(s.sumSquaresRight, 185.27890168618671, 1e-9 * 185.28);
    EXPECT_NEAR(s.sumTach, 723874.75997805595, 1e-9 * 723874.76);
    EXPECT_NEAR(s.lastTach, 6.770051f, 1e-6);
}

// The score sounds the same, sample for sample, in every block size as in reference blocks.
void expectTheSameAtEveryBlockSize(const std::string& text, uint32_t referenceBlock,
                                   std::initializer_list<uint32_t> blocks) {
    Rendered reference, other;
    ASSERT_NO_FATAL_FAILURE(render(text, builtPlugin(referenceBlock), reference));
    for (uint32_t block : blocks) {
        ASSERT_NO_FATAL_FAILURE(render(text, builtPlugin(block), other)) << block;
        EXPECT_EQ(other.striker, reference.striker) << block;
        EXPECT_EQ(other.cv, reference.cv) << block;
    }
}

// FNV-1a over integers, for pins of where things happen.
struct PositionHash {
    uint64_t h = 1469598103934665603ull;
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (static_cast<uint64_t>(v) >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

// The samples at which things happen are the same on every system the library is built for,
// and so are the saved-state bytes after the score.
TEST(PinnedRender, HitsGatePulsesNotesAndStateArePinnedToTheSample) {
    Rendered rendered;
    ASSERT_NO_FATAL_FAILURE(render(kScore, builtPlugin(100), rendered));

    PositionHash gate, notes, state;
    for (size_t i = 1; i < rendered.frames; ++i)
        if (rendered.cv[2 * i + 1] > 0.4f && rendered.cv[2 * i - 1] <= 0.4f)
            gate.add(static_cast<int64_t>(i));
    for (const RenderedNote& n : rendered.notes) {
        notes.add(n.sample);
        notes.add(n.on ? n.key : -n.key);
        notes.add(std::llround(n.velocity * 1e6));
    }
    for (uint8_t byte : rendered.state) state.add(byte);
    EXPECT_EQ(rendered.notes.size(), 35u);
    EXPECT_EQ(gate.h, 0x49e77378e645fdb3ull);
    EXPECT_EQ(notes.h, 0xc8e9c71f8d3b3be9ull);
    EXPECT_EQ(state.h, 0x06fedab5faa32bc3ull);
}

TEST(PinnedRender, TheBlockSizeDoesNotChangeTheSound) {
    // Per-block settings such as Material act from the block after their event; without them
    // the block size must not matter.
    std::string text = kScore;
    text.erase(text.find("1.70 set Material"), text.find("1.90") - text.find("1.70"));
    ASSERT_NO_FATAL_FAILURE(expectTheSameAtEveryBlockSize(text, 100, {1u, 37u, 256u, 4096u}));
}

// A score's settings at its start act before the first block, as --set values do: block-wide
// settings such as Inertia, Spokes and Material then sound the same at every block size.
TEST(PinnedRender, SettingsAtTheStartActBeforeTheFirstBlock) {
    const char* text = "0.00 set Inertia = 0.02\n0.00 set Spokes = 36\n0.00 set Material = 3\n"
                       "0.00 set Friction = 0.01\n0.00 on 60 1\n0.00 set Kick = 12\n"
                       "0.50 on 62 0.8\n1.00 end\n";
    ASSERT_NO_FATAL_FAILURE(expectTheSameAtEveryBlockSize(text, 1, {37u, 256u, 4096u}));
    // The same as giving them with --set.
    Rendered reference, set;
    ASSERT_NO_FATAL_FAILURE(render(text, builtPlugin(1), reference));
    RenderOptions options = builtPlugin(1);
    options.values = {
        {"Inertia", 0.02}, {"Spokes", 36}, {"Material", 3}, {"Friction", 0.01}, {"Kick", 12}};
    ASSERT_NO_FATAL_FAILURE(render("0.00 on 60 1\n0.50 on 62 0.8\n1.00 end\n", options, set));
    EXPECT_EQ(set.striker, reference.striker);
}

// Every sample in which a spoke strikes card A counts, also where strikes come closer than
// the gate's length and the gate output stays open between them.
TEST(PinnedRender, CountsTheStrikesThemselves) {
    const char* text = "0.00 set Spokes = 48\n0.00 set Chord = 0\n0.00 set Friction = 0\n"
                       "0.00 set Drag = 0\n0.00 set Wobble = 0\n0.00 set Kick = 30\n"
                       "0.00 on 60 1\n0.00 on 61 1\n0.00 on 62 1\n0.00 on 63 1\n"
                       "0.00 on 64 1\n0.00 on 65 1\n0.00 on 66 1\n0.00 on 67 1\n2.00 end\n";
    const RenderOptions options = builtPlugin();
    Rendered rendered;
    ASSERT_NO_FATAL_FAILURE(render(text, options, rendered));
    const Summary s = summarise(rendered);
    // 240 rad/s past 48 spokes: about 1830 spokes a second, each striking the card.
    const double tachPerRadian = rendered.cv[2] / 240.0;
    double passes = 0;
    for (size_t i = 0; i < rendered.frames; ++i)
        passes +=
            rendered.cv[2 * i] / tachPerRadian * 48 / (2 * std::numbers::pi) / options.sampleRate;
    EXPECT_LT(s.clicks, 10u);
    EXPECT_NEAR(double(rendered.spokeHits), passes, passes * 0.01);
}

TEST(PinnedRender, UnknownParameterNamesAreReportedWithTheirLine) {
    std::string error;
    const auto score = parseScore("0 set Pitch = 500\n0.1 set Wobbel = 1\n1 end\n", error);
    ASSERT_TRUE(score) << error;
    RenderOptions options = builtPlugin();
    Rendered rendered;
    EXPECT_FALSE(renderScore(*score, options, rendered, error));
    EXPECT_EQ(error, "line 2: no parameter named 'Wobbel'");
    options.values = {{"spokevar", 0.5}, {"No Such", 1}};
    EXPECT_FALSE(renderScore(*parseScore("1 end\n", error), options, rendered, error));
    EXPECT_EQ(error, "no parameter named 'No Such'");
}

// The renderer takes every rate the plug-in activates at, from the lowest up to the highest a
// WAV file can state.
TEST(PinnedRender, RendersAtEveryRateThePluginTakesThatAWavFileCanState) {
    struct Row {
        double rate;
        const char* score;
        uint64_t frames;
    };
    const Row rows[] = {{1000, "0.00 on 60 1\n0.50 end\n", 500},
                        {1.6e6, "0.00 on 60 1\n0.01 end\n", 16000},
                        {2147483647, "0.00 on 60 1\n0.000002 end\n", 4295}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rate);
        RenderOptions options = builtPlugin();
        options.sampleRate = row.rate;
        Rendered rendered;
        ASSERT_NO_FATAL_FAILURE(render(row.score, options, rendered));
        EXPECT_EQ(rendered.frames, row.frames);
        EXPECT_GT(summarise(rendered).sumTach, 0);
    }

    for (double rate : {999.0, 2147483648.0, std::nan(""), double(INFINITY)}) {
        RenderOptions options = builtPlugin();
        options.sampleRate = rate;
        Rendered rendered;
        std::string error;
        EXPECT_FALSE(renderScore(*parseScore("0.50 end\n", error), options, rendered, error));
        EXPECT_EQ(error, "sample rate must lie between 1000 and 2147483647") << rate;
    }
}

// FNV-1a over the exact bits of every output sample and note: the busy patch (two cards on
// an uneven, wobbling, unbalanced wheel, the sequencer, a note out per spoke) must keep
// giving the same bits, not merely numbers close to them.
TEST(PinnedRender, TheBusyPatchGivesTheSameBits) {
    std::string text = "0.00 drive 9\n";
    for (int k = 0; k < 12; ++k) {
        if (k == 4) text += "1.00 brakecv 0.05\n";
        if (k == 8) text += "2.00 brakecv 0\n";
        char line[64];
        std::snprintf(line, sizeof line, "%.2f on %d 0.8\n%.2f off %d\n", 0.25 * k, 48 + k,
                      0.25 * k + 0.05, 48 + k);
        text += line;
    }
    text += "3.00 end\n";
    RenderOptions options = builtPlugin();
    options.values = {{"Clutch", 1},   {"Notes", 2},  {"Voice", 2},
                      {"MIDI Out", 2}, {"Cards", 1},  {"Spokes", 24},
                      {"Spacing", 1},  {"Wobble", 1}, {"Imbalance", 0.5}};
    Rendered rendered;
    ASSERT_NO_FATAL_FAILURE(render(text, options, rendered));

    const uint64_t h = renderChecksum(rendered);
    EXPECT_GT(rendered.notes.size(), 100u);
    std::printf("busy patch: 0x%016llx\n", static_cast<unsigned long long>(h));
    EXPECT_EQ(h, 0xbd46ab920a02b962ull);
}

// Every path of the model that takes a sine, cosine, exp or power, played through the built
// library at 44.1 kHz: the wobbling, unbalanced wheel with two cards struck off-centre, the
// crank, the spring-back, the brake's fade, the arpeggiator's pitched voice gliding, gear notes
// driving the motor, and the host's tempo lock. Linux and Windows must give the very same bits.
TEST(PinnedRender, TheSharedScoreGivesTheSameBitsOnEveryPlatform) {
    const char* text = "0.00 drive 8\n"
                       "0.00 on 48 0.8\n0.00 on 52 0.7\n0.00 on 55 0.9\n"
                       "0.60 set Pedal = 0.6\n"
                       "0.90 brakecv 0.2\n"
                       "1.20 set Pedal = 0\n1.20 brakecv 0\n"
                       "1.30 off 48\n1.30 off 52\n1.30 off 55\n"
                       "1.30 set Key Mode = 1\n1.35 on 45 0.9\n1.80 off 45\n1.80 on 57 1\n"
                       "2.30 off 57\n2.30 set Key Mode = 0\n"
                       "2.40 set Governor Src = 3\n"
                       "3.20 set Governor Src = 1\n"
                       "3.60 set Stiction = 0.5\n3.60 drive 0\n"
                       "4.00 end\n";
    RenderOptions options = builtPlugin(128);
    options.sampleRate = 44100;
    options.tempo = 96;
    options.playing = true;
    options.values = {{"Clutch", 1},       {"Cards", 1},        {"Spacing", 1},   {"Wobble", 1},
                      {"Imbalance", 0.5},  {"Strike Pos", 0.3}, {"Stretch", 0.2}, {"Card Var", 0.4},
                      {"Return", 20},      {"Load", 0.2},       {"Material", 2},  {"Notes", 1},
                      {"Arp", 3},          {"Voice", 2},        {"Slide", 120},   {"Brake Type", 1},
                      {"Brake Fade", 0.5}, {"Spokes", 36}};
    Rendered rendered;
    ASSERT_NO_FATAL_FAILURE(render(text, options, rendered));
    ASSERT_EQ(rendered.frames, 4u * 44100u);
    EXPECT_GT(rendered.spokeHits, 100u);
    const uint64_t h = renderChecksum(rendered);
    std::printf("shared score: 0x%016llx\n", static_cast<unsigned long long>(h));
    EXPECT_EQ(h, kSharedRenderChecksum);
}

} // namespace
} // namespace trovane::render
