#pragma once

#include <cstdarg>
#include <cstddef>

namespace trovane {

// Number texts that never look at a locale. printf formatting: floating-point conversions go
// through std::to_chars (exact, correctly rounded, always a point), the rest through the C
// library's locale-free integer, character and string conversions. For C runtimes whose printf
// either follows the process locale or rounds and writes exponents its own way (the Windows one).
//
// snprintf semantics: at most size - 1 characters and a terminating zero (nothing is written
// when size is 0); returns the length of the full text, or -1 for a conversion it does not
// know (%n among them) or a field wider than it writes (over 4096 characters).
int vformatPortable(char* buffer, size_t size, const char* format, va_list args) noexcept;

// strtod in the C locale, built on std::from_chars (which reads no locale): leading white
// space, a sign, decimal and exponent forms, "0x" hexadecimal, inf, infinity and nan; *end
// (when end is not null) past the last character read, or text when nothing was read. Out of
// range: 0 or infinity with the sign, and errno set to ERANGE.
double parseDoublePortable(const char* text, char** end) noexcept;

} // namespace trovane
