/*
 * Maps each parameter id to a rule for showing its value as text. kSpecialTexts pairs the
 * parameters whose text is not a plain number with rules built by small constexpr helpers.
 * makeRules scatters those into an array indexed by id at compile time. displayRule hands out an
 * entry, and noteName formats a note number as pitch class and octave.
 */
#include "params/display_rules.h"

#include <array>

#include "support/c_locale.h"

namespace trovane {
namespace {

// options() records each list's length as the rule's count; the five material texts cover
// materialOf's clamped range 0..4.
constexpr const char* kMaterialTexts[] = {"card", "plastic", "metal", "wood", "rubber"};
constexpr const char* kMidiOutTexts[] = {"off", "one note", "per spoke"};
constexpr const char* kSustainTexts[] = {"off", "brake", "pedal"};
constexpr const char* kThemeTexts[] = {"dark", "control room", "paper", "rad"};
constexpr const char* kArpTexts[] = {"off",       "up",       "down",    "pingpong",
                                     "pingpong+", "converge", "diverge", "thumb",
                                     "pinky",     "walk",     "random",  "as played"};
constexpr const char* kVoiceTexts[] = {"off", "fixed pitch", "arp pitched"};
constexpr const char* kLatchTexts[] = {"off", "on", "pedal"};
constexpr const char* kPriorityTexts[] = {"last", "highest", "lowest"};
constexpr const char* kNotesTexts[] = {"off", "arp", "seq"};
constexpr const char* kPageTexts[] = {"play", "body", "notes", "advanced"};
constexpr const char* kGovernorSrcTexts[] = {"off", "host tempo", "free", "host lock"};
constexpr const char* kGovernorMultTexts[kGearCount] = {
    "x1/3", "x1/2", "x2/3 dot", "x3/4", "x1", "x4/3", "x3/2 trip", "x2", "x3", "x4"};
constexpr const char* kBrakeTypeTexts[] = {"disc", "drum", "regen"};

// N is deduced from the array, so count always equals the number of texts passed.
template <int32_t N> constexpr DisplayRule options(const char* const (&texts)[N]) {
    DisplayRule r;
    r.kind = DisplayRule::Options;
    r.options = texts;
    r.count = N;
    return r;
}

// Accepts only arrays of exactly kGearCount texts, so a gear list of another length does not
// compile.
constexpr DisplayRule gear(const char* const (&texts)[kGearCount]) {
    DisplayRule r;
    r.kind = DisplayRule::Gear;
    r.options = texts;
    r.count = kGearCount;
    return r;
}

// Below the threshold a fixed text; at and above it another fixed text.
constexpr DisplayRule twoWords(double threshold, const char* low, const char* high) {
    DisplayRule r;
    r.kind = DisplayRule::Labelled;
    r.threshold = threshold;
    r.low = low;
    r.high = high;
    return r;
}

// Below the threshold a fixed text; at and above it v x scale printed with format.
constexpr DisplayRule labelled(double threshold, const char* low, const char* format,
                               double scale = 1.0) {
    DisplayRule r;
    r.kind = DisplayRule::Labelled;
    r.threshold = threshold;
    r.low = low;
    r.format = format;
    r.scale = scale;
    return r;
}

constexpr DisplayRule magnitudeLabelled(double threshold, const char* low, const char* format,
                                        double scale) {
    // The same rule as labelled() with the magnitude flag set; at scale 100 a value of 0.25 is
    // printed as +25% by "%+.0f%%".
    DisplayRule r = labelled(threshold, low, format, scale);
    r.magnitude = true;
    return r;
}

// Returns a copy of r with a band and its text added; kSpread puts one at 0.495..0.505.
constexpr DisplayRule withBand(DisplayRule r, double bandLow, double bandHigh, const char* text) {
    r.bandLow = bandLow;
    r.bandHigh = bandHigh;
    r.bandText = text;
    return r;
}

// The note name of clamp(trunc(v), 0, highest); below the threshold `low` when given.
constexpr DisplayRule noteName(int32_t highest, double threshold = 0.0, const char* low = nullptr) {
    DisplayRule r;
    r.kind = DisplayRule::NoteName;
    // Here count holds the highest note rather than a number of options, as in division().
    r.count = highest;
    r.threshold = threshold;
    r.low = low;
    return r;
}

constexpr DisplayRule division(const char* low, const char* format, int32_t highest) {
    DisplayRule r;
    r.kind = DisplayRule::Division;
    r.low = low;
    r.format = format;
    r.count = highest;
    return r;
}

struct SpecialText {
    uint32_t id;
    DisplayRule rule;
};

// Every parameter whose display text is not its plain number.
constexpr SpecialText kSpecialTexts[] = {
    {kBrakeLever, twoWords(0.5, "off", "ON")},
    {kRatio, gear(kGearNames)},
    {kInTrim, magnitudeLabelled(0.005, "exact", "%+.0f%%", 100.0)},
    {kSend, gear(kGearNames)},
    {kOutTrim, magnitudeLabelled(0.005, "exact", "%+.0f%%", 100.0)},
    {kKeyMode, twoWords(0.5, "kick", "gear")},
    {kMaterial, options(kMaterialTexts)},
    {kMidiOut, options(kMidiOutTexts)},
    {kBrakeKey, noteName(INT32_MAX, 0.0, "off")},
    {kSustain, options(kSustainTexts)},
    {kTheme, options(kThemeTexts)},
    {kArp, options(kArpTexts)},
    {kVoice, options(kVoiceTexts)},
    {kChord, labelled(0.5, "off", "%.0f ms")},
    {kLatch, options(kLatchTexts)},
    {kPriority, options(kPriorityTexts)},
    {kNotes, options(kNotesTexts)},
    {kSeqDiv, division("every spoke", "1 in %d", 8)},
    {kSeqRoot, noteName(127)},
    {kStrikePos, labelled(0.001, "off (whole)", "%.0f%%", 100.0)},
    {kPage, options(kPageTexts)},
    {kReturn, labelled(0.6, "instant", "%.1f ms")},
    {kCards, twoWords(0.5, "one", "two")},
    {kSpread, withBand(labelled(0.005, "together", "%.2f spoke"), 0.495, 0.505, "1/2 spoke")},
    {kCardVar, labelled(0.005, "matched", "+%.1f%%", 6.0)}, // second card's detuning, percent
    {kGovernorSrc, options(kGovernorSrcTexts)},
    {kGovernorMult, gear(kGovernorMultTexts)},
    {kBrakeType, options(kBrakeTypeTexts)},
    {kBrakeFade, labelled(0.005, "no fade", "%.0f%%", 100.0)},
};

// Every id missing from kSpecialTexts keeps a value-initialized DisplayRule, and a repeated id
// takes its last entry. Because kDisplayRules is a constant expression, an id at or past
// kParamCount stops compilation.
constexpr std::array<DisplayRule, kParamCount> makeRules() {
    std::array<DisplayRule, kParamCount> rules{};
    for (const SpecialText& s : kSpecialTexts) rules[s.id] = s.rule;
    return rules;
}

constexpr std::array<DisplayRule, kParamCount> kDisplayRules = makeRules();

constexpr const char* kPitchClasses[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                           "F#", "G",  "G#", "A",  "A#", "B"};

} // namespace

// id must be below kParamCount; it is not checked here.
const DisplayRule& displayRule(uint32_t id) noexcept {
    return kDisplayRules[id];
}

void noteName(int32_t k, char* buffer, uint32_t size) noexcept {
    // Adding 12 before the second modulo keeps a negative k in 0..11: k = -1 gives 11, so B.
    const int32_t pitchClass = ((k % 12) + 12) % 12;
    // The 64-bit subtraction cannot overflow for any int32 k. Octaves start at -1: k = 60 gives 60
    // / 12 - 1 = 4 (C4), and k = -1 gives (-1 - 11) / 12 - 1 = -2.
    const int64_t octave = (int64_t{k} - pitchClass) / 12 - 1;
    formatC(buffer, size, "%s%d", kPitchClasses[pitchClass], static_cast<int>(octave));
}

} // namespace trovane
