// The Win32 window backend inside a top-level window of the test's own, under the thread's
// message loop, as a host would embed it. Input is sent to the child window as the system
// would deliver it; painted pixels are read back from the window.

#include "recording_frame.h"
#include "test_support/win32_parent.h"

#include <visage/widgets.h>
#include <visage/win32/win32_input.h>
#include <visage/win32/win32_text.h>
#include <visage/win32/win32_window_class.h>
#include <visage/win32/window_win32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using visage::KeyCode;

using trovane::testing::Win32Parent;
using trovane::testing::windowPixel;

// Which messages the host's loop keeps for itself instead of dispatching them.
enum class HostLoop { Plain, TakesKeys };

// Takes every queued message off the queue and dispatches it, again and again for at least ms
// milliseconds. It sleeps 2 ms between passes so timers have time to fire. With TakesKeys,
// key-down and character messages are thrown away before dispatch, so any key that still reaches
// the field must arrive by another path.
void pump(HostLoop loop = HostLoop::Plain, int ms = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // A host that uses every key as a shortcut: nothing of it reaches its windows.
            if (loop == HostLoop::TakesKeys && (m.message == WM_KEYDOWN || m.message == WM_CHAR))
                continue;
            // TranslateMessage makes the WM_CHAR messages from key-downs that text input needs.
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        Sleep(2);
    } while (std::chrono::steady_clock::now() < end);
}

// Packs client coordinates as mouse messages carry them. The WORD cast keeps a negative value as
// its 16-bit two's complement, which the backend must sign-extend back.
LPARAM at(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// An editor with two coloured halves, embedded in a host window.
struct Embedded : ::testing::Test {
    // Two RecordingFrames writing to one shared log. resized() splits the client area between them
    // down the middle.
    struct Editor : visage::ApplicationWindow {
        Editor() {
            addChild(left);
            addChild(right);
        }
        void resized() override {
            left.setBounds(0, 0, width() / 2, height());
            right.setBounds(width() / 2, 0, width() / 2, height());
        }
        std::vector<std::string> log;
        RecordingFrame left{"left", &log};
        RecordingFrame right{"right", &log};
    };

    // The colours are set before show, so the first paint already uses them. At 200 by 100 native
    // pixels the halves meet at x 100.
    void SetUp() override {
        ASSERT_NE(host.hwnd, nullptr) << "no window (is DISPLAY set for wine?)";
        editor.left.color = 0xff2040c0;
        editor.right.color = 0xffc06020;
        editor.setNativeWindowDimensions(200, 100);
        editor.show(host.hwnd);
        ASSERT_NE(editor.window(), nullptr);
        // The cast depends on the Win32 backend having made this window, which is what exposes
        // hwnd().
        window = static_cast<visage::WindowWin32*>(editor.window());
        child = window->hwnd();
        // The real pointer rests over the editor, so leave tracking sees it inside.
        POINT inside{100, 50};
        ClientToScreen(child, &inside);
        SetCursorPos(inside.x, inside.y);
        // Lets the messages from window creation and the cursor move be handled before the hover
        // and the log are reset.
        pump();
        // Each test starts with nothing hovered.
        send(WM_MOUSELEAVE, 0, 0);
        editor.log.clear();
    }

    // SendMessageW runs the window procedure at once, so its effects are visible when send
    // returns. The EmbeddedField helpers post their messages instead.
    void send(UINT message, WPARAM w, LPARAM l) { SendMessageW(child, message, w, l); }

    // Declared before editor: members are destroyed in reverse order, so the editor's child window
    // is torn down before its parent.
    Win32Parent host{400, 300};
    Editor editor;
    visage::WindowWin32* window = nullptr;
    HWND child = nullptr;
};

// Each pair is checked in both directions. The last case is a single code point written as a
// surrogate pair in UTF-16, and it must become one UTF-8 sequence.
TEST(Win32Text, Utf16AndUtf8ConvertBothWaysWithPairsJoined) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"Gr\u00fc\u00dfe", "Gr\xc3\xbc\xc3\x9f"
                             "e"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\U0001F600!", "\xf0\x9f\x98\x80!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visage::utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(visage::utf8ToUtf16(c.utf8), c.utf16);
    }
    // Unpaired halves become the replacement character instead of cutting the text.
    const std::string replacement = "\xef\xbf\xbd";
    // A lone high half before 'b' and a lone low half at the start each become one replacement
    // character, and the rest of the text is kept.
    EXPECT_EQ(visage::utf16ToUtf8(std::u16string{u'a', char16_t(0xd83d), u'b'}),
              "a" + replacement + "b");
    EXPECT_EQ(visage::utf16ToUtf8(std::u16string{char16_t(0xde00), u'c'}), replacement + "c");
}

