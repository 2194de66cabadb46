// The saved state: its exact bytes, round trips, and what loading makes of odd texts.

#include "default_state.h"
#include "fake_host.h"
#include "plugin/trovane_plugin.h"
#include "streams.h"

#include "test_support/locale_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace trovane {
namespace {

using testing::FakeHost;
using testing::InputStream;
using testing::OutputStream;

// One plug-in to load into, plus helpers: save writes any instance to a string, and load reads a
// string into the fixture's instance and returns stateLoad's answer.
class SavedState : public ::testing::Test {
protected:
    std::string save(TrovanePlugin& p) {
        OutputStream out;
        // EXPECT, not ASSERT, because a fatal gtest assertion cannot appear in a helper that
        // returns a value; a failed save still returns whatever bytes were written.
        EXPECT_TRUE(p.stateSave(out.clap()));
        return out.bytes;
    }
    bool load(const std::string& text) {
        InputStream in(text);
        return plugin->stateLoad(in.clap());
    }
    // Every value the text can reach, as bits, so that a comparison is exact.
    struct Snapshot {
        std::uint64_t values[kParamCount];
        std::uint32_t steps[16];
        std::uint32_t mask;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const {
        Snapshot s{};
        for (std::uint32_t id = 0; id < kParamCount; ++id)
            s.values[id] = std::bit_cast<std::uint64_t>(plugin->params.values[id].load());
        for (int i = 0; i < 16; ++i) s.steps[i] = plugin->guiState.seqSteps[i];
        s.mask = plugin->guiState.arpChordMask;
        return s;
    }

    FakeHost host;
    std::unique_ptr<TrovanePlugin> plugin = std::make_unique<TrovanePlugin>(host.clap());
};

TEST_F(SavedState, AFreshPluginSavesTheDefaultTextExactly) {
    const std::string text = save(*plugin);
    EXPECT_EQ(text.size(), 586u);
    EXPECT_EQ(text, kDefaultStateText);
}

class SavedStateUnderLocale : public SavedState, public ::testing::WithParamInterface<const char*> {
protected:
    // Switches the process locale before each test; ok records whether the named locale exists.
    void SetUp() override { locale.emplace(GetParam()); }
    // Clearing the optional runs the destructor, which puts the previous locale back before the
    // next test.
    void TearDown() override { locale.reset(); }

