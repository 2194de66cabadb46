// The locale-free number formatter and reader that the Windows build uses for every text,
// saved state and preset: fixed expectations on every system, and on Linux a sweep against
// the C library in the C locale, whose texts the Windows build must reproduce byte for byte.

#include "support/c_portable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace trovane {
namespace {

// The buffer is 512 bytes, so longer outputs are cut; a negative return from vformatPortable
// becomes the text "<error>".
std::string portable(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = vformatPortable(buffer, sizeof buffer, format, args);
    va_end(args);
    return length < 0 ? "<error>" : std::string(buffer);
}

TEST(PortableFormat, WritesWhatTheCLocaleWrites) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry pairs a vformatPortable result with glibc's text in the C locale for the same
    // format and value.
    const Case cases[] = {
        {portable("%g", 8e-5), "8e-05"},
        {portable("%g", 950.0), "950"},
        {portable("%g", 0.1234567), "0.123457"},
        {portable("%g", 1e6), "1e+06"},
        {portable("%g", 123456.0), "123456"},
        {portable("%g", 0.0001), "0.0001"},
        {portable("%g", 0.0), "0"},
        {portable("%g", -0.0), "-0"},
        {portable("%.17g", 0.1), "0.10000000000000001"},
        {portable("%.17g", 0.35), "0.34999999999999998"},
        {portable("%.17g", 1e-300), "1e-300"},
        {portable("%.17g", 1.0 / 3), "0.33333333333333331"},
        {portable("%.0f", 0.5), "0"}, // halves to even on the exact binary value
        {portable("%.0f", 2.5), "2"},
        {portable("%.0f", 3.5), "4"},
        {portable("%.1f", 0.25), "0.2"},
        {portable("%.1f", 0.35), "0.3"}, // 0.35 is a little below in binary
        {portable("%.2f", 1e21), "1000000000000000000000.00"},
        {portable("%+.2f V", 1.5), "+1.50 V"},
        {portable("%+.0f%%", -30.0), "-30%"},
        {portable("%.*f%s", 2, 3.14159, " s"), "3.14 s"},
        {portable("%e", 12345.678), "1.234568e+04"},
        {portable("%E", 1e-10), "1.000000E-10"},
        {portable("%G", 1e-10), "1E-10"},
        {portable("%#g", 1.0), "1.00000"},
        {portable("%#.0f", 3.0), "3."},
        {portable("%8.3f|%-8.3f|%08.3f", 3.14159, 3.14159, -3.14159), "   3.142|3.142   |-003.142"},
        {portable("% .1f", 2.0), " 2.0"},
        {portable("%f %F %g", inf, -inf, nan), "inf -INF nan"},
        {portable("%5.1f|", nan), "  nan|"},
        {portable("%a", 1.0), "0x1p+0"},
        {portable("%a", 3.0), "0x1.8p+1"},
        {portable("%A", 0.5), "0X1P-1"},
        {portable("%u %d %ld %lld", 12u, -7, 1234567890L, -9000000000LL),
         "12 -7 1234567890 -9000000000"},
        {portable("%zu %x %X %o %#x", size_t{42}, 255u, 255u, 8u, 16u), "42 ff FF 10 0x10"},
        {portable("%05d|%-5d|%+d|% d", 42, 42, 42, 42), "00042|42   |+42| 42"},
        {portable("%s|%.3s|%6s|%-6s|", "abc", "abcdef", "ab", "ab"), "abc|abc|    ab|ab    |"},
        {portable("%c%c", 'o', 'k'), "ok"},
        {portable("%*d|%-*d|", 4, 7, 4, 7), "   7|7   |"},
        {portable("%*d|", -4, 7), "7   |"},
        {portable("100%%"), "100%"},
        {portable("%n", nullptr), "<error>"},
        {portable("%y", 1), "<error>"},
        {portable("%99999d", 1), "<error>"},
    };
    // Each case is checked separately, so every mismatch is reported.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(PortableFormat, CutsLikeSnprintf) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    auto cut = [](char* out, size_t size, const char* format, ...) {
        va_list args;
        va_start(args, format);
        const int length = vformatPortable(out, size, format, args);
        va_end(args);
        return length;
    };
    // The return is the untruncated length, 6, while the buffer holds "123" and the terminator.
    EXPECT_EQ(cut(buffer, sizeof buffer, "%.2f", 123.25), 6);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(cut(nullptr, 0, "%.1f", 0.5), 3);
    char one[1] = {'x'};
    // Size 0 writes nothing yet still returns the length 1.
    EXPECT_EQ(cut(one, 0, "%d", 5), 1);
    EXPECT_EQ(one[0], 'x');
    // Size 1 holds only the terminator.
    EXPECT_EQ(cut(one, 1, "%d", 5), 1);
    EXPECT_EQ(one[0], '\0');
    std::string wide(5000, 'x');
    // The returned length is not capped by the buffer or by the 512 bytes used above: 5000 comes
    // back although only 3 characters fit.
    EXPECT_EQ(cut(buffer, sizeof buffer, "%s", wide.c_str()), 5000);
    EXPECT_STREQ(buffer, "xxx");
}

