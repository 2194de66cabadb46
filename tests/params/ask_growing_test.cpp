// Asking a system call for a text of unknown length: the buffer grows to the size the answer
// asks for, however long the text and however it changes between the calls.

#include "support/ask_growing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trovane {
namespace {

// A text of that many characters that shows where it was cut.
std::wstring textOf(size_t length) {
    std::wstring text;
    for (size_t i = 0; i < length; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

// What a query answers and was offered, call by call.
struct Asked {
    std::optional<std::wstring> answer;
    std::vector<std::uint32_t> sizes;
};

// A query that answers as the system does with the texts given, one per call (the last one
// repeats); an empty text is a failure. Stops answering after 20 calls.
Asked ask(const std::vector<std::wstring>& texts) {
    Asked asked;
    asked.answer = askGrowing([&](std::uint32_t size, wchar_t* buffer) -> std::uint32_t {
        asked.sizes.push_back(size);
        if (asked.sizes.size() > 20) return 0;
        const std::wstring& text = texts[std::min(asked.sizes.size(), texts.size()) - 1];
        if (text.empty()) return 0;
        const auto length = static_cast<std::uint32_t>(text.size());
        if (length + 1 > size) return length + 1;
        text.copy(buffer, length);
        buffer[length] = L'\0';
        return length;
    });
    return asked;
}

TEST(AskGrowing, TheBufferGrowsToWhatTheAnswerNeeds) {
    struct Case {
        const char* what;
        std::vector<size_t> lengths; // of the text at each call; 0 for a failure
        std::optional<size_t> answer;
        std::vector<std::uint32_t> sizes;
    };
    const Case cases[] = {
        {"short", {3}, 3, {261}},
        {"MAX_PATH characters, which fit with the zero", {260}, 260, {261}},
        {"one more than fits", {261}, 261, {261, 262}},
        {"past MAX_PATH", {300}, 300, {261, 301}},
        {"far past MAX_PATH", {1000}, 1000, {261, 1001}},
        {"longer at the second call", {300, 1000}, 1000, {261, 301, 1001}},
        {"shorter at the second call", {1000, 20}, 20, {261, 1001}},
        {"a failure", {0}, std::nullopt, {261}},
        {"a failure at the second call", {300, 0}, std::nullopt, {261, 301}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> texts;
        for (size_t length : c.lengths) texts.push_back(textOf(length));
        const Asked asked = ask(texts);
        const std::optional<std::wstring> expected =
            c.answer ? std::optional<std::wstring>(textOf(*c.answer)) : std::nullopt;
        EXPECT_EQ(asked.answer, expected) << c.what;
        EXPECT_EQ(asked.sizes, c.sizes) << c.what;
    }
}

// An answer of the very size offered claims that the text fits and does not: the buffer
// still grows, and the question is not asked again and again with the same size.
TEST(AskGrowing, AnAnswerOfTheSizeOfferedStillGrowsTheBuffer) {
    std::vector<std::uint32_t> sizes;
    const std::optional<std::wstring> answer =
        askGrowing([&](std::uint32_t size, wchar_t* buffer) -> std::uint32_t {
            sizes.push_back(size);
            if (sizes.size() == 1) return size;
            if (sizes.size() > 20) return 0;
            buffer[0] = L'x';
            buffer[1] = L'\0';
            return 1;
        });
    EXPECT_EQ(answer, std::optional<std::wstring>(L"x"));
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{261, 262}));
}

} // namespace
} // namespace trovane
