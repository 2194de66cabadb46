#pragma once

#include <cstdint>

#include "params/param_table.h"
#include "shared/relaxed.h"

namespace trovane {

// The current value of every parameter, indexed by id. Read freely from any thread; each
// entry is read and written whole. Every writer goes through store(), so each entry always
// lies in its row's min..max and is a whole number for a stepped row.
struct Params {
    Relaxed<double> values[kParamCount];

    Params() noexcept; // every entry at its row's default

    // The store rule: an id above 61 or a NaN value is ignored (returns false); otherwise
    // the value is clamped to min..max, rounded halves away from zero when the row is
    // stepped, and written.
    bool store(uint32_t id, double value) noexcept;

    // The display text of value for parameter id, snprintf-style: at most size - 1
    // characters and a terminating zero, a longer text cut. Always true. Numbers are
    // written as the C locale writes them, whatever locale the host has set.
    static bool valueToText(uint32_t id, double value, char* buffer, uint32_t size) noexcept;

    // Parses typed text for parameter id (any id; above 61 only a plain number is read).
    // On success writes out and returns true; otherwise false with out untouched.
    // Main thread only: may format up to 4097 display texts.
    static bool textToValue(uint32_t id, const char* text, double* out) noexcept;

    // Equal after trimming blanks and tabs at both ends, with A-Z folded to a-z.
    static bool sameText(const char* a, const char* b) noexcept;
};

} // namespace trovane
