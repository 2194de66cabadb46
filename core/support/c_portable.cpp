/*
 * Implements printf formatting and strtod parsing that never consult the C locale. vformatPortable
 * walks the format, copies plain characters into an Output and hands each '%' directive to
 * formatOne. formatOne parses flags, width, precision and length into a Directive and dispatches
 * by conversion. Floating-point values go to formatFloating, which uses std::to_chars and then
 * applies C's sign, %g trimming, '#', hex exponent sign and upper case by hand. Integers and
 * pointers go to formatWithLibrary, which runs snprintf on that one field; strings and characters
 * go to emitField. parseDoublePortable handles white space, sign and "0x" itself, reads digits
 * with std::from_chars, and decides overflow or underflow for out-of-range text.
 */
#include "support/c_portable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace trovane {
namespace {

// The largest width or precision accepted. formatOne fails beyond it, and the stack buffers below
// are sized from it.
constexpr int kMaxField = 4096;

// Appends to the caller's buffer, counting what would not fit.
struct Output {
    char* buffer;
    size_t size;
    size_t length = 0;

    void put(char c) {
        // A character is stored only while one byte stays free for the terminating zero, but
        // length counts every character. With size 4, "hello" stores "hel" and length ends at 5,
        // which is what vformatPortable returns.
        if (buffer != nullptr && length + 1 < size) buffer[length] = c;
        ++length;
    }
    void put(const char* text, size_t count) {
        for (size_t i = 0; i < count; ++i) put(text[i]);
    }
    void repeat(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
};

struct Directive {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    int precision = -1; // none given
    char length = 0;    // 'H' hh, 'h', 'l', 'L' ll or long double, 'j', 'z', 't'
    char conversion = 0;
};

// Writes a formatted field: sign or prefix, then the body, padded to the width. Zero padding
// goes between the prefix and the body.
void emitField(Output& out, const Directive& directive, const char* prefix, size_t prefixLength,
               const char* body, size_t bodyLength, bool zeroPad) {
    // With width 8, prefix "-" and body "1.5", pad is 4. The result is "    -1.5", or "-00001.5"
    // when zero padding, or "-1.5    " when left-justified.
    const int pad = std::max(0, directive.width - static_cast<int>(prefixLength + bodyLength));
    if (!directive.left && !zeroPad) out.repeat(' ', pad);
    out.put(prefix, prefixLength);
    if (!directive.left && zeroPad) out.repeat('0', pad);
    out.put(body, bodyLength);
    if (directive.left) out.repeat(' ', pad);
}

// The decimal exponent of a finite nonzero value as %e would print it at this precision.
int exponentAt(double magnitude, int precision) {
    // Room for up to kMaxField digits after the point, plus the leading digit, the point and the
    // exponent.
    char digits[kMaxField + 16];
    const auto r = std::to_chars(digits, digits + sizeof digits, magnitude,
                                 std::chars_format::scientific, precision);
    // The exponent is taken from the rounded text because rounding can raise it. At precision 5,
    // 999999.5 prints as "1.00000e+06", so the exponent is 6, not 5.
    const char* e = std::find(digits, r.ptr, 'e');
    int exponent = 0;
    // from_chars accepts no leading '+', so it is skipped; a '-' is read as part of the number.
    std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exponent);
    return exponent;
}

// Drops the zeros at the end of a fraction (and a point left alone), as %g does.
size_t stripFraction(char* text, size_t length) {
    char* end = text + length;
    char* exponent = std::find(text, end, 'e');
    char* point = std::find(text, exponent, '.');
    // With no point there is nothing to strip, e.g. "100" from fixed form at precision 0.
    if (point == exponent) return length;
    char* last = exponent;
    while (last > point + 1 && last[-1] == '0') --last;
    // A point left with no digits after it goes too, so "100.000" becomes "100".
    if (last == point + 1) --last;
    // Moves the exponent part (empty in fixed form) down over the removed zeros, so "1.50000e+06"
    // becomes "1.5e+06".
    std::memmove(last, exponent, static_cast<size_t>(end - exponent));
    return length - static_cast<size_t>(exponent - last);
}

bool formatFloating(Output& out, const Directive& directive, double value) {
    const bool upper = directive.conversion >= 'A' && directive.conversion <= 'Z';
    // Setting bit 0x20 lower-cases an ASCII letter, so 'G' and 'g' share one case below.
    const char kind = static_cast<char>(directive.conversion | 0x20); // lower case
    char prefix[4];
    size_t prefixLength = 0;
    // signbit rather than value < 0, so -0.0 prints "-0.000000" and a NaN with its sign bit set
    // prints "-nan", as C does.
    if (std::signbit(value))
        prefix[prefixLength++] = '-';
    else if (directive.plus)
        prefix[prefixLength++] = '+';
    else if (directive.space)
        prefix[prefixLength++] = ' ';
    const double magnitude = std::fabs(value);

    // Fixed form of the largest double has 309 integer digits. Those digits plus kMaxField
    // fraction digits fit in this buffer.
    char body[kMaxField + 400];
    size_t length = 0;
    if (!std::isfinite(magnitude)) {
        const char* text =
            std::isnan(magnitude) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        // Infinity and NaN are padded with spaces only, never zeros.
        emitField(out, directive, prefix, prefixLength, text, 3, false);
        return true;
    }
    int precision = directive.precision < 0 ? 6 : std::min(directive.precision, kMaxField);
    std::to_chars_result r{};
    char* const end = body + sizeof body;
    switch (kind) {
    case 'f':
        r = std::to_chars(body, end, magnitude, std::chars_format::fixed, precision);
        break;
    case 'e':
        r = std::to_chars(body, end, magnitude, std::chars_format::scientific, precision);
        break;
    case 'g': {
        // C's rule: P significant digits; fixed form when -4 <= X < P for the exponent X that
        // the exponent form would print.
        const int p = precision == 0 ? 1 : precision;
        // Zero takes exponent 0, so %g of 0 becomes "0.00000" and is then stripped to "0". For
        // 0.0001234 at P 6 the exponent is -4, so fixed form with 9 digits gives "0.000123400",
        // stripped to "0.0001234".
        const int x = magnitude == 0.0 ? 0 : exponentAt(magnitude, p - 1);
        if (x >= -4 && x < p)
            r = std::to_chars(body, end, magnitude, std::chars_format::fixed, p - 1 - x);
        else
            r = std::to_chars(body, end, magnitude, std::chars_format::scientific, p - 1);
        break;
    }
    // to_chars writes no "0x", so it goes into the prefix after the sign; zero padding then lands
    // after "0x". Without a precision the shortest exact hex form is written.
    case 'a':
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = upper ? 'X' : 'x';
        r = directive.precision < 0
                ? std::to_chars(body, end, magnitude, std::chars_format::hex)
                : std::to_chars(body, end, magnitude, std::chars_format::hex, precision);
        break;
    default:
        return false;
    }
    // Any to_chars failure fails the whole call with -1.
    if (r.ec != std::errc()) return false;
    length = static_cast<size_t>(r.ptr - body);

    // '#' keeps the trailing zeros of %g.
    if (kind == 'g' && !directive.alternate) length = stripFraction(body, length);
    if (kind == 'a') {
        // C writes the exponent with a sign and at least one digit; to_chars leaves out "+".
        char* p = std::find(body, body + length, 'p');
        // '+' is inserted only when no sign follows 'p', so "1.8p1" becomes "1.8p+1" and text that
        // already has a sign is left alone.
        if (p != body + length && p[1] != '-' && p[1] != '+') {
            std::memmove(p + 2, p + 1, static_cast<size_t>(body + length - p - 1));
            p[1] = '+';
            ++length;
        }
    }
    if (directive.alternate && std::find(body, body + length, '.') == body + length) {
        // '#' keeps the point even with no digits after it.
        char* mark = std::find_if(body, body + length, [](char c) { return c == 'e' || c == 'p'; });
        // When neither 'e' nor 'p' occurs, mark is the end and the point is appended. %#.0f of 3
        // gives "3." and %#.0e gives "3.e+00".
        std::memmove(mark + 1, mark, static_cast<size_t>(body + length - mark));
        *mark = '.';
        ++length;
    }
    // Upper case is applied after all edits so that hex digits, 'e', 'p' and 'x' are all covered;
    // the "0X" prefix is already set directly.
    if (upper)
        for (size_t i = 0; i < length; ++i)
            if (body[i] >= 'a' && body[i] <= 'z') body[i] = static_cast<char>(body[i] - 0x20);
    // C ignores '0' when '-' is given, so zero padding needs both conditions.
    emitField(out, directive, prefix, prefixLength, body, length,
              directive.zero && !directive.left);
    return true;
}

// Integers and pointers: the C library's conversion of the one field (locale-free), written
// without its width, which emitField does not need here because snprintf pads itself.
template <typename T> bool formatWithLibrary(Output& out, const Directive& directive, T value) {
    char format[32];
    size_t n = 0;
    format[n++] = '%';
    if (directive.left) format[n++] = '-';
    if (directive.plus) format[n++] = '+';
    if (directive.space) format[n++] = ' ';
    if (directive.alternate) format[n++] = '#';
    if (directive.zero) format[n++] = '0';
    // Width and precision are passed as '*' arguments, so the directive's values, including -1 for
    // no precision, reach snprintf unchanged.
    format[n++] = '*';
    format[n++] = '.';
    format[n++] = '*';
    switch (directive.length) {
    case 'H':
        format[n++] = 'h';
        format[n++] = 'h';
        break;
    case 'L':
        format[n++] = 'l';
        format[n++] = 'l';
        break;
    case 0:
        break;
    default:
        // The remaining length codes ('h', 'l', 'j', 'z', 't') are the same single letter in
        // printf.
        format[n++] = directive.length;
    }
    format[n++] = directive.conversion;
    format[n] = '\0';
    char text[kMaxField + 64];
    // A negative precision means none, as in C.
    const int written =
        std::snprintf(text, sizeof text, format, directive.width, directive.precision, value);
    // A field that does not fit the local buffer fails rather than being cut.
    if (written < 0 || static_cast<size_t>(written) >= sizeof text) return false;
    out.put(text, static_cast<size_t>(written));
    return true;
}

bool formatString(Output& out, const Directive& directive, const char* text) {
    // A null string prints "(null)" instead of being read.
    if (text == nullptr) text = "(null)";
    size_t length = 0;
    // With a precision, at most that many characters are read, so the text need not be
    // zero-terminated within them.
    while (text[length] != '\0' &&
           (directive.precision < 0 || length < static_cast<size_t>(directive.precision)))
        ++length;
    emitField(out, directive, "", 0, text, length, false);
    return true;
}

// Each argument is fetched at its promoted type so that the shared va_list stays aligned for later
// directives.
bool formatInteger(Output& out, const Directive& directive, va_list& args) {
    const bool isSigned = directive.conversion == 'd' || directive.conversion == 'i';
    switch (directive.length) {
    case 'L':
        return isSigned ? formatWithLibrary(out, directive, va_arg(args, long long))
                        : formatWithLibrary(out, directive, va_arg(args, unsigned long long));
    case 'l':
        return isSigned ? formatWithLibrary(out, directive, va_arg(args, long))
                        : formatWithLibrary(out, directive, va_arg(args, unsigned long));
    case 'j':
        return isSigned ? formatWithLibrary(out, directive, va_arg(args, intmax_t))
                        : formatWithLibrary(out, directive, va_arg(args, uintmax_t));
    case 'z':
    case 't':
        // size_t and ptrdiff_t have the width of a pointer on the systems we build for.
        return isSigned ? formatWithLibrary(out, directive, va_arg(args, ptrdiff_t))
                        : formatWithLibrary(out, directive, va_arg(args, size_t));
    default:
        // hh and h values arrive promoted to int; the library narrows them.
        return isSigned ? formatWithLibrary(out, directive, va_arg(args, int))
                        : formatWithLibrary(out, directive, va_arg(args, unsigned int));
    }
}

// Reads a width or precision: digits, or '*' taken from the arguments.
int readCount(const char*& p, va_list& args) {
    if (*p == '*') {
        ++p;
        return va_arg(args, int);
    }
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // The clamp keeps a long digit run from overflowing int. "99999" stops at 4097, which
        // formatOne then rejects.
        value = std::min(value * 10 + (*p - '0'), kMaxField + 1);
        ++p;
    }
    return value;
}