TEST(PortableParse, ReadsWhatStrtodReads) {
    struct Case {
        const char* text;
        double value;
        size_t consumed;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Partial numbers stop at the last valid character. "0x" and "0xg" read just the 0, "1e" and
    // "1e+" read just the 1, and a lone sign or point reads nothing. Overflow gives a signed
    // infinity, underflow gives zero, and the smallest subnormal must come back exactly.
    const Case cases[] = {
        {"0.25", 0.25, 4},
        {"  1.5e3 ms", 1500.0, 7},
        {"1,5", 1.0, 1},
        {"-0.5x", -0.5, 4},
        {"+2", 2.0, 2},
        {"0x10", 16.0, 4},
        {"-0x1.8p1", -3.0, 8},
        {"0x", 0.0, 1},
        {"0xg", 0.0, 1},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {"-", 0.0, 0},
        {"+-1", 0.0, 0},
        {".5", 0.5, 2},
        {".", 0.0, 0},
        {"1e", 1.0, 1},
        {"1e+", 1.0, 1},
        {"\t\n\v\f\r 7", 7.0, 7},
        {"inf", inf, 3},
        {"-Infinity", -inf, 9},
        {"1e400", inf, 5},
        {"-1e400", -inf, 6},
        {"1e-400", 0.0, 6},
        {"0.10000000000000001", 0.1, 19},
        {"2999.9999999999995", 2999.9999999999995, 18},
        {"4.9406564584124654e-324", 4.9406564584124654e-324, 23},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        const double value = parseDoublePortable(c.text, &end);
        EXPECT_EQ(value, c.value) << c.text;
        // The sign bit is compared as well, so -0.0 and +0.0, which compare equal, are still told
        // apart.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
    }
    // A value too small even for a subnormal, written without an exponent.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    char* end = nullptr;
    EXPECT_EQ(parseDoublePortable(tiny.c_str(), &end), 0.0);
    EXPECT_EQ(static_cast<size_t>(end - tiny.c_str()), tiny.size());
    // The parenthesised payload belongs to the nan and is consumed; end stops at the trailing x.
    EXPECT_TRUE(std::isnan(parseDoublePortable("nan(123)x", &end)));
    EXPECT_STREQ(end, "x");
    // errno is cleared first, so a leftover value cannot make the overflow check pass.
    errno = 0;
    parseDoublePortable("1e999", nullptr);
    EXPECT_EQ(errno, ERANGE);
}

#if defined(__GLIBC__)
// Many values and formats, each compared with glibc in the C locale.
TEST(PortableFormat, MatchesTheCLibraryAcrossManyValues) {
    // Formats with precision, flags, width and hex, each one applied to every generated value.
    const char* const formats[] = {"%g",   "%.17g", "%.1f",  "%.2f",   "%.0f",     "%+.2f",   "%e",
                                   "%.3e", "%.10g", "%#.3g", "%12.4f", "%-12.4e|", "%015.3f", "%a"};
    // A xorshift sequence from a fixed nonzero seed, so every run tests the same 4000 values.
    uint32_t x = 0x5EED5EED;
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        double v = 0.0;
        // The values cycle through four families by i % 4.
        switch (i % 4) {
        case 0:
            // Thousandths from -50 up to 49.999.
            v = (x % 100000) / 1000.0 - 50.0;
            break; // the editor's ranges
        case 1:
            // Multiples of 0.5 from -500 to 500, which exercise the tie rounding of the %.0f and
            // %.1f formats.
            v = (x % 2001) * 0.5 - 500.0;
            break; // halves
        case 2:
            // The 32-bit integer scaled by 2 to the power -130 through 69, which gives widely
            // spread magnitudes with many significant bits.
            v = std::ldexp(static_cast<double>(x), static_cast<int>(x % 200) - 130);
            break;
        default:
            // Powers of ten from 1e-30 to 1e29 with a random sign.
            v = std::pow(10.0, static_cast<double>(x % 60) - 30.0) * (x & 1 ? -1 : 1);
        }
        for (const char* format : formats) {
            char expected[512];
            std::snprintf(expected, sizeof expected, format, v);
            // ASSERT stops at the first mismatch, so a broken formatter does not flood the log
            // with thousands of failures.
            ASSERT_EQ(portable(format, v), expected) << format << " of " << v;
        }
        char* endPortable = nullptr;
        char* endC = nullptr;
        char text[64];
        // The value is also written to 17 digits and read back by both readers. Value and end
        // pointer must match strtod exactly.
        std::snprintf(text, sizeof text, "%.17g", v);
        ASSERT_EQ(parseDoublePortable(text, &endPortable), std::strtod(text, &endC)) << text;
        ASSERT_EQ(endPortable, endC) << text;
    }
}
#endif

} // namespace
} // namespace trovane
