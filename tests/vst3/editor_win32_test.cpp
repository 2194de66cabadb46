// The editor as a VST3 view on Windows: embedded into a host's window (HWND), driven by the
// host's message loop alone (Windows hosts offer no run loop), resized, removed and released
// cleanly, twice; a knob dragged in it reaches the host as begin, perform and end edit.

#include "editor_checks.h"
#include "test_support/editor_spots.h"
#include "test_support/win32_parent.h"
#include "vst3_host/plug_frame.h"

#include <windows.h>

#include <cmath>
#include <functional>
#include <memory>

namespace trovane::vst3test {
namespace {

using namespace testing::editor_spots;
using testing::Win32Parent;
using vst3host::PlugFrame;
using vst3host::RecordedEdit;

// The dark theme's header face, which the top-left corner shows.
constexpr unsigned int kHeaderFace = 0x1f2125;

class EditorWin32 : public Vst3Test {
protected:
    // The host's message loop; tick runs about every 16 ms as a host's UI timer would.
    static bool pump(const std::function<bool()>& done, const std::function<void()>& tick = {},
                     int maxMs = 5000) {
        return testing::pumpMessages(done, tick, maxMs);
    }
    static void settle() {
        pump([] { return false; }, {}, 50);
    }

    // The editor's view with a frame of its own, embedded in a host's window of its size.
    struct OpenView {
        IPlugView* view = nullptr;
        Ptr<PlugFrame> frame{new PlugFrame};
        ViewRect rect{};
        std::unique_ptr<Win32Parent> parent;
        HWND child = nullptr;
    };
    void open(OpenView& v) {
        v.view = instance->controller()->createView(ViewType::kEditor);
        ASSERT_NE(v.view, nullptr);
        v.view->setFrame(v.frame.get());
        ASSERT_EQ(v.view->getSize(&v.rect), kResultOk);
        v.parent = std::make_unique<Win32Parent>(v.rect.getWidth(), v.rect.getHeight());
        ASSERT_TRUE(v.parent->ok()) << "no host window (is DISPLAY set for wine?)";
        ASSERT_EQ(v.view->attached(v.parent->hwnd, kPlatformTypeHWND), kResultOk);
        v.child = v.parent->child();
        ASSERT_NE(v.child, nullptr);
    }
};

TEST_F(EditorWin32, EmbeddedPaintedResizedRemovedAndReleasedTwice) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        IPlugView* view = nullptr;
        ASSERT_NO_FATAL_FAILURE(createTheOnlyView(*instance, view));
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
        EXPECT_NE(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);

        Ptr<PlugFrame> frame(new PlugFrame);
        ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
        ViewRect rect{};
        ASSERT_NO_FATAL_FAILURE(expectResizableSize(view, rect));

        Win32Parent parent(rect.getWidth(), rect.getHeight());
        ASSERT_TRUE(parent.ok()) << "no host window (is DISPLAY set for wine?)";
        EXPECT_NE(view->attached(parent.hwnd, kPlatformTypeX11EmbedWindowID), kResultOk);
        ASSERT_EQ(view->attached(parent.hwnd, kPlatformTypeHWND), kResultOk);
        EXPECT_NE(view->attached(parent.hwnd, kPlatformTypeHWND), kResultOk);
        // Nothing of the Linux run loop is asked for.
        EXPECT_EQ(frame->timerCount(), 0u);
        const HWND child = parent.child();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD);
        EXPECT_TRUE(pump([&] { return testing::windowPixel(child, 3, 3) == kHeaderFace; }))
            << std::hex << testing::windowPixel(child, 3, 3);

        // Host to editor: sizes are conformed to the editor's proportions and taken.
        ViewRect asked{0, 0, 1400, 900};
        ASSERT_EQ(view->checkSizeConstraint(&asked), kResultOk);
        EXPECT_NEAR(double(asked.getWidth()) / asked.getHeight(), kEditorAspect, 0.01);
        ViewRect bigger{0, 0, 1470, 1071};
        SetWindowPos(parent.hwnd, nullptr, 0, 0, 1470, 1071, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(view->onSize(&bigger), kResultOk);
        ViewRect now{};
        ASSERT_EQ(view->getSize(&now), kResultOk);
        EXPECT_EQ(now.getWidth(), 1470);
        EXPECT_EQ(now.getHeight(), 1071);
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_EQ(client.right, 1470);
        EXPECT_EQ(client.bottom, 1071);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectHostileSizesAnsweredOrRefused(view, *frame));
        settle();

        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_FALSE(IsWindow(child));
        EXPECT_NE(view->removed(), kResultOk);
        EXPECT_EQ(view->release(), 0u);
        EXPECT_EQ(frame->refCount(), 1u);
        settle(); // the wrapper's timers keep running harmlessly without a view
    }
}

TEST_F(EditorWin32, AViewLeftOpenGoesWithTheTerminatedComponent) {
    OpenView v;
    ASSERT_NO_FATAL_FAILURE(open(v));
    settle();
    instance->component()->terminate();
    EXPECT_FALSE(IsWindow(v.child));
    EXPECT_NE(v.view->getSize(&v.rect), kResultOk);
    settle(); // no timer of the terminated instance fires into it
    v.view->release();
}

TEST_F(EditorWin32, AKnobDraggedInTheEditorReachesTheHostAsOneEdit) {
    whileProcessingAndInactive(*instance, [&](bool active) {
        OpenView v;
        ASSERT_NO_FATAL_FAILURE(open(v));
        const HWND child = v.child;
        ASSERT_TRUE(pump([&] { return testing::windowPixel(child, 3, 3) == kHeaderFace; }));

        // While processing the host's audio blocks carry the editor's edits to the plug-in.
        const std::function<void()> block = [&] {
            if (active) instance->process(64);
        };
        const double scale = v.rect.getWidth() / kLogicalWidth;
        const int x = static_cast<int>(std::lround(kKickX * scale));
        const int y = static_cast<int>(std::lround(kKickY * scale));
        const int step = static_cast<int>(std::lround(10 * scale));
        testing::postMouse(child, WM_MOUSEMOVE, 0, x, y);
        pump([] { return false; }, block, 50);
        testing::postMouse(child, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        pump([] { return false; }, block, 50);
        for (int i = 1; i <= 4; ++i) {
            testing::postMouse(child, WM_MOUSEMOVE, MK_LBUTTON, x, y - i * step);
            pump([] { return false; }, block, 50);
        }
        testing::postMouse(child, WM_LBUTTONUP, 0, x, y - 4 * step);
        const auto& edits = instance->handler().edits;
        ASSERT_TRUE(
            pump([&] { return !edits.empty() && edits.back().kind == RecordedEdit::End; }, block))
            << "no edit reached the host";

        ASSERT_NO_FATAL_FAILURE(expectOneRisingKickEdit(*instance));
        v.view->removed();
        v.view->release();
    });
}

// A host that sizes each new view before it attaches it, with rectangles of every kind.
TEST_F(EditorWin32, HostileSizesGivenBeforeAttachingAreTakenAsTheirTwins) {
    Win32Parent parent(980, 714);
    ASSERT_TRUE(parent.ok()) << "no host window (is DISPLAY set for wine?)";
    expectHostileSizesBeforeAttachingTakenAsTheirTwins(*instance, parent.hwnd, kPlatformTypeHWND);
    settle();
}

} // namespace
} // namespace trovane::vst3test