bool formatOne(Output& out, const char*& p, va_list& args) {
    Directive directive;
    // Flags may come in any order and may repeat.
    for (;; ++p) {
        if (*p == '-')
            directive.left = true;
        else if (*p == '+')
            directive.plus = true;
        else if (*p == ' ')
            directive.space = true;
        else if (*p == '#')
            directive.alternate = true;
        else if (*p == '0')
            directive.zero = true;
        else
            break;
    }
    directive.width = readCount(p, args);
    if (directive.width < 0) { // a negative '*' width means left-justified
        directive.left = true;
        // INT_MIN cannot be negated, so it becomes a width that the check below rejects.
        directive.width = directive.width == INT_MIN ? kMaxField + 1 : -directive.width;
    }
    if (*p == '.') {
        ++p;
        directive.precision = readCount(p, args);
        // A negative '*' precision counts as none, as in C.
        if (directive.precision < 0) directive.precision = -1;
    }
    if (directive.width > kMaxField || directive.precision > kMaxField) return false;
    switch (*p) {
    case 'h':
        directive.length = p[1] == 'h' ? 'H' : 'h';
        p += p[1] == 'h' ? 2 : 1;
        break;
    case 'l':
        directive.length = p[1] == 'l' ? 'L' : 'l';
        p += p[1] == 'l' ? 2 : 1;
        break;
    case 'L':
    case 'j':
    case 'z':
    case 't':
        directive.length = *p++;
        break;
    default:
        break;
    }
    directive.conversion = *p;
    // A format ending in '%' leaves conversion at zero. The pointer is not moved past the
    // terminator, and the default case fails.
    if (*p != '\0') ++p;
    switch (directive.conversion) {
    case '%':
        out.put('%');
        return true;
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return formatInteger(out, directive, args);
    case 'c': {
        // A char argument arrives promoted to int.
        const char c = static_cast<char>(va_arg(args, int));
        emitField(out, directive, "", 0, &c, 1, false);
        return true;
    }
    case 's':
        // Only narrow strings are accepted; %ls fails.
        return directive.length == 0 && formatString(out, directive, va_arg(args, const char*));
    case 'p':
        return formatWithLibrary(out, directive, va_arg(args, void*));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (directive.length == 'L')
            return formatFloating(out, directive, static_cast<double>(va_arg(args, long double)));
        return formatFloating(out, directive, va_arg(args, double));
    default:
        return false; // %n and anything unknown
    }
}