// Units arrive one at a time, as WM_CHAR delivers them. A high half yields an empty string until
// the next unit shows whether it completes a pair. Two high halves in a row give a replacement for
// the first, and the second then pairs with the low half.
TEST(Win32Text, CharacterMessagesJoinSurrogatePairs) {
    const struct {
        std::u16string units;
        std::vector<std::string> texts; // what each unit completes
    } cases[] = {
        {u"a\u00fc", {"a", "\xc3\xbc"}},
        {u"\U0001F600", {"", "\xf0\x9f\x98\x80"}},
        {std::u16string{char16_t(0xd83d), u'x'}, {"", "\xef\xbf\xbdx"}},
        {std::u16string{char16_t(0xde00)}, {"\xef\xbf\xbd"}},
        {std::u16string{char16_t(0xd83d), char16_t(0xd83d), char16_t(0xde00)},
         {"", "\xef\xbf\xbd", "\xf0\x9f\x98\x80"}},
    };
    for (const auto& c : cases) {
        // A fresh joiner per case, so a held high half cannot leak into the next case.
        visage::Utf16Joiner joiner;
        for (size_t i = 0; i < c.units.size(); ++i)
            EXPECT_EQ(joiner.add(c.units[i]), c.texts[i]) << i;
    }
}

// Bit 24 of a key message's lParam marks an extended key; with VK_RETURN it means keypad Enter.
// Shift on its own and F13 have no kit key.
TEST(Win32Input, VirtualKeysMapToKitKeys) {
    constexpr LPARAM kExtended = 1 << 24;
    const struct {
        WPARAM vk;
        LPARAM flags;
        KeyCode key;
    } cases[] = {
        {'A', 0, KeyCode::A},
        {'Z', 0, KeyCode::Z},
        {'0', 0, KeyCode::Number0},
        {'9', 0, KeyCode::Number9},
        {VK_F1, 0, KeyCode::F1},
        {VK_F12, 0, KeyCode::F12},
        {VK_RETURN, 0, KeyCode::Return},
        {VK_RETURN, kExtended, KeyCode::KPEnter},
        {VK_ESCAPE, 0, KeyCode::Escape},
        {VK_BACK, 0, KeyCode::Backspace},
        {VK_DELETE, 0, KeyCode::Delete},
        {VK_LEFT, 0, KeyCode::Left},
        {VK_HOME, 0, KeyCode::Home},
        {VK_NEXT, 0, KeyCode::PageDown},
        {VK_OEM_2, 0, KeyCode::Slash},
        {VK_OEM_PLUS, 0, KeyCode::Equals},
        {VK_SHIFT, 0, KeyCode::Unknown},
        {VK_F13, 0, KeyCode::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visage::keyCodeFromVirtualKey(c.vk, c.flags), c.key) << c.vk;
}

TEST(Win32Input, MouseMessagesGiveButtonsAndModifiers) {
    EXPECT_EQ(visage::buttonsFromMouseWParam(MK_LBUTTON | MK_RBUTTON),
              visage::kMouseButtonLeft | visage::kMouseButtonRight);
    // MK_SHIFT shares the word with the button bits, and only the middle button may come back.
    EXPECT_EQ(visage::buttonsFromMouseWParam(MK_MBUTTON | MK_SHIFT), visage::kMouseButtonMiddle);
    EXPECT_EQ(visage::modifiersFromKeys(true, true, true, true),
              visage::kModifierShift | visage::kModifierRegCtrl | visage::kModifierAlt |
                  visage::kModifierMeta);
    // Only the Shift and Ctrl bits are compared, so any other modifier bits the function adds do
    // not affect the check.
    EXPECT_EQ(visage::modifiersFromMouseWParam(MK_SHIFT | MK_CONTROL) &
                  (visage::kModifierShift | visage::kModifierRegCtrl),
              visage::kModifierShift | visage::kModifierRegCtrl);
    // A double-click message counts as a press of its button. The extra buttons map to no kit
    // button and count as not down.
    const struct {
        UINT message;
        int button;
        bool down;
    } cases[] = {{WM_LBUTTONDOWN, visage::kMouseButtonLeft, true},
                 {WM_LBUTTONDBLCLK, visage::kMouseButtonLeft, true},
                 {WM_RBUTTONUP, visage::kMouseButtonRight, false},
                 {WM_MBUTTONDOWN, visage::kMouseButtonMiddle, true},
                 {WM_XBUTTONDOWN, visage::kMouseButtonNone, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(visage::buttonFromMessage(c.message), c.button) << c.message;
        EXPECT_EQ(visage::isButtonDown(c.message), c.down) << c.message;
    }
    // Coordinates left of or above a captured window are negative.
    const POINT p = visage::clientPointFromLParam(MAKELPARAM(static_cast<WORD>(-5), 7));
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 7);
}

// windowPixel results carry no alpha byte, hence the six-digit values beside the ff-prefixed frame
// colours. x 10 lies in the left half and x 190 in the right.
TEST_F(Embedded, TheEditorIsAChildPaintedFromItsImage) {
    EXPECT_EQ(GetParent(child), host.hwnd);
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
    EXPECT_EQ(windowPixel(child, 10, 50), 0x2040c0u);
    EXPECT_EQ(windowPixel(child, 190, 50), 0xc06020u);

    // A redraw of one half repaints it from the timer.
    editor.right.color = 0xff10a010;
    // redraw only marks the frame; the pump gives the frame timer time to paint the new colour,
    // and the left half must stay as it was.
    editor.right.redraw();
    pump(HostLoop::Plain, 60);
    EXPECT_EQ(windowPixel(child, 190, 50), 0x10a010u);
    EXPECT_EQ(windowPixel(child, 10, 50), 0x2040c0u);

    // Covered and shown again: WM_PAINT brings the picture back.
    InvalidateRect(child, nullptr, TRUE);
    UpdateWindow(child);
    EXPECT_EQ(windowPixel(child, 190, 50), 0x10a010u);
}

// While the button is held the capture keeps every move with the left frame, even at (-10,130).
// The release happens at (150,30), over the right half, so the up is followed by the left frame's
// exit and the right frame's enter.
TEST_F(Embedded, ADragKeepsItsFrameAndReleasesTheCapture) {
    send(WM_MOUSEMOVE, 0, at(20, 20));
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    EXPECT_EQ(GetCapture(), child);
    send(WM_MOUSEMOVE, MK_LBUTTON, at(150, 30));
    send(WM_MOUSEMOVE, MK_LBUTTON, at(-10, 130)); // outside the window, still captured
    EXPECT_FLOAT_EQ(editor.left.last.position.x, -10.0f);
    EXPECT_FLOAT_EQ(editor.left.last.position.y, 130.0f);
    EXPECT_TRUE(editor.left.last.isLeftButtonCurrentlyDown());
    send(WM_LBUTTONUP, 0, at(150, 30));
    EXPECT_EQ(GetCapture(), nullptr);
    const std::vector<std::string> expected = {"left enter", "left down", "left drag",  "left drag",
                                               "left up",    "left exit", "right enter"};
    EXPECT_EQ(editor.log, expected);

    // The right button, with Shift and Ctrl.
    editor.log.clear();
    // The MK_ bits in wParam become the event's Shift and Ctrl state.
    send(WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, at(150, 30));
    EXPECT_TRUE(editor.right.last.isRightButton());
    EXPECT_TRUE(editor.right.last.isShiftDown());
    EXPECT_TRUE(editor.right.last.isCtrlDown());
    send(WM_RBUTTONUP, 0, at(150, 30));
    EXPECT_EQ(editor.log, (std::vector<std::string>{"right down", "right up"}));
}

// When another window takes the capture in the middle of a drag, the drag must end with an up and
// an exit, with no further drag events.
TEST_F(Embedded, ADragWhoseCaptureIsTakenEnds) {
    send(WM_MOUSEMOVE, 0, at(20, 20));
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    SetCapture(host.hwnd);
    ReleaseCapture();
    EXPECT_EQ(editor.log,
              (std::vector<std::string>{"left enter", "left down", "left up", "left exit"}));
}

// No WM_LBUTTONDBLCLK is sent: two plain presses at the same spot must still count as a second
// click.
TEST_F(Embedded, TwoQuickPressesInPlaceAreADoubleClick) {
    send(WM_MOUSEMOVE, 0, at(20, 20));
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    send(WM_LBUTTONUP, 0, at(20, 20));
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    EXPECT_EQ(editor.left.last.repeatClickCount(), 2);
    send(WM_LBUTTONUP, 0, at(20, 20));
}

TEST_F(Embedded, LeavingTheWindowEndsTheHover) {
    send(WM_MOUSEMOVE, 0, at(20, 20));
    send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(editor.log, (std::vector<std::string>{"left enter", "left exit"}));
}

// Wheel messages carry screen coordinates, so the point is converted first. The frame must receive
// client (150,40), which is x 50 inside the right half. One WHEEL_DELTA is a delta of 1, and a
// negative horizontal delta gives -1.
TEST_F(Embedded, TheWheelTakesScreenCoordinates) {
    editor.right.takes_wheel = true;
    POINT screen{150, 40};
    ClientToScreen(child, &screen);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    ASSERT_FALSE(editor.log.empty());
    EXPECT_EQ(editor.log.back(), "right wheel");
    EXPECT_FLOAT_EQ(editor.right.last.wheel_delta_y, 1.0f);
    EXPECT_FLOAT_EQ(editor.right.last.position.x, 50.0f);
    EXPECT_FLOAT_EQ(editor.right.last.position.y, 40.0f);
    send(WM_MOUSEHWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    EXPECT_FLOAT_EQ(editor.right.last.wheel_delta_x, -1.0f);
}

// Resizing the child window from outside updates the editor's native size and its layout: the
// right half now starts at 300 / 2 = 150.
TEST_F(Embedded, TheHostResizesTheChildAndTheEditorFollows) {
    SetWindowPos(child, nullptr, 0, 0, 300, 120, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(editor.nativeWidth(), 300);
    EXPECT_EQ(editor.nativeHeight(), 120);
    EXPECT_FLOAT_EQ(editor.right.x(), 150.0f);

    // The other direction: setting the editor's size resizes the child at once. After pumping,
    // (230,80) is painted in the right half's colour at the new size.
    editor.setNativeWindowDimensions(240, 90);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 90);
    pump();
    EXPECT_EQ(windowPixel(child, 230, 80), 0xc06020u);
}

// The frame timer slows once a second of frames has drawn nothing, and keeps the full rate
// again from the next input or the next frame that draws.
TEST_F(Embedded, AStillPictureSlowsTheFrameTimerUntilInputOrAChange) {
    // Sends frame-timer ticks directly and returns the tick at which the period first leaves the
    // active rate. It returns 0 if the period never changes within four times the threshold.
    const auto restAfterStillFrames = [&] {
        for (int i = 0; i < 4 * visage::FramePacer::kStillFramesBeforeResting; ++i) {
            send(WM_TIMER, visage::WindowWin32::kFrameTimerId, 0);
            if (window->framePeriodMs() != visage::FramePacer::kActivePeriodMs) return i + 1;
        }
        return 0;
    };
    EXPECT_GE(restAfterStillFrames(), visage::FramePacer::kStillFramesBeforeResting);
    EXPECT_EQ(window->framePeriodMs(), visage::FramePacer::kRestingPeriodMs);

    // Any input, here a mouse move, must bring back the active period at once.
    send(WM_MOUSEMOVE, 0, at(20, 20));
    EXPECT_EQ(window->framePeriodMs(), visage::FramePacer::kActivePeriodMs) << "input";

    EXPECT_GE(restAfterStillFrames(), visage::FramePacer::kStillFramesBeforeResting);
    editor.right.color = 0xff10a010;
    editor.right.redraw();
    // One tick after a redraw paints the change and brings back the active period.
    send(WM_TIMER, visage::WindowWin32::kFrameTimerId, 0);
    EXPECT_EQ(window->framePeriodMs(), visage::FramePacer::kActivePeriodMs) << "a change";
    EXPECT_EQ(windowPixel(child, 190, 50), 0x10a010u);
}

// The window class name is derived from the module handle, so each copy of the library registers
// its own class.
TEST_F(Embedded, OneWindowClassPerModuleNamedAfterIt) {
    const HINSTANCE module = visage::currentModule();
    EXPECT_EQ(module, GetModuleHandleW(nullptr)) << "linked into the test program";
    const std::wstring name = visage::windowClassName(module);
    // A handle value other than this module's must give a different class name.
    EXPECT_NE(name, visage::windowClassName(reinterpret_cast<HINSTANCE>(0x7ff000000000)))
        << "another copy of the library is another module";
    wchar_t class_name[128] = {};
    GetClassNameW(child, class_name, 128);
    EXPECT_EQ(std::wstring(class_name), name);
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetClassLongPtrW(child, GCLP_HMODULE)), module);

    // A second window shares the class.
    Editor second;
    second.setNativeWindowDimensions(50, 50);
    second.show(host.hwnd);
    ASSERT_NE(second.window(), nullptr);
    GetClassNameW(static_cast<HWND>(second.window()->nativeHandle()), class_name, 128);
    EXPECT_EQ(std::wstring(class_name), name);
}