    // The locale fixture's set-up and tear-down, usable beside the plug-in fixture.
    struct ScopedLocale {
        // The current name is copied into a string at once, since the text setlocale returns may
        // be overwritten by the next setlocale call.
        explicit ScopedLocale(const char* name) : previous(std::setlocale(LC_ALL, nullptr)) {
            ok = std::setlocale(LC_ALL, name) != nullptr;
        }
        ~ScopedLocale() { std::setlocale(LC_ALL, previous.c_str()); }
        std::string previous;
        bool ok = false;
    };
    std::optional<ScopedLocale> locale;
};

TEST_P(SavedStateUnderLocale, BytesAndParsingIgnoreTheHostsLocale) {
    // A locale the system lacks skips the test instead of failing it.
    if (!locale->ok) GTEST_SKIP() << "locale " << GetParam() << " is not installed";
    // The same bytes as under the C locale: saving must write its numbers with a dot whatever the
    // locale says.
    EXPECT_EQ(save(*plugin), kDefaultStateText);

    // Both fixed and exponent notation are read with a dot: 1.5e-2 gives 0.015 for id 10, kDecay.
    ASSERT_TRUE(load("trovane v1\n18 0.25\n10 1.5e-2\n"));
    EXPECT_EQ(plugin->params.values[kLevel], 0.25);
    EXPECT_EQ(plugin->params.values[kDecay], 0.015);
    // A comma is not a decimal point here: "0,75" reads as 0.
    ASSERT_TRUE(load("trovane v1\n18 0,75\n"));
    EXPECT_EQ(plugin->params.values[kLevel], 0.0);
}

TROVANE_UNDER_LOCALES(SavedStateUnderLocale);

TEST_F(SavedState, RandomStatesComeBackBitForBit) {
    // The fixed seed draws the same 200 states on every run, so a failing round can be repeated.
    std::mt19937_64 rng(20261213);
    for (int round = 0; round < 200; ++round) {
        FakeHost sourceHost;
        TrovanePlugin source(sourceHost.clap());
        for (std::uint32_t id = 0; id < kParamCount; ++id) {
            const ParamDesc& row = kParamDescs[id];
            // Each value is drawn within its row's min..max, so storing it is never clamped.
            std::uniform_real_distribution<double> value(row.min, row.max);
            source.params.store(id, value(rng));
        }
        // Awkward doubles too: extremes of the range and the smallest steps next to them.
        source.params.store(kInertia, std::nextafter(0.01, 1.0));
        // -round % 50 is (-round) % 50, which C++ truncates to 0..-49, so drag is 2e-3 divided by
        // 2^(round % 50): round 3 gives 2.5e-4, round 60 gives 2e-3 / 1024.
        source.params.store(kDrag, 2e-3 * std::ldexp(1.0, -round % 50));
        // Full 32-bit random words, so every bit of each step and of the mask must survive the
        // text.
        for (auto& word : source.guiState.seqSteps) word = static_cast<std::uint32_t>(rng());
        source.guiState.arpChordMask = static_cast<std::uint32_t>(rng());

        // Saved from source and loaded into the fixture's own instance, so nothing passes between
        // the two but the text.
        ASSERT_TRUE(load(save(source)));
        for (std::uint32_t id = 0; id < kParamCount; ++id)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(plugin->params.values[id].load()),
                      std::bit_cast<std::uint64_t>(source.params.values[id].load()))
                << "round " << round << " id " << id;
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(plugin->guiState.seqSteps[i], source.guiState.seqSteps[i]);
        ASSERT_EQ(plugin->guiState.arpChordMask, source.guiState.arpChordMask);
    }
}

TEST_F(SavedState, LoadingTouchesNeitherTheWheelNorTheNotesNorTheQueue) {
    ASSERT_TRUE(plugin->activate(48000, 1, 64));
    plugin->wheel.omega = 4;
    plugin->playing.heldCount = 2;
    plugin->playing.seqStep = 3;
    plugin->eventSink({GuiEvent::GestureBegin, 1, 0});
    // Id 9 is kPitch; loading stores the value and nothing else.
    ASSERT_TRUE(load("trovane v1\n9 400\n"));
    EXPECT_EQ(plugin->params.values[kPitch], 400.0);
    EXPECT_EQ(plugin->lastPitch, 950.0); // retuned by the next block, not here
    EXPECT_EQ(plugin->wheel.omega, 4.0);
    EXPECT_EQ(plugin->playing.heldCount, 2);
    EXPECT_EQ(plugin->playing.seqStep, 3);
    // The editor event queued above is neither consumed nor dropped by loading.
    EXPECT_EQ(plugin->guiWriteIndex.load(), 1u);
    EXPECT_EQ(plugin->guiReadIndex.load(), 0u);
}

TEST_F(SavedState, RefusedTextsChangeNothing) {
    const std::string texts[] = {
        "trovane v1",            // the header without a line feed
        "",                      // nothing at all
        "trovane v2\n9 400\n",   // another version
        "Trovane v1\n9 400\n",   // the header is exact
        "trovane\n9 400\n",      // too short
        "\ntrovane v1\n9 400\n", // the header must come first
        " trovane v1\n9 400\n",  // not even a blank before it
    };
    // Taken once; every refused text is compared with this same snapshot, so a partial change by
    // any one of them would show.
    const Snapshot before = snapshot();
    for (const std::string& text : texts) {
        EXPECT_FALSE(load(text)) << '"' << text << '"';
        EXPECT_TRUE(snapshot() == before) << '"' << text << '"';
    }
}

TEST_F(SavedState, ReadErrorsChangeNothing) {
    const Snapshot before = snapshot();
    std::string text = "trovane v1\n9 400\n";
    // failAt 0: the very first read returns -1.
    InputStream failingAtOnce(text, UINT64_MAX, 0);
    EXPECT_FALSE(plugin->stateLoad(failingAtOnce.clap()));
    // Four bytes per call, failing at byte 12: three reads deliver the header and the '9' of the
    // next line, then the fourth fails; nothing may be stored even though the header had been
    // read.
    InputStream failingLater(text, 4, 12);
    EXPECT_FALSE(plugin->stateLoad(failingLater.clap()));
    EXPECT_TRUE(snapshot() == before);
}

// One line-parsing case: the text after the header, the parameter to check and the value expected
// in it.
struct LineCase {
    const char* name;
    const char* body; // after the header line
    std::uint32_t id;
    double value;
};

class SavedStateLines : public SavedState, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SavedStateLines, StoreByTheStoreRuleOrIgnore) {
    const LineCase c = GetParam();
    ASSERT_TRUE(load(std::string("trovane v1\n") + c.body));
    EXPECT_EQ(plugin->params.values[c.id], c.value);
}