bool isCSpace(char c) {
    // '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage return, the C
    // locale's white space.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a decimal text that from_chars found out of range is too large (else too small):
// the power of ten of its first significant digit plus its exponent.
bool decimalOverflows(const char* digits, const char* end) {
    // For "1e400", magnitude ends at 0 and 0 + 400 > 0, so it overflows. For "0.001e-400" it ends
    // at -3, giving -403, so it underflows. For ".5e400" it is -1 + 400, so it overflows.
    const char* p = digits;
    long magnitude = 0;
    bool seen = false;
    for (; p < end && isDigit(*p); ++p) {
        if (*p != '0') seen = true;
        if (seen) ++magnitude;
    }
    if (seen) {
        --magnitude; // digits before the point: 10^(n-1)
    } else if (p < end && *p == '.') {
        for (++p; p < end && *p == '0'; ++p) --magnitude;
        --magnitude;
    }
    while (p < end && (isDigit(*p) || *p == '.')) ++p;
    long exponent = 0;
    if (p < end && (*p | 0x20) == 'e') {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        for (; p < end && isDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

} // namespace

double parseDoublePortable(const char* text, char** end) noexcept {
    const char* p = text;
    while (isCSpace(*p)) ++p;
    bool negative = false;
    // The sign is taken here because from_chars accepts no '+'. This also lets the "0x" test below
    // see the digits.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // strtod reads no second sign.
    if (*p == '+' || *p == '-') {
        if (end) *end = const_cast<char*>(text);
        return 0.0;
    }
    std::chars_format form = std::chars_format::general;
    const char* digits = p;
    if (p[0] == '0' && (p[1] | 0x20) == 'x') {
        const char* hex = p + 2;
        // "0x" counts only when a hex digit follows, directly or after a point. For "0xg", general
        // form reads the "0" alone and end points at 'x'.
        if (std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            (hex[0] == '.' && std::isxdigit(static_cast<unsigned char>(hex[1])))) {
            form = std::chars_format::hex;
            digits = hex;
        }
        // Otherwise the "0" alone is read, as strtod does.
    }
    double value = 0.0;
    const std::from_chars_result r =
        std::from_chars(digits, digits + std::strlen(digits), value, form);
    // When nothing is read, end is text itself, not the position after the white space, as with
    // strtod.
    if (r.ptr == digits) {
        if (end) *end = const_cast<char*>(text);
        return 0.0;
    }
    if (r.ec == std::errc::result_out_of_range) {
        errno = ERANGE;
        bool huge = false;
        if (form == std::chars_format::hex) {
            // In hex, no 'p' or a non-negative exponent means too large: "0x1p+5000" overflows and
            // "0x1p-2000" underflows.
            const char* e = std::find_if(digits, r.ptr, [](char c) { return (c | 0x20) == 'p'; });
            huge = e == r.ptr || e[1] != '-';
        } else {
            huge = decimalOverflows(digits, r.ptr);
        }
        // from_chars leaves value untouched when out of range, so it is set here; the sign is
        // applied on return. errno is set only in this case.
        value = huge ? HUGE_VAL : 0.0;
    }
    if (end) *end = const_cast<char*>(r.ptr);
    return negative ? -value : value;
}

int vformatPortable(char* buffer, size_t size, const char* format, va_list args) noexcept {
    // A null buffer becomes size 0, so the call only counts.
    if (buffer == nullptr) size = 0;
    Output out{buffer, size};
    va_list rest;
    // Where va_list is an array type, the parameter args has decayed to a pointer. The local copy
    // is a real va_list that the va_list& parameters below can bind to.
    va_copy(rest, args);
    bool ok = format != nullptr;
    // Stops at the first directive that fails.
    for (const char* p = format; ok && *p != '\0';) {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        ++p;
        ok = formatOne(out, p, rest);
    }
    va_end(rest);
    // The zero goes after the last stored character, also on failure, so the buffer then holds the
    // text up to the failing directive.
    if (size > 0) buffer[std::min(out.length, size - 1)] = '\0';
    // -1 also when the full length exceeds what int can return.
    if (!ok || out.length > static_cast<size_t>(INT_MAX)) return -1;
    return static_cast<int>(out.length);
}

} // namespace trovane
