// The parameter extension of the built library: the table, the values and the texts both
// ways, as a host reads and types them, in the C locale and in a comma locale.

#include "clap_host/host.h"
#include "loaded_plugin.h"
#include "params/param_table.h"
#include "test_support/locale_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace trovane {
namespace {

using claphost::Host;
using claphost::PluginInstance;
using claphost::PluginLibrary;

// Each test loads the built library first; a fatal failure inside load ends SetUp, so gtest skips
// the test body rather than running it against a missing plugin.
class HostParams : public ::testing::Test, protected testing::LoadedPlugin {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(load()); }
};

TEST_F(HostParams, InfoDescribesEveryRowOfTheTable) {
    // The literal 62 is checked apart from kParamCount, so adding or dropping a table row fails
    // here even though the loop below compares the plugin with that same table.
    EXPECT_EQ(plugin->paramsCount(), 62u);
    for (std::uint32_t i = 0; i < kParamCount; ++i) {
        const auto info = plugin->paramsInfo(i);
        ASSERT_TRUE(info) << i;
        const ParamDesc& row = kParamDescs[i];
        EXPECT_EQ(info->id, i);
        // Every row is automatable and only the stepped flag varies, so any other flag the plugin
        // announces fails this comparison.
        const std::uint32_t flags =
            CLAP_PARAM_IS_AUTOMATABLE | (row.stepped ? std::uint32_t{CLAP_PARAM_IS_STEPPED} : 0u);
        EXPECT_EQ(info->flags, flags) << row.name;
        EXPECT_EQ(info->cookie, nullptr);
        EXPECT_STREQ(info->name, row.name);
        EXPECT_STREQ(info->module, "");
        EXPECT_EQ(info->min_value, row.min);
        EXPECT_EQ(info->max_value, row.max);
        EXPECT_EQ(info->default_value, row.defaultValue);
    }
    // Literal names for two ids, so a table whose rows shift or get renamed fails here even though
    // the loop agrees with itself.
    EXPECT_STREQ(plugin->paramsInfo(61)->name, "Spacing");
    EXPECT_STREQ(plugin->paramsInfo(1)->name, "Spokes");
}

TEST_F(HostParams, IdsBeyondTheTableAreRefusedAndLeaveTheOutputsAlone) {
    const auto* ext = plugin->params();
    ASSERT_NE(ext, nullptr);
    clap_param_info info;
    // The 0xAB fill shows that a refused id writes nothing: the id field must still hold the fill
    // afterwards.
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_FALSE(ext->get_info(plugin->clap(), 62, &info));
    EXPECT_EQ(info.id, 0xABABABABu);

    // Starting at -7 makes any write on refusal visible, for id 62 and for the largest id alike.
    double value = -7;
    EXPECT_FALSE(ext->get_value(plugin->clap(), 62, &value));
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(ext->get_value(plugin->clap(), 0xFFFFFFFFu, &value));

    char text[16] = "untouched";
    EXPECT_FALSE(ext->value_to_text(plugin->clap(), 62, 1.0, text, sizeof text));
    EXPECT_STREQ(text, "untouched");

    // Parsing typed text does not check the id: the leading number is taken, so "-2e3 apples"
    // gives -2000, and only text with no number at all, such as "abc", is refused.
    EXPECT_EQ(plugin->paramsTextToValue(62, "3.5"), 3.5);
    EXPECT_EQ(plugin->paramsTextToValue(1000, "-2e3 apples"), -2000.0);
    EXPECT_FALSE(plugin->paramsTextToValue(62, "abc"));
}

TEST_F(HostParams, ValuesStartAtTheDefaultsAndFollowHostEvents) {
    for (std::uint32_t id = 0; id < kParamCount; ++id)
        EXPECT_EQ(plugin->paramsValue(id), kParamDescs[id].defaultValue) << id;
    claphost::InputEvents in;
    // None of these values is kept exactly as sent: 2.5 reads back as 3, -0.5 as -1 and 7.0 as
    // 0.05, so the flush must adjust values before storing them.
    in.paramValue(0, 1, 2.5).paramValue(0, 25, -0.5).paramValue(0, 5, 7.0);
    claphost::OutputEvents out;
    plugin->paramsFlush(in, out);
    EXPECT_EQ(plugin->paramsValue(1), 3.0);
    EXPECT_EQ(plugin->paramsValue(25), -1.0);
    EXPECT_EQ(plugin->paramsValue(5), 0.05);
}

// A parameter id, a plain value and its text, used both ways: value to display text and typed text
// to value.
struct TextCase {
    std::uint32_t id;
    double value;
    const char* text;
};

