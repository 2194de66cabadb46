// Every sample rate the validators set up, in turn on one instance as they do: each activates
// and plays notes with finite output; a rate below the lowest is refused at set-up already, so
// the activation after an accepted set-up never fails.

#include "fixture.h"
#include "test_support/validator_rates.h"

#include <algorithm>
#include <cmath>

namespace trovane::vst3test {
namespace {

using SampleRates = Vst3Test;

constexpr int32 kBlock = 256;

// Sets up and activates at the rate, plays a few blocks with notes, deactivates. The wheel
// turns (the tachometer and gate bus moves) and every output sample is finite.
void playAt(Instance& in, double rate) {
    SCOPED_TRACE(::testing::Message() << "at " << rate << " Hz");
    ASSERT_TRUE(in.prepare(rate, kBlock));
    bool finite = true;
    float cvPeak = 0;
    for (int block = 0; block < 6; ++block) {
        if (block == 0) in.inEvents().noteOn(0, 60, 0.9f);
        if (block == 1) in.inEvents().noteOn(17, 64, 0.7f);
        if (block == 3) in.inEvents().noteOff(5, 60).noteOff(200, 64);
        ASSERT_EQ(in.process(kBlock), kResultOk);
        for (int32 bus = 0; bus < 2; ++bus) {
            for (int32 ch = 0; ch < 2; ++ch) {
                const float* out = in.output(bus, ch);
                for (int32 j = 0; j < kBlock; ++j) {
                    finite = finite && std::isfinite(out[j]);
                    if (bus == 1) cvPeak = std::max(cvPeak, std::abs(out[j]));
                }
            }
        }
    }
    in.stop();
    EXPECT_TRUE(finite);
    EXPECT_GT(cvPeak, 0.0f) << "the wheel did not turn";
}

TEST_F(SampleRates, EveryRateOfBothValidatorsPlaysInTurn) {
    for (double rate : testing::kVst3ValidatorRates)
        ASSERT_NO_FATAL_FAILURE(playAt(*instance, rate));
    for (double rate : testing::kClapValidatorRates)
        ASSERT_NO_FATAL_FAILURE(playAt(*instance, rate));
    ASSERT_NO_FATAL_FAILURE(playAt(*instance, testing::kLowestRate));
    ASSERT_NO_FATAL_FAILURE(playAt(*instance, testing::kHighestRate));
}

TEST_F(SampleRates, ARateBelowTheLowestIsRefusedAtSetUpAndTheLastGoodOneKept) {
    Vst::IComponent* c = instance->component();
    Vst::IAudioProcessor* p = instance->processor();
    Vst::ProcessSetup good{Vst::kRealtime, Vst::kSample32, kBlock, 44100};
    ASSERT_EQ(p->setupProcessing(good), kResultOk);
    for (double rate : testing::kRefusedRates) {
        Vst::ProcessSetup s{Vst::kRealtime, Vst::kSample32, kBlock, rate};
        EXPECT_NE(p->setupProcessing(s), kResultOk) << rate;
        EXPECT_EQ(c->setActive(1), kResultOk) << "after " << rate;
        EXPECT_EQ(c->setActive(0), kResultOk);
    }
    ASSERT_NO_FATAL_FAILURE(playAt(*instance, testing::kLowestRate));
}

} // namespace
} // namespace trovane::vst3test
