// The renderer's score text: what it accepts, and a clear message with the line for the rest.

#include "render/score.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace trovane::render {
namespace {

TEST(Score, ReadsEveryCommand) {
    const char* text = "# a comment line\n"
                       "\n"
                       "0     on 60 0.8   # a comment after content\n"
                       "0.25  off C4\n"
                       "0.5   pedal 1\n"
                       "0.75  set  Spoke Var = 0.4\n"
                       "1     midi 90 24 7F\n"
                       "1     drive -2.5\n"
                       "1.5   brakecv 0.5\n"
                       "  2.0 end\n";
    std::string error;
    const auto score = parseScore(text, error);
    ASSERT_TRUE(score) << error;
    EXPECT_EQ(score->end, 2.0);
    ASSERT_EQ(score->events.size(), 7u);
    const auto& e = score->events;
    EXPECT_EQ(e[0].kind, ScoreEvent::Kind::NoteOn);
    EXPECT_EQ(e[0].key, 60);
    EXPECT_EQ(e[0].value, 0.8);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].kind, ScoreEvent::Kind::NoteOff);
    // The name C4 gives key 60.
    EXPECT_EQ(e[1].key, 60);
    EXPECT_EQ(e[2].kind, ScoreEvent::Kind::Pedal);
    EXPECT_EQ(e[3].kind, ScoreEvent::Kind::Set);
    EXPECT_EQ(e[3].name, "Spoke Var");
    EXPECT_EQ(e[3].value, 0.4);
    EXPECT_EQ(e[4].kind, ScoreEvent::Kind::Midi);
    // MIDI bytes are read as hex.
    EXPECT_EQ(e[4].midi[0], 0x90);
    EXPECT_EQ(e[4].midi[2], 0x7F);
    EXPECT_EQ(e[5].kind, ScoreEvent::Kind::Drive);
    EXPECT_EQ(e[5].value, -2.5);
    EXPECT_EQ(e[6].kind, ScoreEvent::Kind::BrakeVolts);
}

TEST(Score, KeysByNumberOrName) {
    // Names follow C4 = 60, so C-1 is 0 and G9 is 127.
    const std::pair<const char*, int> good[] = {{"0", 0},    {"127", 127}, {"C4", 60},
                                                {"c4", 60},  {"A4", 69},   {"F#3", 54},
                                                {"Bb2", 46}, {"C-1", 0},   {"G9", 127}};
    for (const auto& [text, key] : good) EXPECT_EQ(parseKey(text), key) << text;
    // G#9 would be 128 and Cb-1 would be -1, both out of range like 128 and -1.
    for (const char* bad : {"128", "-1", "60.5", "H4", "C", "C#", "G#9", "Cb-1", "", "C4x"}) {
        EXPECT_FALSE(parseKey(bad)) << bad;
    }
}

struct BadScore {
    const char* text;
    const char* message; // the start of the error
};

// Each error must start with its line number, counted with comment lines included.
TEST(Score, BadLinesGiveTheirLineNumber) {
    const BadScore cases[] = {
        {"0 on 60\n1 end\n", "line 1: usage: <time> on"},
        {"0 on 60 1.5\n1 end\n", "line 1: bad velocity"},
        {"0 on 200 1\n1 end\n", "line 1: bad key"},
        {"# fine\n0.5 on 60 1\n0.2 off 60\n1 end\n", "line 3: time goes back"},
        {"x on 60 1\n", "line 1: expected a time"},
        {"-1 on 60 1\n", "line 1: expected a time"},
        {"nan on 60 1\n", "line 1: expected a time"},
        {"0 jump\n1 end\n", "line 1: unknown command 'jump'"},
        {"0\n", "line 1: expected a command"},
        {"0 set Pitch 3\n1 end\n", "line 1: usage: <time> set"},
        {"0 set = 3\n1 end\n", "line 1: missing parameter name"},
        {"0 set Pitch = loud\n1 end\n", "line 1: bad value for 'Pitch'"},
        {"0 midi 90 3c\n1 end\n", "line 1: usage: <time> midi"},
        {"0 midi 90 3c 1ff\n1 end\n", "line 1: bad MIDI byte '1ff'"},
        {"0 pedal 2\n1 end\n", "line 1: usage: <time> pedal"},
        {"0 drive\n1 end\n", "line 1: usage: <time> drive"},
        {"0 on 60 1\n", "line 2: the score has no 'end' line"},
        {"1 end\n2 on 60 1\n", "line 2: nothing may follow 'end'"},
        {"1 end now\n", "line 1: 'end' takes no arguments"},
        {"0 off 60 1\n1 end\n", "line 1: usage: <time> off"},
    };
    for (const BadScore& c : cases) {
        std::string error;
        EXPECT_FALSE(parseScore(c.text, error)) << c.text;
        // rfind with position 0 is a starts-with test.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}

TEST(Score, GarbageNeverCrashes) {
    std::string text;
    // 4096 characters, each between 1 and 251, so no NUL is included.
    for (int i = 0; i < 4096; ++i) text += char((i * 7919) % 251 + 1);
    std::string error;
    EXPECT_FALSE(parseScore(text, error));
    EXPECT_FALSE(error.empty());
    // Empty text fails too, since a score needs an end line.
    EXPECT_FALSE(parseScore("", error));
}

// Every .score file in the shipped folder must parse, and at least two must exist.
TEST(Score, TheShippedScoresAreValid) {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TROVANE_SCORES_DIR)) {
        if (entry.path().extension() != ".score") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        EXPECT_TRUE(parseScore(text.str(), error)) << entry.path() << ": " << error;
        ++found;
    }
    EXPECT_GE(found, 2);
}

} // namespace
} // namespace trovane::render
