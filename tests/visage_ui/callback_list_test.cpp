/*
 * Checks visage::CallbackList, a list of callables that run in order on each call. The tests cover
 * how adding, removing by value, replacing, clearing and resetting change what runs and what a
 * call returns, and that a callback may clear the list while it runs. The last test checks that
 * theme colour and value ids fall back to their registered defaults until a palette set on an
 * ancestor frame overrides them.
 */
#include <visage/ui.h>

#include <gtest/gtest.h>

#include <string>

namespace {

int twice(int x) {
    return 2 * x;
}
int thrice(int x) {
    return 3 * x;
}

TEST(CallbackList, AddSetRemoveClearAndReset) {
    std::string trace;
    // The constructor's callback runs first and is what reset brings back.
    visage::CallbackList<void()> list([&] { trace += "o"; });
    list.callback();
    EXPECT_EQ(trace, "o");

    auto a = [&] { trace += "a"; };
    list += a;
    list.add([&] { trace += "b"; });
    trace.clear();
    list.callback();
    EXPECT_EQ(trace, "oab");

    list -= a; // same lambda type
    trace.clear();
    list.callback();
    EXPECT_EQ(trace, "ob");

    // Assignment replaces every entry, including the constructor's.
    list = [&] { trace += "s"; };
    trace.clear();
    list();
    EXPECT_EQ(trace, "s");

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    list.callback();
    // After a clear, reset restores only the constructor's callback, so the trace is "o" again.
    list.reset();
    trace.clear();
    list.callback();
    EXPECT_EQ(trace, "o");
}

TEST(CallbackList, ResultIsTheLastCallbacksOrADefault) {
    visage::CallbackList<int(int)> list;
    // With no callbacks, the call returns a value-initialised int, here 0.
    EXPECT_EQ(list.callback(5), 0);
    list += twice;
    list += thrice;
    // Both run; the result is the last one's, 5 * 3 = 15, not twice's 10.
    EXPECT_EQ(list.callback(5), 15);
    list -= twice; // plain function pointers of one signature match each other
    EXPECT_TRUE(list.isEmpty());

    visage::CallbackList<bool()> flags;
    EXPECT_FALSE(flags.callback());
}

TEST(CallbackList, ACallbackMayChangeTheListWhileItRuns) {
    int runs = 0;
    visage::CallbackList<void()> list;
    list += [&] {
        ++runs;
        list.clear();
    };
    list += [&] { ++runs; };
    // The second callback still runs although the first cleared the list, so runs reaches 2.
    list.callback();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Palette, LookupFallsBackToTheDefaults) {
    // Static, so each id is added once however often the test runs.
    static const visage::theme::ColorId kTestColor =
        visage::theme::ColorId::add("TestColor", 0xff112233);
    static const visage::theme::ValueId kTestValue = visage::theme::ValueId::add("TestValue", 7.0f);
    visage::Frame frame;
    EXPECT_EQ(frame.paletteColor(kTestColor).toARGB(), 0xff112233u);
    EXPECT_FLOAT_EQ(frame.paletteValue(kTestValue), 7.0f);

    visage::Palette palette;
    palette.initWithDefaults();
    palette.setColor(kTestColor, visage::Color(0x80ffffff));
    palette.setValue(kTestValue, 3.0f);
    visage::Frame child;
    frame.addChild(child);
    // The palette is set on the parent after the child joined, and the child's lookups use it.
    frame.setPalette(&palette);
    EXPECT_EQ(child.paletteColor(kTestColor).toARGB(), 0x80ffffffu);
    EXPECT_FLOAT_EQ(child.paletteValue(kTestValue), 3.0f);
    EXPECT_EQ(kTestColor.name(), "TestColor");
}

} // namespace
