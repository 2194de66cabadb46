// A fixed score rendered through the built plug-in must keep giving the same numbers. When a
// change moves them on purpose, update the pins in the same commit and say why.

#include "render/render.h"

#include <gtest/gtest.h>

#include <cmath>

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
    std::string error;
    const auto score = parseScore(kScore, error);
    ASSERT_TRUE(score) << error;
    RenderOptions options;
    options.pluginPath = TROVANE_CLAP_PATH;
    options.blockSize = 100;
    Rendered rendered;
    ASSERT_TRUE(renderScore(*score, options, rendered, error)) << error;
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

TEST(PinnedRender, TheBlockSizeDoesNotChangeTheSound) {
    // Per-block settings such as Material act from the block after their event; without them
    // the block size must not matter.
    std::string text = kScore;
    text.erase(text.find("1.70 set Material"), text.find("1.90") - text.find("1.70"));
    std::string error;
    const auto score = parseScore(text, error);
    ASSERT_TRUE(score) << error;
    RenderOptions options;
    options.pluginPath = TROVANE_CLAP_PATH;
    Rendered reference, other;
    options.blockSize = 100;
    ASSERT_TRUE(renderScore(*score, options, reference, error)) << error;
    for (uint32_t block : {1u, 37u, 256u, 4096u}) {
        options.blockSize = block;
        ASSERT_TRUE(renderScore(*score, options, other, error)) << error;
        EXPECT_EQ(other.striker, reference.striker) << block;
        EXPECT_EQ(other.cv, reference.cv) << block;
    }
}

TEST(PinnedRender, UnknownParameterNamesAreReportedWithTheirLine) {
    std::string error;
    const auto score = parseScore("0 set Pitch = 500\n0.1 set Wobbel = 1\n1 end\n", error);
    ASSERT_TRUE(score) << error;
    RenderOptions options;
    options.pluginPath = TROVANE_CLAP_PATH;
    Rendered rendered;
    EXPECT_FALSE(renderScore(*score, options, rendered, error));
    EXPECT_EQ(error, "line 2: no parameter named 'Wobbel'");
    options.values = {{"spokevar", 0.5}, {"No Such", 1}};
    EXPECT_FALSE(renderScore(*parseScore("1 end\n", error), options, rendered, error));
    EXPECT_EQ(error, "no parameter named 'No Such'");
}

} // namespace
} // namespace trovane::render
