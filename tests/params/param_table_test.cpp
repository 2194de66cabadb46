/*
 * Pins the parameter table and its helpers. A checksum covers every column of every row. Further
 * tests pin the name of each id in order, the named id constants, the consistency of each row and
 * a few units and defaults. Separate tests pin the gear ratio table with its names, the rule that
 * turns a ratio value into a gear index, and the rounding and clamped truncation helpers.
 * tableText and fnv1a serve only the checksum test.
 */
#include "params/param_table.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/c_locale.h"

namespace trovane {
namespace {

// Every column of every row in one text, numbers with 17 significant digits.
std::string tableText() {
    // Rows are appended in table order, one line each, so reordering rows also changes the text.
    std::string text;
    for (const ParamDesc& d : kParamDescs) {
        char line[256];
        // Seventeen significant digits print each double uniquely, so a change in the last bit of
        // min, max, default or skew changes the text; stepped is written as 0 or 1 rather than as
        // a bool.
        formatC(line, sizeof line, "%u|%s|%s|%.17g|%.17g|%.17g|%d|%.17g|%d\n", d.id, d.name, d.unit,
                d.min, d.max, d.defaultValue, d.stepped ? 1 : 0, d.skew, d.decimals);
        text += line;
    }
    return text;
}

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // Each byte is XORed in before the multiply, so both the bytes and their order move the hash;
    // reading them as unsigned char keeps bytes above 127 from being sign-extended.
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

TEST(ParamTable, IsLocked) {
    // Changing any id, name, unit, range, default, stepping, skew or decimals moves this
    // checksum. Saved states, presets and host automation depend on every column: change
    // the table only on purpose, and then this literal with it.
    EXPECT_EQ(fnv1a(tableText()), 0xb41aee29edbec8c5ull) << tableText();
}

TEST(ParamTable, NamesInIdOrder) {
    // Sized by kParamCount: extra names fail to compile, and too few leave null entries that fail
    // EXPECT_STREQ.
    const char* const names[kParamCount] = {
        "Inertia",    "Spokes",      "Kick",      "Brake",        "Pedal",         "Friction",
        "Drag",       "Wobble",      "Spoke Var", "Pitch",        "Decay",         "Motor kV",
        "Motor R",    "Brake Lever", "Ratio",     "In Trim",      "Send",          "Out Trim",
        "Level",      "Clutch",      "Key Mode",  "Material",     "MIDI Out",      "MIDI Note",
        "Tach",       "Brake Key",   "Grease",    "Sustain",      "Theme",         "Arp",
        "Voice",      "Bright",      "Drift",     "Chord",        "Latch",         "Priority",
        "Notes",      "Seq Len",     "Seq Div",   "Seq Root",     "Accent",        "Slide",
        "Stretch",    "Strike Pos",  "Modes",     "Contact",      "Ring",          "Page",
        "Load",       "Imbalance",   "Return",    "Stiction",     "Cards",         "Spread",
        "Card Var",   "Sync",        "Governor",  "Governor Src", "Governor Mult", "Brake Type",
        "Brake Fade", "Spacing"};
    for (uint32_t id = 0; id < kParamCount; ++id) {
        // Each row's id must equal its index, since the named constants are used directly as
        // indexes into kParamDescs.
        EXPECT_EQ(kParamDescs[id].id, id);
        EXPECT_STREQ(kParamDescs[id].name, names[id]) << "id " << id;
    }
}

TEST(ParamTable, NamedIdsMatchRows) {
    EXPECT_STREQ(kParamDescs[kInertia].name, "Inertia");
    EXPECT_STREQ(kParamDescs[kMotorKv].name, "Motor kV");
    EXPECT_STREQ(kParamDescs[kMidiNote].name, "MIDI Note");
    EXPECT_STREQ(kParamDescs[kStrikePos].name, "Strike Pos");
    EXPECT_STREQ(kParamDescs[kGovernorMult].name, "Governor Mult");
    EXPECT_STREQ(kParamDescs[kSpacing].name, "Spacing");
    // These ids are pinned by value, so inserting a row before them fails here as well as in the
    // checksum.
    EXPECT_EQ(kTheme, 28u);
    EXPECT_EQ(kPage, 47u);
    EXPECT_EQ(kSync, 55u);
    EXPECT_EQ(kSpacing, 61u);
}

TEST(ParamTable, RowsAreConsistent) {
    for (const ParamDesc& d : kParamDescs) {
        SCOPED_TRACE(d.name);
        EXPECT_LT(d.min, d.max);
        EXPECT_GE(d.defaultValue, d.min);
        EXPECT_LE(d.defaultValue, d.max);
        EXPECT_GT(d.skew, 0.0);
        EXPECT_GE(d.decimals, 0);
        if (d.stepped) {
            EXPECT_EQ(d.min, std::trunc(d.min));
            EXPECT_EQ(d.max, std::trunc(d.max));
            EXPECT_EQ(d.defaultValue, std::trunc(d.defaultValue));
            EXPECT_EQ(d.decimals, 0);
        }
    }
}

TEST(ParamTable, UnitsThatDiffer) {
    EXPECT_STREQ(kParamDescs[kPitch].unit, " Hz");
    EXPECT_STREQ(kParamDescs[kChord].unit, " ms");
    EXPECT_STREQ(kParamDescs[kReturn].unit, " ms");
    EXPECT_STREQ(kParamDescs[kSlide].unit, "ms"); // no blank, unlike Chord and Return
    EXPECT_EQ(kParamDescs[kReturn].defaultValue, kParamDescs[kReturn].min);
    EXPECT_EQ(kParamDescs[kBrakeKey].defaultValue, -1.0);
    EXPECT_EQ(kParamDescs[kDrag].defaultValue, 8e-5);
}

TEST(GearTables, RatiosAndNames) {
    // Each name is the inverse fraction of its ratio: 1/3 is printed 3:1 and 4 is printed 1:4.
    const double ratios[kGearCount] = {1.0 / 3, 0.5, 2.0 / 3, 0.75, 1, 4.0 / 3, 1.5, 2, 3, 4};
    const char* const names[kGearCount] = {"3:1", "2:1", "3:2", "4:3", "1:1",
                                           "3:4", "2:3", "1:2", "1:3", "1:4"};
    for (int32_t i = 0; i < kGearCount; ++i) {
        EXPECT_EQ(kGearTable[i], ratios[i]) << i;
        EXPECT_STREQ(kGearNames[i], names[i]) << i;
    }
}

TEST(GearTables, IndexRule) {
    struct Case {
        double value;
        int32_t index;
    };
    // The cases fit truncating, subtracting one and clamping to 0..9, with NaN giving 0: 5.99
    // truncates to 5 and gives index 4, and 10.0 gives 9.
    const Case cases[] = {
        {0.5, 0},  {1.0, 0},  {1.9, 0},   {2.0, 1},  {5.0, 4},    {5.99, 4}, {9.99, 8},
        {10.0, 9}, {11.0, 9}, {1e300, 9}, {-3.0, 0}, {-1e300, 0}, {NAN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gearIndex(c.value), c.index) << c.value;
    EXPECT_EQ(kGearTable[gearIndex(kParamDescs[kRatio].defaultValue)], 1.0);
    // gearIndex must also be usable in constant expressions.
    static_assert(gearIndex(10.0) == 9);
}

TEST(Numbers, RoundHalfAwayAndTruncation) {
    EXPECT_EQ(roundHalfAway(2.5), 3.0);
    EXPECT_EQ(roundHalfAway(-0.5), -1.0);
    EXPECT_EQ(roundHalfAway(0.4999), 0.0);
    EXPECT_EQ(roundHalfAway(-2.5), -3.0);
    // truncClamped truncates toward zero before clamping, so -0.9 gives 0 and -1.9 gives -1; huge
    // values and NaN land on a bound, NaN on the low one.
    EXPECT_EQ(truncClamped(3.9, 0, 4), 3);
    EXPECT_EQ(truncClamped(-0.9, -5, 5), 0);
    EXPECT_EQ(truncClamped(-1.9, -5, 5), -1);
    EXPECT_EQ(truncClamped(1e20, 0, 11), 11);
    EXPECT_EQ(truncClamped(-1e20, 0, 11), 0);
    EXPECT_EQ(truncClamped(NAN, 2, 11), 2);
}

} // namespace
} // namespace trovane
