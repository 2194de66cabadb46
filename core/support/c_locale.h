#pragma once

#include <cstdarg>
#include <cstddef>

namespace trovane {

// Number formatting and parsing exactly as in the "C" locale, whatever locale the host has
// set for the process (a host may set one that writes 0,5). Every number in our display
// texts, saved state and preset files goes through these. Main thread only by convention;
// they are thread-safe but not real-time safe.

// snprintf semantics: at most size - 1 characters and a terminating zero (nothing is
// written when size is 0); returns the length the full text would have, or < 0 on error.
int formatC(char* buffer, size_t size, const char* format, ...) noexcept
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int vformatC(char* buffer, size_t size, const char* format, va_list args) noexcept;

// strtod semantics: leading white space skipped, decimal and exponent forms, hexadecimal,
// inf and nan; *end (when end is not null) is set past the last character read, or to
// text when nothing was read.
double parseDoubleC(const char* text, char** end) noexcept;

// strtoul semantics in base 10 (a leading minus sign negates in unsigned arithmetic).
unsigned long parseUnsignedC(const char* text, char** end) noexcept;

} // namespace trovane
