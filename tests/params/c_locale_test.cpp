/*
 * Tests formatC, parseDoubleC and parseUnsignedC, which write and read numbers with a decimal
 * point whatever the process locale. The parameterized tests run under the locales of the
 * UnderLocale fixture. A plain test first checks that the comma locale really writes a comma,
 * because otherwise the point checks would pass vacuously.
 */
#include "support/c_locale.h"

#include <climits>
#include <cstdio>
#include <string>

#include "test_support/locale_fixture.h"

namespace trovane {
namespace {

using CLocaleNumbers = testing::UnderLocale;
TROVANE_UNDER_LOCALES(CLocaleNumbers);

// The result is whatever fits in 64 bytes, which is ample for these formats.
std::string format(const char* fmt, double v) {
    char buffer[64];
    formatC(buffer, sizeof buffer, fmt, v);
    return buffer;
}

TEST(CommaLocale, WouldOtherwiseWriteAComma) {
    if (std::setlocale(LC_ALL, testing::kCommaLocale) == nullptr)
        GTEST_SKIP() << "locale not installed";
    char plain[16];
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    // The C locale is restored before the check, so a failing expectation does not leave later
    // tests under the comma locale.
    std::setlocale(LC_ALL, "C");
    EXPECT_STREQ(plain, "0,5") << "the comma locale does not use a comma: the locale tests "
                                  "below would prove nothing";
}

TEST_P(CLocaleNumbers, FormatsWithAPoint) {
    EXPECT_EQ(format("%.3f", 0.06), "0.060");
    EXPECT_EQ(format("%.17g", 0.1), "0.10000000000000001");
    EXPECT_EQ(format("%g", 8e-5), "8e-05");
    EXPECT_EQ(format("%+.0f%%", -30.0), "-30%");
    char buffer[64];
    formatC(buffer, sizeof buffer, "%u %.17g", 12u, 1234.5);
    EXPECT_STREQ(buffer, "12 1234.5");
}

TEST_P(CLocaleNumbers, FormatCutsLikeSnprintf) {
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Like snprintf, formatC returns the full length (6 for "123.25") and writes only the first 3
    // characters plus the terminator.
    EXPECT_EQ(formatC(buffer, sizeof buffer, "%.2f", 123.25), 6);
    EXPECT_STREQ(buffer, "123");
    // A null buffer of size 0 only measures: "0.5" is 3 characters.
    EXPECT_EQ(formatC(nullptr, 0, "%.1f", 0.5), 3);
    char one[1] = {'x'};
    // Size 0 leaves the buffer untouched; size 1 holds only the terminator.
    formatC(one, 0, "%d", 5);
    EXPECT_EQ(one[0], 'x');
    formatC(one, 1, "%d", 5);
    EXPECT_EQ(one[0], '\0');
}

TEST_P(CLocaleNumbers, ParsesWithAPoint) {
    struct Case {
        const char* text;
        double value;
        size_t consumed;
    };
    // "1,5" stops at the comma, having read 1. Hex is accepted, so "0x10" reads 16. Text that is
    // empty or not a number consumes nothing, and end is left at the start.
    const Case cases[] = {
        {"0.25", 0.25, 4}, {"  1.5e3 ms", 1500.0, 7}, {"1,5", 1.0, 1}, {"-0.5x", -0.5, 4},
        {"0x10", 16.0, 4}, {"abc", 0.0, 0},           {"", 0.0, 0},    {".5", 0.5, 2},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(parseDoubleC(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << c.text;
    }
    // A null end pointer is accepted.
    EXPECT_EQ(parseDoubleC("0.75", nullptr), 0.75);
}

TEST_P(CLocaleNumbers, EveryDoubleReadsBackFromSeventeenDigits) {
    // 17 significant digits are enough for every double to read back exactly.
    const double values[] = {0.1, 1.0 / 3, 8e-5, -0.3, 2999.9999999999995, 1e-300, 0.35};
    for (double v : values) {
        const std::string text = format("%.17g", v);
        EXPECT_EQ(parseDoubleC(text.c_str(), nullptr), v) << text;
    }
}

TEST_P(CLocaleNumbers, ParsesUnsignedDecimals) {
    char* end = nullptr;
    const char* text = " 42 7";
    EXPECT_EQ(parseUnsignedC(text, &end), 42ul);
    // Leading blanks are skipped; end stops after "42", at the space before 7.
    EXPECT_EQ(end, text + 3);
    // "-1" wraps as strtoul does: cast to 32 bits it becomes 4294967295.
    EXPECT_EQ(static_cast<uint32_t>(parseUnsignedC("-1", nullptr)), 4294967295u);
    text = "x";
    EXPECT_EQ(parseUnsignedC(text, &end), 0ul);
    EXPECT_EQ(end, text);
}

} // namespace
} // namespace trovane
