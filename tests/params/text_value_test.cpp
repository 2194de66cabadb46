#include <cmath>
#include <string>

#include "params/params.h"
#include "test_support/locale_fixture.h"

namespace trovane {
namespace {

using TypedText = testing::UnderLocale;
TROVANE_UNDER_LOCALES(TypedText);

constexpr double kUntouched = -12345.0;

struct ParseCase {
    uint32_t id;
    const char* text;
    double value;
};

// Texts that parse, and what they give.
const ParseCase kParsed[] = {
    {kKeyMode, "gear", 1},       // the run is the last candidate
    {kKeyMode, "KICK", 0},       // case is ignored
    {kBrakeKey, "C4", 60},       // the run is the single index 61 of -1..127
    {kBrakeKey, "off", -1},      //
    {kBrakeKey, "a#2", 46},      //
    {kSeqDiv, "1 in 3", 3},      // strtod reads 1, but D(1) is "every spoke"
    {kSeqDiv, "every spoke", 1}, //
    {kChord, "off", 0},          // the run starts at index 0
    {kChord, "35 ms", 35},       // a number whose text matches
    {kInTrim, "exact", 0},       // the middle of the run around the centre
    {kStrikePos, "50%", 0.5},    // the middle of the run of candidates printing 50%
    {kStrikePos, "0.5", 0.5},    // no text matches: the number as read
    {kStrikePos, "2", 2},        // ... not clamped
    {kSpread, "1/2 spoke", 0.5}, // the middle of the run between 0.495 and 0.505
    {kPitch, " 950 HZ ", 950},   // blanks and case are ignored
    {kPitch, "\t950 hz\t", 950}, //
    {kPitch, "950", 950},        //
    {kPitch, "5000", 5000},      // the fallback does not clamp
    {kDecay, "0.060 s", 0.06},   //
    {kDecay, "0.06", 0.06},      //
    {kSlide, "60ms", 60},        //
    {kRatio, "1:4", 10},         // the last candidate: max
    {kRatio, "3:1", 1},          // the first candidate: min
    {kRatio, "1:1", 5},          //
    {kSend, "2:3", 7},           //
    {kGovernorMult, "x3/2 trip", 7},
    {kGovernorMult, "X1", 5},      //
    {kMaterial, "Metal", 2},       //
    {kTheme, "control room", 1},   //
    {kArp, "as played", 11},       //
    {kPage, "advanced", 3},        //
    {kBrakeLever, "on", 1},        // printed "ON"
    {kBrakeLever, "OFF", 0},       //
    {kSeqRoot, "A2", 45},          //
    {kSeqRoot, "C1", 24},          // the first candidate: min
    {kCards, "two", 1},            //
    {kReturn, "instant", 0.5},     //
    {kReturn, "12.5 ms", 12.5},    //
    {kSpokes, "12", 12},           //
    {kSpokes, "2.5", 2.5},         // D(3) is "3": the number as read
    {kGovernor, "120.0 BPM", 120}, //
    {kParamCount, "3.5", 3.5},     // not a parameter: a plain number
    {kParamCount, " 7 apples", 7}, //
    {0xffffffffu, "-2e3", -2000},  //
};

// Texts that do not parse: the output stays as it was.
const ParseCase kRejected[] = {
    {kPitch, "abc", 0},        {kPitch, "", 0},
    {kPitch, "   ", 0},        {kKeyMode, "gearbox", 0},
    {kBrakeKey, "H4", 0},      {kMaterial, "steel", 0},
    {kParamCount, "abc", 0},   {kParamCount, "", 0},
    {kPitch, "nan", 0},   // never reported as a value
    {kInertia, "nan", 0}, //
    {kParamCount, "nan", 0},   {kPitch, "inf", 0},
    {kPitch, "-INF", 0},       {kPitch, "1e999", 0},     // nor is infinity
    {kInertia, "infinity", 0}, {kMaterial, "-1e999", 0}, //
    {kParamCount, "inf", 0},   {kParamCount, "1e999", 0},
};

TEST_P(TypedText, Parses) {
    for (const ParseCase& c : kParsed) {
        double out = kUntouched;
        EXPECT_TRUE(Params::textToValue(c.id, c.text, &out)) << c.id << " '" << c.text << "'";
        EXPECT_EQ(out, c.value) << c.id << " '" << c.text << "'";
    }
}

TEST_P(TypedText, Rejects) {
    for (const ParseCase& c : kRejected) {
        double out = kUntouched;
        EXPECT_FALSE(Params::textToValue(c.id, c.text, &out)) << c.id << " '" << c.text << "'";
        EXPECT_EQ(out, kUntouched) << c.id << " '" << c.text << "'";
    }
    double out = kUntouched;
    EXPECT_FALSE(Params::textToValue(kPitch, nullptr, &out));
    EXPECT_FALSE(Params::textToValue(kPitch, "950", nullptr));
    EXPECT_EQ(out, kUntouched);
}

// Blanks around a text are ignored however many there are.
TEST_P(TypedText, LongRunsOfBlanks) {
    const std::string blanks(100000, ' ');
    double out = kUntouched;
    EXPECT_FALSE(Params::textToValue(kPitch, blanks.c_str(), &out));
    EXPECT_FALSE(Params::textToValue(kParamCount, blanks.c_str(), &out));
    EXPECT_EQ(out, kUntouched);
    EXPECT_TRUE(Params::textToValue(kKeyMode, (blanks + "gear" + blanks).c_str(), &out));
    EXPECT_EQ(out, 1.0);
    EXPECT_TRUE(Params::textToValue(kPitch, (blanks + "950 Hz\t" + blanks).c_str(), &out));
    EXPECT_EQ(out, 950.0);
}

TEST_P(TypedText, CommaIsNotADecimalPoint) {
    double out = kUntouched;
    ASSERT_TRUE(Params::textToValue(kParamCount, "0,5", &out));
    EXPECT_EQ(out, 0.0);
}

TEST_P(TypedText, EveryDisplayTextReadsBackToTheSameText) {
    // For each parameter and a spread of values, parsing the printed text must give a
    // value that prints the same.
    for (uint32_t id = 0; id < kParamCount; ++id) {
        const ParamDesc& d = kParamDescs[id];
        for (int i = 0; i <= 8; ++i) {
            const double v = conformValue(id, d.min + (d.max - d.min) * i / 8);
            char shown[64];
            char again[64];
            Params::valueToText(id, v, shown, sizeof shown);
            double out = kUntouched;
            ASSERT_TRUE(Params::textToValue(id, shown, &out)) << d.name << " '" << shown << "'";
            Params::valueToText(id, out, again, sizeof again);
            EXPECT_STREQ(again, shown) << d.name << " " << v;
        }
    }
}

TEST(SameText, TrimsBlanksAndFoldsAsciiCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"abc", "abc", true},   {" \tABC\t ", "abc", true},
        {"", "", true},         {"", " \t ", true},
        {"a b", "A B", true},   {"a b", "a  b", false},
        {"abc", "abcd", false}, {"abc", "ab", false},
        {"x", "", false},       {"\xc3\x84", "\xc3\xa4", false}, // no case folding beyond A-Z
        {"1:4", "1:4 ", true},  {"off\n", "off", false},
        {"[", "{", false},      {"@", "`", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Params::sameText(c.a, c.b), c.same) << "'" << c.a << "' '" << c.b << "'";
        EXPECT_EQ(Params::sameText(c.b, c.a), c.same) << "'" << c.b << "' '" << c.a << "'";
    }
    EXPECT_TRUE(Params::sameText(nullptr, " "));
}

} // namespace
} // namespace trovane
