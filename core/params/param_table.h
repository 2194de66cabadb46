/*
 * Holds one row per parameter, read by id: its range, default, stepping, control skew and display
 * decimals. The enum names each id, and a compile-time check ties row i, id i and the last
 * enumerator together, so kParamDescs[id] is always the row of id. conformValue applies a row's
 * clamp and rounding and leaves the NaN check to its caller. The gear tables pair each ratio with
 * its name by position, and gearIndex turns a stepped Ratio, Send or Governor Mult value into that
 * position.
 */
#pragma once

#include <cstdint>

#include "params/numbers.h"

namespace trovane {

// One parameter: what the host, the engine, the saved state, the presets and every editor
// control take its range, default and stepping from. Control position of the editor's
// continuous controls = ((value - min) / (max - min))^skew.
struct ParamDesc {
    // Always equals the row's index in kParamDescs and its ParamId; rowsInIdOrder refuses to
    // compile any other.
    uint32_t id;
    const char* name;
    const char* unit; // suffix of the default display text, leading blank included
    double min;
    double max;
    double defaultValue;
    bool stepped; // integer-valued: stored values are rounded
    // Exponent of the control-position formula above: 1 is linear, and below 1 gives the low end
    // more travel. Pitch (120..3000, skew 0.5) at its default 950: (830 / 2880)^0.5 is about 0.54,
    // just past the middle.
    double skew;
    int32_t decimals; // of the default display text
};

// The length of the table and the bound every id check uses. Adding a parameter needs a row, an
// enumerator and a raised count together: one row too many does not compile, and a count that is
// too high leaves zeroed rows that fail rowsInIdOrder.
inline constexpr uint32_t kParamCount = 62;

// Enumerators count up from 0 in table order, so each name is its row's index; kSpacing must stay
// last.
enum ParamId : uint32_t {
    kInertia = 0,
    kSpokes,
    kKick,
    kBrake,
    kPedal,
    kFriction,
    kDrag,
    kWobble,
    kSpokeVar,
    kPitch,
    kDecay,
    kMotorKv,
    kMotorR,
    kBrakeLever,
    kRatio,
    kInTrim,
    kSend,
    kOutTrim,
    kLevel,
    kClutch,
    kKeyMode,
    kMaterial,
    kMidiOut,
    kMidiNote,
    kTach,
    kBrakeKey,
    kGrease,
    kSustain,
    kTheme,
    kArp,
    kVoice,
    kBright,
    kDrift,
    kChord,
    kLatch,
    kPriority,
    kNotes,
    kSeqLen,
    kSeqDiv,
    kSeqRoot,
    kAccent,
    kSlide,
    kStretch,
    kStrikePos,
    kModes,
    kContact,
    kRing,
    kPage,
    kLoad,
    kImbalance,
    kReturn,
    kStiction,
    kCards,
    kSpread,
    kCardVar,
    kSync,
    kGovernor,
    kGovernorSrc,
    kGovernorMult,
    kBrakeType,
    kBrakeFade,
    kSpacing,
};

// clang-format off
inline constexpr ParamDesc kParamDescs[kParamCount] = {
    //  id  name             unit     min    max    default stepped skew  decimals
    {0,  "Inertia",       "",     0.01,  2,     0.35,   false, 0.5,  3},
    {1,  "Spokes",        "",     1,     48,    10,     true,  1,    0},
    {2,  "Kick",          "",     0.3,   30,    4,      false, 0.45, 2},
    {3,  "Brake",         "",     0,     1,     0,      false, 1,    2},
    {4,  "Pedal",         "",     0,     1,     0,      false, 1,    2},
    {5,  "Friction",      "",     0,     0.05,  0.006,  false, 0.4,  4},
    {6,  "Drag",          "",     0,     0.002, 8e-5,   false, 0.5,  5},
    {7,  "Wobble",        "",     0,     1,     0.15,   false, 1,    2},
    {8,  "Spoke Var",     "",     0,     1,     0.3,    false, 1,    2},
    {9,  "Pitch",         " Hz",  120,   3000,  950,    false, 0.5,  0},
    {10, "Decay",         " s",   0.005, 0.4,   0.06,   false, 0.5,  3},
    {11, "Motor kV",      "",     0.2,   3,     1,      false, 1,    2},
    {12, "Motor R",       "",     0.5,   10,    2,      false, 1,    2},
    {13, "Brake Lever",   "",     0,     1,     0,      true,  1,    0},
    {14, "Ratio",         "",     1,     10,    5,      true,  1,    0},
    {15, "In Trim",       "",     -0.3,  0.3,   0,      false, 1,    2},
    {16, "Send",          "",     1,     10,    5,      true,  1,    0},
    {17, "Out Trim",      "",     -0.3,  0.3,   0,      false, 1,    2},
    {18, "Level",         "",     0,     1,     0.5,    false, 1,    2},
    {19, "Clutch",        "",     0,     1,     0,      false, 1,    2},
    {20, "Key Mode",      "",     0,     1,     0,      true,  1,    0},
    {21, "Material",      "",     0,     4,     0,      true,  1,    0},
    {22, "MIDI Out",      "",     0,     2,     0,      true,  1,    0},
    {23, "MIDI Note",     "",     0,     127,   36,     true,  1,    0},
    {24, "Tach",          " V",   0.02,  2,     1,      false, 1,    2},
    {25, "Brake Key",     "",     -1,    127,   -1,     true,  1,    0},
    {26, "Grease",        "",     0,     1,     0,      false, 1,    2},
    {27, "Sustain",       "",     0,     2,     1,      true,  1,    0},
    {28, "Theme",         "",     0,     3,     0,      true,  1,    0},
    {29, "Arp",           "",     0,     11,    0,      true,  1,    0},
    {30, "Voice",         "",     0,     2,     1,      true,  1,    0},
    {31, "Bright",        "",     0,     1,     0.35,   false, 1,    2},
    {32, "Drift",         "",     0,     1,     0.15,   false, 1,    2},
    {33, "Chord",         " ms",  0,     100,   35,     false, 1,    0},
    {34, "Latch",         "",     0,     2,     0,      true,  1,    0},
    {35, "Priority",      "",     0,     2,     0,      true,  1,    0},
    {36, "Notes",         "",     0,     2,     0,      true,  1,    0},
    {37, "Seq Len",       "",     1,     16,    16,     true,  1,    0},
    {38, "Seq Div",       "",     1,     8,     1,      true,  1,    0},
    {39, "Seq Root",      "",     24,    84,    45,     true,  1,    0},
    {40, "Accent",        "",     0,     1,     0.55,   false, 1,    2},
    {41, "Slide",         "ms",   5,     300,   60,     false, 1,    0},
    {42, "Stretch",       "",     -0.6,  0.6,   0,      false, 1,    2},
    {43, "Strike Pos",    "",     0,     1,     0,      false, 1,    2},
    {44, "Modes",         "",     1,     3,     3,      true,  1,    0},
    {45, "Contact",       "",     0,     2,     1,      false, 1,    2},
    {46, "Ring",          "",     -0.5,  0.5,   0,      false, 1,    2},
    {47, "Page",          "",     0,     3,     0,      true,  1,    0},
    {48, "Load",          "",     0,     1,     0,      false, 1,    2},
    {49, "Imbalance",     "",     0,     1,     0,      false, 1,    2},
    {50, "Return",        " ms",  0.5,   200,   0.5,    false, 0.4,  1},
    {51, "Stiction",      "",     0,     1,     0,      false, 1,    2},
    {52, "Cards",         "",     0,     1,     0,      true,  1,    0},
    {53, "Spread",        "",     0,     1,     0.5,    false, 1,    3},
    {54, "Card Var",      "",     0,     1,     0.15,   false, 1,    3},
    {55, "Sync",          "",     0,     1,     0,      true,  1,    0},
    {56, "Governor",      " BPM", 20,    300,   120,    false, 1,    1},
    {57, "Governor Src",  "",     0,     3,     0,      true,  1,    0},
    {58, "Governor Mult", "",     1,     10,    5,      true,  1,    0},
    {59, "Brake Type",    "",     0,     2,     0,      true,  1,    0},
    {60, "Brake Fade",    "",     0,     1,     0,      false, 1,    2},
    {61, "Spacing",       "",     0,     1,     0,      false, 1,    2},
};
// clang-format on

constexpr bool rowsInIdOrder() {
    // Each row's id must match its position.
    for (uint32_t i = 0; i < kParamCount; ++i)
        if (kParamDescs[i].id != i) return false;
    // The last enumerator must name the last row, which catches an enum that has fallen behind or
    // run ahead of the table.
    return kParamDescs[kSpacing].id == kParamCount - 1;
}
// Evaluated at compile time, so a reordered or short table stops the build.
static_assert(rowsInIdOrder(), "row i must describe id i");

// The store rule minus the NaN check: clamp to min..max, then round a stepped value.
// The caller guarantees id < kParamCount.
inline double conformValue(uint32_t id, double v) noexcept {
    // There is no bounds check here: an id of kParamCount or more reads past the array.
    const ParamDesc& d = kParamDescs[id];
    // NaN would pass clampValue unchanged and come out of the rounding as NaN, which is why
    // Params::store rejects it first.
    v = clampValue(v, d.min, d.max);
    // Spokes (1..48, stepped): 60.4 clamps to 48, and 2.5 rounds to 3. Kick (0.3..30, continuous):
    // 50 gives 30, and 4.17 stays 4.17.
    return d.stepped ? roundHalfAway(v) : v;
}

// Gear ratios indexed by Ratio, Send and Governor Mult; "3:1" names the ratio 1/3.
inline constexpr int32_t kGearCount = 10;
// Ratios rise with the index; index 4 is 1:1, and kGearNames holds each ratio's name at the same
// index.
inline constexpr double kGearTable[kGearCount] = {1.0 / 3, 1.0 / 2, 2.0 / 3, 3.0 / 4, 1.0,
                                                  4.0 / 3, 3.0 / 2, 2.0,     3.0,     4.0};
inline constexpr const char* kGearNames[kGearCount] = {"3:1", "2:1", "3:2", "4:3", "1:1",
                                                       "3:4", "2:3", "1:2", "1:3", "1:4"};

// The one gear index rule: clamp(trunc(v), 1, 10) - 1. NaN gives 0.
constexpr int32_t gearIndex(double v) noexcept {
    // Ratio at its default 5: trunc gives 5, minus 1 gives index 4, ratio 1.0, "1:1". A value of
    // 0.7 gives index 0 (1/3, "3:1") and 12 gives index 9 (4.0, "1:4"), so any value lands inside
    // both tables.
    return truncClamped(v, 1, kGearCount) - 1;
}

} // namespace trovane