// Worked cases: 2.5 on the stepped kSpokes rounds half away to 3, -inf on kPitch clamps to 120,
// NaN and a missing value leave the default 950, a value may sit on the next line, a hex float is
// read, a carriage return is tolerated, and for a repeated id the later line wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedStateLines,
    ::testing::Values(LineCase{"ClampedBelow", "7 -3\n", kWobble, 0},
                      LineCase{"Rounded", "1 17.6\n", kSpokes, 18},
                      LineCase{"RoundedHalfAway", "1 2.5\n", kSpokes, 3},
                      LineCase{"ClampedAbove", "9 1e300\n", kPitch, 3000},
                      LineCase{"Infinite", "9 -inf\n", kPitch, 120},
                      LineCase{"NanIgnored", "9 nan\n", kPitch, 950},
                      LineCase{"IdOutsideIgnored", "70 5\n9 500\n", kPitch, 500},
                      LineCase{"ValueMissing", "9\n", kPitch, 950},
                      LineCase{"ValueOnNextLine", "9\n500\n", kPitch, 500},
                      LineCase{"GarbageIgnored", "x 5\n9 abc\n18 0.125\n", kLevel, 0.125},
                      LineCase{"HexValue", "18 0x1p-2\n", kLevel, 0.25},
                      LineCase{"NoFinalLineFeed", "18 0.125", kLevel, 0.125},
                      LineCase{"LeadingBlanks", "   18    0.375  \n", kLevel, 0.375},
                      LineCase{"CarriageReturn", "18 0.375\r\n9 200\r\n", kPitch, 200},
                      LineCase{"NegativeIdWraps", "-1 5\n", kPitch, 950},
                      LineCase{"MissingKeepsItsValue", "18 0.75\n", kPitch, 950},
                      LineCase{"LastLineWins", "18 0.1\n18 0.2\n", kLevel, 0.2}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(SavedState, TheHeaderLineMayCarryMore) {
    // The header is matched as a prefix: "trovane v12" is accepted while "trovane v2" is refused.
    ASSERT_TRUE(load("trovane v12\n9 500\n"));
    EXPECT_EQ(plugin->params.values[kPitch], 500.0);
}

TEST_F(SavedState, TheHeaderAndALineFeedAloneAreAcceptedAndChangeNothing) {
    const Snapshot before = snapshot();
    // The header alone is a valid state that stores nothing.
    EXPECT_TRUE(load("trovane v1\n"));
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(SavedState, AShortStepLineKeepsTheRemainingSteps) {
    // Only the first three steps come from the text; the rest keep the construction pattern, and
    // the arp line after it is still read.
    ASSERT_TRUE(load("trovane v1\nseq 1 2 3\narp 8\n"));
    const std::uint32_t expected[16] = {1,     2,     3,     0x540, 0x143, 0x040, 0x347, 0x140,
                                        0x140, 0x14A, 0x040, 0x54C, 0x143, 0x140, 0x045, 0x147};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(plugin->guiState.seqSteps[i], expected[i]) << i;
    EXPECT_EQ(plugin->guiState.arpChordMask, 8u);
}

TEST_F(SavedState, AShortStepLineReadsOnIntoTheNextLine) {
    // The step reader runs past the line feed: step 3 takes 12, step 4 takes the 0 of 0.5, and
    // step 5 keeps its default, yet the line is also read on its own as parameter 12.
    ASSERT_TRUE(load("trovane v1\nseq 1 2 3\n12 0.5\n"));
    EXPECT_EQ(plugin->guiState.seqSteps[2], 3u);
    EXPECT_EQ(plugin->guiState.seqSteps[3], 12u);
    EXPECT_EQ(plugin->guiState.seqSteps[4], 0u);
    EXPECT_EQ(plugin->guiState.seqSteps[5], 0x040u);
    EXPECT_EQ(plugin->params.values[kMotorR], 0.5);
}

TEST_F(SavedState, StepWordsAndMaskKeepAll32Bits) {
    // Words out of the 32-bit range end as all ones: -1 and 4294967296 both store 0xFFFFFFFF.
    ASSERT_TRUE(load("trovane v1\nseq -1 4294967295 4294967296 7 8 9 10 11 12 13 14 15 16 17 18 "
                     "19 20\narp 4294967295\n"));
    EXPECT_EQ(plugin->guiState.seqSteps[0], 0xFFFFFFFFu);
    EXPECT_EQ(plugin->guiState.seqSteps[1], 0xFFFFFFFFu);
    EXPECT_EQ(plugin->guiState.seqSteps[15], 19u); // only sixteen numbers are read
    EXPECT_EQ(plugin->guiState.arpChordMask, 0xFFFFFFFFu);
}

TEST_F(SavedState, LinesNeedTheirWordAndABlank) {
    // A bare word, a longer word and a word run into its number are none of them seq or arp lines,
    // so step 0 and the mask keep their defaults.
    ASSERT_TRUE(load("trovane v1\nseq\narp\narpx 5\nseq1 2\n"));
    EXPECT_EQ(plugin->guiState.seqSteps[0], 0x140u);
    EXPECT_EQ(plugin->guiState.arpChordMask, 0u);
    ASSERT_TRUE(load("trovane v1\narp x\n"));
    EXPECT_EQ(plugin->guiState.arpChordMask, 0u);
}

TEST_F(SavedState, OnlyTheFirst4095BytesAreRead) {
    std::string text = "trovane v1\n18 0.5\n";
    // Pads the text to exactly 4089 bytes: 18 bytes of header and first line, then 4070 x's and a
    // line feed.
    text += std::string(4089 - text.size() - 1, 'x') + "\n"; // a line that is ignored
    text += "9 20001\n"; // starts at byte 4089: the cut falls after "9 2000"
    text += "18 0.25\n";
    text.resize(5000, '\n');
    // At 999 bytes per call the loader needs several reads and stops at 4095 bytes in all; the
    // pitch line is cut to "9 2000", and the level line after it is never seen, so level keeps
    // 0.5.
    InputStream in(text, 999);
    ASSERT_TRUE(plugin->stateLoad(in.clap()));
    EXPECT_EQ(in.position, 4095u);
    EXPECT_EQ(plugin->params.values[kPitch], 2000.0);
    EXPECT_EQ(plugin->params.values[kLevel], 0.5);
}

TEST_F(SavedState, StreamsThatMoveFewBytesPerCall) {
    plugin->params.store(kPitch, 1234.5);
    // At 100 bytes per call the 589 bytes take five full writes and one of 89, six calls in all,
    // so the save must keep writing until everything is out.
    OutputStream out(100);
    ASSERT_TRUE(plugin->stateSave(out.clap()));
    EXPECT_EQ(out.bytes.size(), 589u); // "1234.5" is three bytes longer than "950"
    EXPECT_EQ(out.calls, 6);

    FakeHost otherHost;
    TrovanePlugin other(otherHost.clap());
    // The saved text read back at seven bytes per call.
    InputStream in(out.bytes, 7);
    ASSERT_TRUE(other.stateLoad(in.clap()));
    EXPECT_EQ(other.params.values[kPitch], 1234.5);
}

TEST_F(SavedState, AStreamThatStopsAcceptingEndsTheSaveWithFalse) {
    // A stream that takes 0 bytes: the save gives up after that one call instead of trying again.
    OutputStream refusing(0);
    EXPECT_FALSE(plugin->stateSave(refusing.clap()));
    EXPECT_EQ(refusing.calls, 1);
    // 64 bytes per call, failing at 300: four writes of 64, one of 44, then -1; the 300 bytes
    // before the failure stay written.
    OutputStream failing(64, 300);
    EXPECT_FALSE(plugin->stateSave(failing.clap()));
    EXPECT_EQ(failing.bytes, std::string(kDefaultStateText).substr(0, 300));
}

TEST_F(SavedState, TheLongestTextFitsItsBuffer) {
    // Values whose %.17g text is longest, steps and mask at their widest.
    for (std::uint32_t id = 0; id < kParamCount; ++id) {
        const ParamDesc& row = kParamDescs[id];
        // Stepped rows take their minimum, the others the double just above it, whose %.17g text
        // runs to full length.
        plugin->params.store(id, row.stepped ? row.min : std::nextafter(row.min, row.max));
    }
    for (auto& word : plugin->guiState.seqSteps) word = 0xFFFFFFFFu;
    plugin->guiState.arpChordMask = 0xFFFFFFFFu;
    char text[TrovanePlugin::kStateSaveSize];
    // The returned length must equal strlen, so the text ends in a terminator inside the buffer
    // and the count is exact.
    const std::size_t length = plugin->formatState(text, sizeof text);
    EXPECT_LT(length, 2000u);
    EXPECT_EQ(std::strlen(text), length);
}

} // namespace
} // namespace trovane
