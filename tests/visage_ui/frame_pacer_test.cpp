#include <visage/windowing/frame_pacer.h>

#include <gtest/gtest.h>

namespace {

using visage::FramePacer;

// A second of frames that draw nothing slows the timer; a frame that draws or any input brings
// the full rate back at once, and the count of still frames starts again.
TEST(FramePacer, RestsAfterASecondOfStillFramesAndWakesOnAChange) {
    FramePacer pacer;
    EXPECT_EQ(pacer.periodMs(), FramePacer::kActivePeriodMs);
    for (int i = 1; i < FramePacer::kStillFramesBeforeResting; ++i)
        EXPECT_FALSE(pacer.frameDone(false)) << "frame " << i;
    EXPECT_TRUE(pacer.frameDone(false)) << "the second's last still frame";
    EXPECT_EQ(pacer.periodMs(), FramePacer::kRestingPeriodMs);
    EXPECT_FALSE(pacer.frameDone(false)) << "resting already";

    struct Wake {
        const char* what;
        bool (*wake)(FramePacer&);
    };
    const Wake wakes[] = {
        {"a frame that draws", [](FramePacer& p) { return p.frameDone(true); }},
        {"input", [](FramePacer& p) { return p.activity(); }},
    };
    for (const Wake& w : wakes) {
        SCOPED_TRACE(w.what);
        while (!pacer.resting()) pacer.frameDone(false);
        EXPECT_TRUE(w.wake(pacer));
        EXPECT_EQ(pacer.periodMs(), FramePacer::kActivePeriodMs);
        EXPECT_FALSE(w.wake(pacer)) << "awake already";
        // Still frames count from the change: a frame short of a second keeps the full rate.
        for (int i = 1; i < FramePacer::kStillFramesBeforeResting; ++i) pacer.frameDone(false);
        EXPECT_FALSE(pacer.resting());
    }
}

} // namespace