// Destroying the parent also destroys the child window. Timer ticks, redraws, resizes and cursor
// changes must then do no harm. close reports true the first time and false after that.
TEST_F(Embedded, AHostThatDestroysItsWindowFirstCrashesNothing) {
    DestroyWindow(host.hwnd);
    EXPECT_FALSE(window->isAlive());
    window->onTimer();
    editor.right.redraw();
    window->onTimer();
    editor.setNativeWindowDimensions(300, 150);
    window->setMouseCursor(visage::MouseCursor::IBeam);
    pump();
    EXPECT_TRUE(editor.close());
    EXPECT_FALSE(editor.close());
}

// A null parent, a handle that names no window and a zero width each make create return null.
TEST(Win32Window, AParentThatIsNoWindowMakesNoWindow) {
    EXPECT_EQ(visage::WindowWin32::create(nullptr, 100, 100), nullptr);
    EXPECT_EQ(visage::WindowWin32::create(reinterpret_cast<HWND>(0x12345678), 100, 100), nullptr);
    Win32Parent host(100, 100);
    EXPECT_EQ(visage::WindowWin32::create(host.hwnd, 0, 100), nullptr);
}

// A text field in the left half; the right half uses no keys.
struct EmbeddedField : Embedded {
    // The field is added before the base SetUp shows the editor, so it is part of the window from
    // its first paint.
    void SetUp() override {
        editor.left.addChild(field);
        field.setBounds(10, 10, 80, 30);
        Embedded::SetUp();
    }
    void click(int x, int y) {
        send(WM_MOUSEMOVE, 0, at(x, y));
        send(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        send(WM_LBUTTONUP, 0, at(x, y));
    }
    // Posted, not sent, so the key messages pass through pump's loop, where a host loop may drop
    // them. The key-up lParam sets bit 30 (the key was down) and bit 31 (it is being released),
    // with a repeat count of 1.
    void postKey(WPARAM vk) {
        PostMessageW(child, WM_KEYDOWN, vk, 1);
        PostMessageW(child, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
    }
    void postText(const std::u16string& text) {
        // One WM_CHAR per UTF-16 unit, so a character outside the BMP arrives as two messages that
        // must be joined.
        for (char16_t unit : text) PostMessageW(child, WM_CHAR, unit, 1);
    }

    visage::TextEditor field;
};

// Clicking the field gives the child the Win32 focus. The posted characters and Return are
// delivered only when pump runs.
TEST_F(EmbeddedField, ClickingTheFieldTakesTheKeyboardAndTypingReachesIt) {
    int enters = 0;
    field.onEnterKey() += [&] { ++enters; };
    click(20, 20);
    EXPECT_EQ(GetFocus(), child);
    postText(u"Gr\u00fc\u00dfe \U0001F600");
    postKey(VK_RETURN);
    pump();
    EXPECT_EQ(field.text().toUtf8(), "Gr\xc3\xbc\xc3\x9f"
                                     "e \xf0\x9f\x98\x80");
    EXPECT_EQ(enters, 1);
}

// The host's loop drops every WM_KEYDOWN and WM_CHAR, yet the field still gets the typing, the
// Backspace and the Escape: "abc" minus one character leaves "ab".
TEST_F(EmbeddedField, KeysForTheFieldPassAHostLoopThatTakesKeys) {
    int escapes = 0;
    field.onEscapeKey() += [&] { ++escapes; };
    click(20, 20);
    postText(u"abc");
    postKey(VK_BACK);
    postKey(VK_ESCAPE);
    pump(HostLoop::TakesKeys);
    EXPECT_EQ(field.text().toUtf8(), "ab");
    EXPECT_EQ(escapes, 1);
}

// host.keysDown records the keys that reach the parent: F5 with no field under the click, Page Up
// which the field does not use, and Ctrl+S.
TEST_F(EmbeddedField, KeysNobodyUsesGoBackToTheHost) {
    click(150, 50); // no text field there: the keys are the host's
    EXPECT_NE(GetFocus(), child);
    SetFocus(child); // a host may still give the child the focus
    postKey(VK_F5);
    pump();
    click(20, 20);
    ASSERT_EQ(GetFocus(), child);
    postKey(VK_PRIOR); // the field does not use it either
    pump();
    // Nor a shortcut with Ctrl.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    postKey('S');
    pump();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    pump();
    EXPECT_EQ(host.keysDown, (std::vector<int>{VK_F5, VK_PRIOR, 'S'}));
    EXPECT_EQ(field.text().toUtf8(), "");
}

TEST_F(EmbeddedField, TheFieldShowsAnIBeam) {
    send(WM_MOUSEMOVE, 0, at(20, 20));
    // WM_SETCURSOR over the field must set the I-beam, and over the right half, which has no
    // field, the arrow.
    send(WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM)));
    send(WM_MOUSEMOVE, 0, at(150, 50));
    send(WM_SETCURSOR, reinterpret_cast<WPARAM>(child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

TEST_F(EmbeddedField, CopyAndPasteUseTheSystemClipboard) {
    const std::string text = "Gr\xc3\xbc\xc3\x9f"
                             "e \xf0\x9f\x98\x80";
    // Text written as UTF-8 must be readable by other programs as CF_UNICODETEXT UTF-16 with the
    // surrogate pair intact.
    visage::writeClipboardText(text);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(data))),
              u"Gr\u00fc\u00dfe \U0001F600");
    GlobalUnlock(data);

    // Text another program put there.
    const std::u16string theirs = u"\u00e9t\u00e9";
    // The buffer includes the terminating zero, which is how CF_UNICODETEXT text ends.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (theirs.size() + 1) * sizeof(char16_t));
    std::char_traits<char16_t>::copy(static_cast<char16_t*>(GlobalLock(memory)), theirs.c_str(),
                                     theirs.size() + 1);
    GlobalUnlock(memory);
    // EmptyClipboard is needed before SetClipboardData. The system owns the memory once the data
    // is set, so it is not freed here.
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    EXPECT_EQ(visage::readClipboardText(), "\xc3\xa9t\xc3\xa9");
}

} // namespace
