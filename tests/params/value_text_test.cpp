/*
 * Checks Params::valueToText under each locale of the fixture. Parameters with texts of their own
 * print words, note names, ratios and percentages, tested at the edges of their thresholds. The
 * others print the number with the row's decimals and unit. A coverage test requires each id to
 * appear in exactly one of the two tables. Further tests cover cutting to a small buffer,
 * non-finite and extreme values, and ids beyond the table.
 */
#include <cmath>
#include <set>
#include <string>

#include "params/params.h"
#include "test_support/locale_fixture.h"

namespace trovane {
namespace {

using DisplayText = testing::UnderLocale;
// Instantiates the TEST_P cases of this file through the locale fixture.
TROVANE_UNDER_LOCALES(DisplayText);

// A 32-byte buffer holds every expected text here, so none of them is cut.
std::string text(uint32_t id, double value) {
    char buffer[32];
    EXPECT_TRUE(Params::valueToText(id, value, buffer, sizeof buffer));
    return buffer;
}

struct TextCase {
    uint32_t id;
    double value;
    const char* text;
};

// Every parameter with a text of its own, with the edges of its thresholds.
const TextCase kSpecialCases[] = {
    {kBrakeLever, 0, "off"},
    {kBrakeLever, 0.49, "off"},
    {kBrakeLever, 0.5, "ON"},
    {kBrakeLever, 1, "ON"},
    {kRatio, 0.5, "3:1"},
    {kRatio, 1, "3:1"},
    {kRatio, 4, "4:3"},
    {kRatio, 5, "1:1"},
    {kRatio, 10, "1:4"},
    {kRatio, 12, "1:4"},
    {kInTrim, 0, "exact"},
    {kInTrim, 0.0049, "exact"},
    {kInTrim, -0.0049, "exact"},
    {kInTrim, 0.1, "+10%"},
    {kInTrim, -0.3, "-30%"},
    {kSend, 2, "2:1"},
    {kSend, 9, "1:3"},
    {kOutTrim, 0.25, "+25%"},
    {kOutTrim, 0, "exact"},
    {kKeyMode, 0, "kick"},
    {kKeyMode, 0.49, "kick"},
    {kKeyMode, 1, "gear"},
    {kMaterial, -1, "card"},
    {kMaterial, 0, "card"},
    {kMaterial, 1, "plastic"},
    {kMaterial, 2, "metal"},
    {kMaterial, 3, "wood"},
    {kMaterial, 4, "rubber"},
    {kMaterial, 7, "rubber"},
    {kMidiOut, 0, "off"},
    {kMidiOut, 1, "one note"},
    {kMidiOut, 2, "per spoke"},
    {kBrakeKey, -1, "off"},
    {kBrakeKey, -0.01, "off"},
    {kBrakeKey, 0, "C-1"},
    {kBrakeKey, 45, "A2"},
    {kBrakeKey, 60, "C4"},
    {kBrakeKey, 61.9, "C#4"},
    {kBrakeKey, 127, "G9"},
    {kBrakeKey, 200, "G#15"}, // not clamped to the note range
    {kSustain, 0, "off"},
    {kSustain, 1, "brake"},
    {kSustain, 2, "pedal"},
    {kTheme, 0, "dark"},
    {kTheme, 1, "control room"},
    {kTheme, 2, "paper"},
    {kTheme, 3, "rad"},
    {kArp, 0, "off"},
    {kArp, 1, "up"},
    {kArp, 2, "down"},
    {kArp, 3, "pingpong"},
    {kArp, 4, "pingpong+"},
    {kArp, 5, "converge"},
    {kArp, 6, "diverge"},
    {kArp, 7, "thumb"},
    {kArp, 8, "pinky"},
    {kArp, 9, "walk"},
    {kArp, 10, "random"},
    {kArp, 11, "as played"},
    {kVoice, 0, "off"},
    {kVoice, 1, "fixed pitch"},
    {kVoice, 2, "arp pitched"},
    {kChord, 0, "off"},
    {kChord, 0.49, "off"},
    {kChord, 35, "35 ms"},
    {kChord, 100, "100 ms"},
    {kLatch, 0, "off"},
    {kLatch, 1, "on"},
    {kLatch, 2, "pedal"},
    {kPriority, 0, "last"},
    {kPriority, 1, "highest"},
    {kPriority, 2, "lowest"},
    {kNotes, 0, "off"},
    {kNotes, 1, "arp"},
    {kNotes, 2, "seq"},
    {kSeqDiv, 1, "every spoke"},
    {kSeqDiv, 1.9, "every spoke"},
    {kSeqDiv, 2, "1 in 2"},
    {kSeqDiv, 3, "1 in 3"},
    {kSeqDiv, 8, "1 in 8"},
    {kSeqDiv, 12, "1 in 8"},
    {kSeqRoot, 45, "A2"},
    {kSeqRoot, 24, "C1"},
    {kSeqRoot, 84, "C6"},
    {kSeqRoot, 200, "G9"},
    {kSeqRoot, -5, "C-1"},
    {kStrikePos, 0, "off (whole)"},
    {kStrikePos, 0.0009, "off (whole)"},
    {kStrikePos, 0.5, "50%"},
    {kStrikePos, 1, "100%"},
    {kPage, 0, "play"},
    {kPage, 1, "body"},
    {kPage, 2, "notes"},
    {kPage, 3, "advanced"},
    {kReturn, 0.5, "instant"},
    {kReturn, 0.59, "instant"},
    {kReturn, 0.6, "0.6 ms"},
    {kReturn, 12.34, "12.3 ms"},
    {kReturn, 200, "200.0 ms"},
    {kCards, 0, "one"},
    {kCards, 1, "two"},
    {kSpread, 0, "together"},
    {kSpread, 0.0049, "together"},
    {kSpread, 0.25, "0.25 spoke"},
    {kSpread, 0.496, "1/2 spoke"},
    {kSpread, 0.5, "1/2 spoke"},
    {kSpread, 0.504, "1/2 spoke"},
    {kSpread, 1, "1.00 spoke"},
    {kCardVar, 0, "matched"},
    {kCardVar, 0.15, "+0.9%"},
    {kCardVar, 0.5, "+3.0%"},
    {kCardVar, 1, "+6.0%"},
    {kGovernorSrc, 0, "off"},
    {kGovernorSrc, 1, "host tempo"},
    {kGovernorSrc, 2, "free"},
    {kGovernorSrc, 3, "host lock"},
    {kGovernorMult, 1, "x1/3"},
    {kGovernorMult, 2, "x1/2"},
    {kGovernorMult, 3, "x2/3 dot"},
    {kGovernorMult, 4, "x3/4"},
    {kGovernorMult, 5, "x1"},
    {kGovernorMult, 6, "x4/3"},
    {kGovernorMult, 7, "x3/2 trip"},
    {kGovernorMult, 8, "x2"},
    {kGovernorMult, 9, "x3"},
    {kGovernorMult, 10, "x4"},
    {kBrakeType, 0, "disc"},
    {kBrakeType, 1, "drum"},
    {kBrakeType, 2, "regen"},
    {kBrakeFade, 0, "no fade"},
    {kBrakeFade, 0.0049, "no fade"},
    {kBrakeFade, 0.5, "50%"},
    {kBrakeFade, 1, "100%"},
};

// Parameters that print their number with the row's decimals and unit.
const TextCase kNumberCases[] = {
    {kInertia, 0.35, "0.350"}, {kSpokes, 10, "10"},       {kKick, 4, "4.00"},
    {kBrake, 0.5, "0.50"},     {kPedal, 1, "1.00"},       {kFriction, 0.006, "0.0060"},
    {kDrag, 8e-5, "0.00008"},  {kWobble, 0.15, "0.15"},   {kSpokeVar, 0.3, "0.30"},
    {kPitch, 950, "950 Hz"},   {kDecay, 0.06, "0.060 s"}, {kMotorKv, 1, "1.00"},
    {kMotorR, 2, "2.00"},      {kLevel, 0.5, "0.50"},     {kClutch, 0, "0.00"},
    {kMidiNote, 36, "36"},     {kTach, 1, "1.00 V"},      {kGrease, 0, "0.00"},
    {kBright, 0.35, "0.35"},   {kDrift, 0.15, "0.15"},    {kSeqLen, 16, "16"},
    {kAccent, 0.55, "0.55"},   {kSlide, 60, "60ms"},      {kStretch, -0.6, "-0.60"},
    {kModes, 3, "3"},          {kContact, 1, "1.00"},     {kRing, -0.5, "-0.50"},
    {kLoad, 0, "0.00"},        {kImbalance, 1, "1.00"},   {kStiction, 0, "0.00"},
    {kSync, 0, "0"},           {kSync, 1, "1"},           {kGovernor, 120, "120.0 BPM"},
    {kSpacing, 0.25, "0.25"},
};

// Note names take the integer note: 61.9 becomes 61, 61 mod 12 = 1 gives C#, and 61 / 12 - 1 gives
// octave 4. Values below 0 print off. Seq Root clamps 200 to G9, while Brake Key 200 prints G#15.
TEST_P(DisplayText, SpecialTexts) {
    for (const TextCase& c : kSpecialCases)
        EXPECT_EQ(text(c.id, c.value), c.text) << kParamDescs[c.id].name << " " << c.value;
}

TEST_P(DisplayText, NumberTexts) {
    for (const TextCase& c : kNumberCases)
        EXPECT_EQ(text(c.id, c.value), c.text) << kParamDescs[c.id].name << " " << c.value;
}

TEST(DisplayTextCoverage, EveryParameterIsInOneOfTheTables) {
    std::set<uint32_t> special;
    std::set<uint32_t> number;
    for (const TextCase& c : kSpecialCases) special.insert(c.id);
    for (const TextCase& c : kNumberCases) number.insert(c.id);
    // 29 + 33 = 62 ids, one past kSpacing at 61.
    EXPECT_EQ(special.size(), 29u);
    EXPECT_EQ(number.size(), 33u);
    // Each count is 0 or 1, so the two differ only when the id appears in exactly one table.
    for (uint32_t id = 0; id < kParamCount; ++id)
        EXPECT_NE(special.count(id), number.count(id)) << kParamDescs[id].name;
}

TEST_P(DisplayText, LongTextsAreCut) {
    // Four bytes hold three characters and the terminator: plastic is cut to pla and 0.060 s to
    // 0.0, and the call still returns true.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_TRUE(Params::valueToText(kMaterial, 1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "pla");
    EXPECT_TRUE(Params::valueToText(kDecay, 0.06, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "0.0");
    // A one-byte buffer receives only the terminator.
    char one[1] = {'x'};
    EXPECT_TRUE(Params::valueToText(kPitch, 950, one, 1));
    EXPECT_EQ(one[0], '\0');
    // A null buffer of size 0 is accepted and nothing is written.
    EXPECT_TRUE(Params::valueToText(kPitch, 950, nullptr, 0));
}

TEST_P(DisplayText, HarmlessForAnyValue) {
    // Each id must return true for NaN, both infinities, both extremes and negative zero.
    const double odd[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, -0.0};
    char buffer[64];
    for (uint32_t id = 0; id < kParamCount; ++id)
        for (double v : odd) EXPECT_TRUE(Params::valueToText(id, v, buffer, sizeof buffer));
    // G comes from 2147483647 mod 12 = 7, and the octave from 2147483647 / 12 - 1 = 178956969.
    EXPECT_EQ(text(kBrakeKey, 1e300), "G178956969"); // note 2^31 - 1
}

TEST_P(DisplayText, IdsBeyondTheTablePrintThePlainNumber) {
    // Without a row there is no unit and no row decimals: 3.5 and -0.25 print as given.
    EXPECT_EQ(text(kParamCount, 3.5), "3.5");
    EXPECT_EQ(text(0xffffffffu, -0.25), "-0.25");
}

} // namespace
} // namespace trovane