// Display texts: every special rule and a sample of the default one.
constexpr TextCase kTexts[] = {
    {13, 0, "off"},         {13, 1, "ON"},
    {14, 5, "1:1"},         {16, 1, "3:1"},
    {14, 10, "1:4"},        {15, 0, "exact"},
    {15, 0.1, "+10%"},      {17, -0.3, "-30%"},
    {20, 0, "kick"},        {20, 1, "gear"},
    {21, 2, "metal"},       {22, 2, "per spoke"},
    {25, -1, "off"},        {25, 60, "C4"},
    {25, 0, "C-1"},         {25, 127, "G9"},
    {27, 1, "brake"},       {28, 1, "control room"},
    {29, 4, "pingpong+"},   {29, 11, "as played"},
    {30, 2, "arp pitched"}, {33, 0, "off"},
    {33, 35, "35 ms"},      {34, 2, "pedal"},
    {35, 1, "highest"},     {36, 2, "seq"},
    {38, 1, "every spoke"}, {38, 3, "1 in 3"},
    {39, 45, "A2"},         {43, 0, "off (whole)"},
    {43, 0.5, "50%"},       {47, 3, "advanced"},
    {50, 0.5, "instant"},   {50, 12.34, "12.3 ms"},
    {52, 1, "two"},         {53, 0, "together"},
    {53, 0.5, "1/2 spoke"}, {53, 0.25, "0.25 spoke"},
    {54, 0, "matched"},     {54, 0.5, "+3.0%"},
    {57, 3, "host lock"},   {58, 3, "x2/3 dot"},
    {58, 7, "x3/2 trip"},   {59, 2, "regen"},
    {60, 0, "no fade"},     {60, 0.5, "50%"},
    {9, 950, "950 Hz"},     {10, 0.06, "0.060 s"},
    {23, 36, "36"},         {55, 1, "1"},
    {41, 60, "60ms"},       {56, 120, "120.0 BPM"},
    {24, 1, "1.00 V"},      {0, 0.35, "0.350"},
    {6, 8e-5, "0.00008"},   {2, 4, "4.00"},
    {61, 0.5, "0.50"},
};

// Typed texts and what they parse to.
constexpr TextCase kParses[] = {
    {20, 1, "gear"},       {20, 0, "KICK"},  {25, 60, "C4"},       {25, -1, "off"},
    {38, 3, "1 in 3"},     {33, 0, "off"},   {33, 35, "35 ms"},    {15, 0, "exact"},
    {43, 0.5, "50%"},      {43, 0.5, "0.5"}, {43, 2, "2"},         {53, 0.5, "1/2 spoke"},
    {9, 950, " 950 HZ "},  {21, 3, "wood"},  {58, 7, "x3/2 trip"}, {14, 2, "2:1"},
    {10, 0.06, "0.060 s"}, {56, 90, "90"},   {13, 1, "on"},        {28, 2, "Paper"},
};

// The locale is set before the plugin loads, and the plugin is released before the locale is
// restored, so no instance outlives the locale it was made under.
class HostParamTexts : public testing::UnderLocale, protected testing::LoadedPlugin {
protected:
    void SetUp() override {
        testing::UnderLocale::SetUp();
        // When the locale base skips the test, returning here keeps the library from being loaded
        // for nothing.
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(load());
    }
    void TearDown() override {
        plugin.reset();
        testing::UnderLocale::TearDown();
    }
};

// Texts are compared exactly, so in the comma locale decimals such as "0.350" and "12.3 ms" must
// still use a point.
TEST_P(HostParamTexts, ValuesReadAsTheirDisplayTexts) {
    for (const TextCase& c : kTexts)
        EXPECT_EQ(plugin->paramsValueToText(c.id, c.value), std::string(c.text))
            << "id " << c.id << " value " << c.value;
}

// Case, surrounding spaces and unit words are accepted (" 950 HZ " gives 950), but a name
// parameter 21 lacks, text with no number, and empty text are refused; the 1e-12 tolerance absorbs
// binary rounding of decimals such as 0.060.
TEST_P(HostParamTexts, TypedTextsParseByNumberScanAndFallback) {
    for (const TextCase& c : kParses) {
        const auto value = plugin->paramsTextToValue(c.id, c.text);
        ASSERT_TRUE(value) << "id " << c.id << " '" << c.text << "'";
        EXPECT_NEAR(*value, c.value, 1e-12) << "id " << c.id << " '" << c.text << "'";
    }
    EXPECT_FALSE(plugin->paramsTextToValue(9, "abc"));
    EXPECT_FALSE(plugin->paramsTextToValue(21, "glass"));
    EXPECT_FALSE(plugin->paramsTextToValue(9, ""));
}

// The size counts the terminator: 4 bytes keep "con" of "control room", and 1 byte leaves only the
// empty string.
TEST_P(HostParamTexts, ATextLongerThanTheBufferIsCut) {
    EXPECT_EQ(plugin->paramsValueToText(28, 1, 4), std::string("con"));
    EXPECT_EQ(plugin->paramsValueToText(9, 950, 1), std::string(""));
}

// Instantiates every TEST_P above once for each locale the macro supplies.
TROVANE_UNDER_LOCALES(HostParamTexts);

} // namespace
} // namespace trovane
