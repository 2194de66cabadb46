#pragma once

#include <cstdint>

#include "params/param_table.h"

namespace trovane {

// How the display text of a parameter is made. Most rows print their value with the row's
// decimals and unit; the rows listed in kDisplayRules below have texts of their own.
struct DisplayRule {
    enum Kind : uint8_t {
        Number,   // value with "%.*f%s", the row's decimals and unit
        Options,  // options[clamp(trunc(v), 0, count - 1)]
        Gear,     // options[gearIndex(v)], ten texts
        Labelled, // below the threshold `low`; in the band `bandText`; else `high` or format
        NoteName, // below the threshold `low` (when given); else the note name of
                  // clamp(trunc(v), 0, count)
        Division, // trunc(v) < 2: `low`; else min(trunc(v), count) with format (an int)
    };

    Kind kind = Number;
    const char* const* options = nullptr;
    int32_t count = 0; // options; highest note or division
    double threshold = 0.0;
    bool magnitude = false; // compare abs(v) with the threshold
    const char* low = nullptr;
    const char* high = nullptr;   // fixed text at and above the threshold
    const char* format = nullptr; // else v x scale with this format (a double)
    double scale = 1.0;
    double bandLow = 0.0; // bandLow < v < bandHigh prints bandText
    double bandHigh = 0.0;
    const char* bandText = nullptr;
};

// The rule of parameter id (id < kParamCount).
const DisplayRule& displayRule(uint32_t id) noexcept;

// The name of MIDI note k ("C-1" for 0, "C4" for 60, "G9" for 127), written with "%s%d".
void noteName(int32_t k, char* buffer, uint32_t size) noexcept;

} // namespace trovane
