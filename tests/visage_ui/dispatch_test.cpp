/*
 * Drives a Tree of RecordingFrames through a HeadlessWindow and checks how input is routed by the
 * order of names written to the shared log. The tests cover which frame a press reaches, the
 * coordinates events carry, drags, hover crossings, repeat clicks, keyboard focus, wheel and key
 * bubbling, callback lists beside the virtual hooks, and handlers that delete frames mid-route.
 * Each test builds a fresh Tree: panel fills 200 x 100, a spans 10..60, and b spans 40..90 and is
 * added last.
 */
#include "recording_frame.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// One hit-test row: where the pointer goes down, how a and b are set up, and the single log entry
// expected.
struct PressCase {
    const char* what;
    float x, y;
    bool a_on_top, b_hidden, a_ignores;
    const char* expected;
};

TEST(Dispatch, PressGoesToTheTopmostVisibleFrameUnderThePointer) {
    // 45,45 lies in both a and b. b is added later and wins unless a is on top or b is hidden. At
    // 60,20 the point is on a's right edge, which counts as outside.
    const PressCase cases[] = {
        {"overlap, last added wins", 45, 45, false, false, false, "b down"},
        {"overlap, on-top sibling wins", 45, 45, true, false, false, "a down"},
        {"overlap, hidden sibling skipped", 45, 45, false, true, false, "a down"},
        {"only a", 15, 15, false, false, false, "a down"},
        {"left/top edge inside", 10, 10, false, false, false, "a down"},
        {"right edge outside", 60, 20, false, false, false, "panel down"},
        {"no child", 150, 80, false, false, false, "panel down"},
        {"ignoring frame passes to parent", 15, 15, false, false, true, "panel down"},
    };
    for (const PressCase& c : cases) {
        Tree t;
        t.a.setOnTop(c.a_on_top);
        t.b.setVisible(!c.b_hidden);
        // When a ignores the mouse, the press at 15,15 falls to the panel behind it; b is not
        // under that point.
        t.a.setIgnoresMouseEvents(c.a_ignores, false);
        t.window().mouseDown(c.x, c.y);
        // ASSERT stops this row before log[0] is read when nothing or too much was logged.
        ASSERT_EQ(t.log.size(), 1u) << c.what;
        EXPECT_EQ(t.log[0], c.expected) << c.what;
    }
}

TEST(Dispatch, EventPositionsAreRelativeToTheFrameAndToTheWindow) {
    // Positions are given in logical units and must come back the same at every scale, including a
    // fractional one.
    for (float dpi : {1.0f, 2.0f, 1.25f}) {
        Tree t(dpi);
        t.window().mouseDown(45.5f, 47.25f, visage::kMouseButtonRight, visage::kModifierShift);
        // b starts at 40,40, so window point 45.5,47.25 is 5.5,7.25 inside b.
        EXPECT_FLOAT_EQ(t.b.last.position.x, 5.5f);
        EXPECT_FLOAT_EQ(t.b.last.position.y, 7.25f);
        EXPECT_FLOAT_EQ(t.b.last.windowPosition().x, 45.5f);
        EXPECT_FLOAT_EQ(t.b.last.window_position.y, 47.25f);
        EXPECT_EQ(t.b.last.window_position - t.b.positionInWindow(), t.b.last.position);
        EXPECT_TRUE(t.b.last.isRightButton());
        EXPECT_FALSE(t.b.last.isLeftButton());
        EXPECT_TRUE(t.b.last.isShiftDown());
        // Shift is expected in the lowest bit of the modifier mask.
        EXPECT_EQ(t.b.last.modifiers & 1, 1);
        EXPECT_TRUE(t.b.last.shouldTriggerPopup());
    }
}

TEST(Dispatch, DragAndReleaseGoToThePressedFrameWherever) {
    Tree t;
    t.window().mouseMove(15, 15);
    t.window().mouseDown(15, 15);
    t.window().mouseMove(150, 90);
    // a starts at x 10, so window x 150 gives 140 in a, far outside it.
    EXPECT_FLOAT_EQ(t.a.last.position.x, 140.0f);
    // A drag has no button id, yet still reports the left button as held.
    EXPECT_EQ(t.a.last.button_id, visage::kMouseButtonNone);
    EXPECT_TRUE(t.a.last.isLeftButtonCurrentlyDown());
    t.window().mouseMove(-20, -5);
    // -20 - 10 = -30 and -5 - 10 = -15: positions outside the frame are not clamped.
    EXPECT_FLOAT_EQ(t.a.last.position.x, -30.0f);
    EXPECT_FLOAT_EQ(t.a.last.position.y, -15.0f);
    t.window().mouseMove(170, 80);
    t.window().mouseUp(170, 80);
    // The three moves during the press give three drags. The release at 170,80 is outside a, so
    // a's exit and the panel's enter follow the up.
    const Log expected = {"a enter", "a down", "a drag", "a drag",
                          "a drag",  "a up",   "a exit", "panel enter"};
    EXPECT_EQ(t.log, expected);
    // The enter after a release keeps the pressed frame's coordinates.
    EXPECT_FLOAT_EQ(t.panel.last.position.x, 160.0f);
    t.log.clear();
    // The next move reaches only the panel, with no second enter.
    t.window().mouseMove(171, 80);
    EXPECT_EQ(t.log, Log{"panel move"});
}

