#pragma once

#include <cctype>
#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace trovane::testing {

// Runs a test once in the C locale and once in a locale whose decimal point is a comma, as a
// host may set for the whole process. Skips only when that locale is not installed.
class UnderLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        previous = std::setlocale(LC_ALL, nullptr);
        if (std::setlocale(LC_ALL, GetParam()) == nullptr)
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, previous.c_str()); }

private:
    std::string previous;
};

#if defined(_WIN32)
inline constexpr const char* kCommaLocale = "German_Germany.1252";
#else
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";
#endif

inline std::string localeName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

} // namespace trovane::testing

#define TROVANE_UNDER_LOCALES(Suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(Locales, Suite,                                                       \
                             ::testing::Values("C", ::trovane::testing::kCommaLocale),             \
                             ::trovane::testing::localeName)