TEST(Dispatch, ReleaseInsideThePressedFrameSendsNoCrossing) {
    Tree t;
    t.window().mouseMove(15, 15);
    t.window().mouseDown(15, 15);
    t.window().mouseMove(100, 90);
    t.window().mouseMove(20, 20);
    t.window().mouseUp(20, 20);
    // The release falls back inside a, so no exit or enter is sent, though the drag left a for a
    // while.
    EXPECT_EQ(t.log, (Log{"a enter", "a down", "a drag", "a drag", "a up"}));
}

TEST(Dispatch, HoverSendsEnterMoveAndExitPerLeafFrame) {
    Tree t;
    t.window().mouseMove(15, 15);
    t.window().mouseMove(16, 15);
    // At 100,15 only the panel is under the pointer. Only the deepest frame under the pointer gets
    // enter and exit, never its ancestors as well.
    t.window().mouseMove(100, 15);
    t.window().mouseMove(45, 45);
    t.window().mouseLeave();
    const Log expected = {"a enter",    "a move",  "a exit", "panel enter",
                          "panel exit", "b enter", "b exit"};
    EXPECT_EQ(t.log, expected);
    EXPECT_FLOAT_EQ(t.panel.last.relativePosition().x, -55.0f);
}

TEST(Dispatch, HidingOrRemovingTheHoveredFrameSendsNothingUntilTheNextMove) {
    Tree t;
    t.window().mouseMove(15, 15);
    // Hiding the hovered frame sends no exit by itself.
    t.a.setVisible(false);
    EXPECT_EQ(t.log, Log{"a enter"});
    t.window().mouseMove(16, 15);
    EXPECT_EQ(t.log, (Log{"a enter", "a exit", "panel enter"}));

    Tree u;
    u.window().mouseMove(45, 45);
    // b's removal sends no exit, and the next move enters a, the frame now under 46,45.
    u.panel.removeChild(u.b);
    u.window().mouseMove(46, 45);
    EXPECT_EQ(u.log, (Log{"b enter", "a enter"}));
}

TEST(Dispatch, AFrameAppearingUnderAStillPointerIsEnteredOnTheNextMove) {
    Tree t;
    t.b.setVisible(false);
    t.window().mouseMove(45, 45);
    t.b.setVisible(true);
    // b shown under a still pointer is not entered until the pointer moves.
    EXPECT_EQ(t.log, Log{"a enter"});
    t.window().mouseMove(45, 46);
    EXPECT_EQ(t.log, (Log{"a enter", "a exit", "b enter"}));
}

TEST(Dispatch, AChildIsOnlyReachableInsideItsParent) {
    Tree t;
    RecordingFrame wide("wide", &t.log);
    t.a.addChild(wide);
    wide.setBounds(0, 0, 150, 20); // reaches past a's right edge at 60
    t.window().mouseDown(30, 15);
    t.window().mouseUp(30, 15);
    t.log.clear();
    // Time is moved on so the next press does not count as a repeat of the first.
    t.window().advanceTime(1000);
    t.window().mouseDown(100, 15);
    // wide reaches x 100, but a ends at 60, so the press skips wide and goes to the panel.
    EXPECT_EQ(t.log, Log{"panel down"});
}

TEST(Dispatch, RepeatClicksCountQuickPressesAtOnePlace) {
    Tree t;
    auto press = [&] {
        // Each press is a full down and up at the same spot; the count read is a's last event.
        t.window().click(15, 15);
        return t.a.last.repeatClickCount();
    };
    EXPECT_EQ(press(), 1);
    EXPECT_EQ(press(), 2);
    EXPECT_EQ(press(), 3);
    // 600 ms between presses ends the series.
    t.window().advanceTime(600);
    EXPECT_EQ(press(), 1);
    // A one-pixel move is enough to start over.
    t.window().mouseMove(16, 15);
    EXPECT_EQ(press(), 1) << "a move between presses starts a new series";
    EXPECT_EQ(press(), 2);
    t.window().mouseDown(15, 15, visage::kMouseButtonRight);
    // The series is 1, 2, and then this right press makes 3.
    EXPECT_EQ(t.a.last.repeat_click_count, 3) << "any button continues the series";
    t.window().mouseUp(15, 15, visage::kMouseButtonRight);
    EXPECT_EQ(t.a.last.repeat_click_count, 3) << "release reports the press's count";
}

TEST(Dispatch, FocusMovesOnPressAndKeysBubbleToAcceptingAncestors) {
    Tree t;
    t.panel.setAcceptsKeystrokes(true);
    t.a.setAcceptsKeystrokes(true);
    t.window().click(15, 15);
    EXPECT_TRUE(t.a.hasKeyboardFocus());
    t.log.clear();
    // Neither handler takes the key, so it goes from a up to the accepting panel and keyPress
    // returns false.
    EXPECT_FALSE(t.window().keyPress(visage::KeyCode::A));
    EXPECT_EQ(t.log, (Log{"a key", "panel key"}));
    t.panel.takes_keys = true;
    EXPECT_TRUE(t.window().keyPress(visage::KeyCode::A));

    t.log.clear();
    t.window().click(70, 70); // b does not accept keys: its accepting ancestor takes focus
    // The old focus is blurred before the new one is focused, and both happen before the press.
    EXPECT_EQ(t.log, (Log{"a blur", "panel focus", "b down", "b up"}));
    t.panel.setAcceptsKeystrokes(false);
    t.log.clear();
    t.window().advanceTime(1000);
    t.window().click(70, 70);
    // With no accepting ancestor, focus is dropped and keys then reach no frame.
    EXPECT_EQ(t.log, (Log{"panel blur", "b down", "b up"}));
    EXPECT_FALSE(t.window().keyPress(visage::KeyCode::A));

    t.b.setAcceptsKeystrokes(true);
    t.b.requestKeyboardFocus();
    EXPECT_TRUE(t.b.hasKeyboardFocus());
    // Removing the focused frame from the tree takes its focus away.
    t.panel.removeChild(t.b);
    EXPECT_FALSE(t.b.hasKeyboardFocus());
}

TEST(Dispatch, WheelBubblesUntilTaken) {
    Tree t;
    t.panel.takes_wheel = true;
    // a does not take the wheel, so it moves on to the panel, which does, and the call returns
    // true.
    EXPECT_TRUE(t.window().mouseWheel(15, 15, 0, 1));
    EXPECT_EQ(t.log, (Log{"a wheel", "panel wheel"}));
    EXPECT_FLOAT_EQ(t.panel.last.wheel_delta_y, 1.0f);
    t.panel.takes_wheel = false;
    EXPECT_FALSE(t.window().mouseWheel(15, 15, 0, 1));
}

TEST(Dispatch, CallbackListsReplaceOrFollowTheVirtualHooks) {
    Tree t;
    int extra = 0;
    // A callback added with += leaves the virtual mouseDown running, so "a down" is still logged.
    t.a.onMouseDown() += [&](const visage::MouseEvent&) { ++extra; };
    t.window().click(15, 15);
    EXPECT_EQ(t.log, (Log{"a down", "a up"}));
    EXPECT_EQ(extra, 1);
    // Assignment replaces the virtual hook, so the next click logs only "a up".
    t.a.onMouseDown() = [&](const visage::MouseEvent&) { extra += 10; };
    t.window().advanceTime(1000);
    t.window().click(15, 15);
    EXPECT_EQ(t.log, (Log{"a down", "a up", "a up"}));
    EXPECT_EQ(extra, 11);
    // reset brings back the virtual hook, so "a down" appears again.
    t.a.onMouseDown().reset();
    t.window().advanceTime(1000);
    t.window().click(15, 15);
    EXPECT_EQ(t.log.back(), "a up");
    EXPECT_EQ(t.log[t.log.size() - 2], "a down");
}

TEST(Dispatch, HandlersThatRemoveFramesEndTheirRouteSafely) {
    Tree t;
    auto gone = std::make_unique<RecordingFrame>("gone", &t.log);
    t.panel.addChild(*gone);
    gone->setBounds(150, 10, 20, 20);
    gone->setAcceptsKeystrokes(true);
    gone->onKeyPress() = [&](const visage::KeyEvent&) {
        // The frame is deleted inside its own key handler; the call must still return false and go
        // no further.
        gone.reset();
        return false;
    };
    t.panel.setAcceptsKeystrokes(true);
    gone->requestKeyboardFocus();
    EXPECT_FALSE(t.window().keyPress(visage::KeyCode::A));
    EXPECT_EQ(gone, nullptr);

    auto wheel = std::make_unique<RecordingFrame>("wheel", &t.log);
    t.panel.addChild(*wheel);
    wheel->setBounds(150, 10, 20, 20);
    wheel->onMouseWheel() = [&](const visage::MouseEvent&) {
        wheel.reset();
        return false;
    };
    t.log.clear();
    EXPECT_FALSE(t.window().mouseWheel(155, 15, 0, 1));
    EXPECT_EQ(wheel, nullptr);
}

TEST(Dispatch, AFrameRemovingItselfOnReleaseIsNotTouchedAgain) {
    Tree t;
    // a removes itself from the panel in its release handler. Afterwards a is not sent an exit,
    // and only the panel's enter follows.
    t.a.onMouseUp() += [&](const visage::MouseEvent&) { t.panel.removeChild(t.a); };
    t.window().mouseDown(15, 15);
    t.window().mouseUp(100, 90);
    EXPECT_EQ(t.log, (Log{"a down", "a up", "panel enter"}));
}

} // namespace
