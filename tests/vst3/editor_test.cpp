// The editor as a VST3 view: embedded into a host's X11 window under a private X server,
// driven by the host's run loop through the frame, resized, removed and released cleanly,
// twice; a knob dragged in it reaches the host as begin, perform and end edit.

#include "editor_checks.h"
#include "test_support/editor_spots.h"
#include "test_support/x_parent.h"
#include "test_support/x_session.h"
#include "vst3_host/plug_frame.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace trovane::vst3test {
namespace {

using vst3host::PlugFrame;
using vst3host::RecordedEdit;

using namespace testing::editor_spots;

void* windowParent(unsigned long id) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}

class Editor : public Vst3Test {
protected:
    void SetUp() override {
        if (!testing::ensureXServer()) GTEST_SKIP() << "no X server (no Xvfb, DISPLAY unset)";
        Vst3Test::SetUp();
    }
    bool pump(PlugFrame& frame, const std::function<bool()>& done, int maxMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (std::chrono::steady_clock::now() < end) {
            frame.pumpFds(16);
            frame.fireTimers();
            if (done()) return true;
        }
        return done();
    }

    // The editor's view with a frame of its own, and a host's window of the view's size.
    struct OpenView {
        IPlugView* view = nullptr;
        Ptr<PlugFrame> frame{new PlugFrame};
        ViewRect rect{};
        std::unique_ptr<testing::XParent> parent;
    };
    void open(OpenView& v) {
        v.view = instance->controller()->createView(ViewType::kEditor);
        ASSERT_NE(v.view, nullptr);
        v.view->setFrame(v.frame.get());
        ASSERT_EQ(v.view->getSize(&v.rect), kResultOk);
        v.parent = std::make_unique<testing::XParent>(v.rect.getWidth(), v.rect.getHeight());
    }
};

TEST_F(Editor, EmbeddedDrivenByTheRunLoopResizedRemovedAndReleasedTwice) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        IPlugView* view = nullptr;
        ASSERT_NO_FATAL_FAILURE(createTheOnlyView(*instance, view));
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        EXPECT_NE(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
        auto scale = vst3host::query<IPlugViewContentScaleSupport>(view);
        ASSERT_TRUE(scale);

        Ptr<PlugFrame> frame(new PlugFrame);
        ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
        EXPECT_EQ(frame->timerCount(), 1u); // the wrapper's own tick

        ViewRect rect{};
        ASSERT_NO_FATAL_FAILURE(expectResizableSize(view, rect));

        testing::XParent parent(rect.getWidth(), rect.getHeight());
        testing::XPointer pointer;
        ASSERT_TRUE(parent.ok());
        EXPECT_NE(view->attached(windowParent(parent.id()), kPlatformTypeHWND), kResultOk);
        ASSERT_EQ(view->attached(windowParent(parent.id()), kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        EXPECT_NE(view->attached(windowParent(parent.id()), kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        // The editor's timer and its X connection now run from the host's loop.
        EXPECT_EQ(frame->timerCount(), 2u);
        EXPECT_EQ(frame->fdCount(), 1u);
        if (pointer.ok()) {
            EXPECT_TRUE(pump(*frame, [&] { return pointer.childPainted(parent.id()); }));
        }

        // Host to editor: sizes are conformed to the editor's proportions and taken.
        ViewRect asked{0, 0, 1400, 900};
        ASSERT_EQ(view->checkSizeConstraint(&asked), kResultOk);
        EXPECT_NEAR(double(asked.getWidth()) / asked.getHeight(), kEditorAspect, 0.01);
        ViewRect bigger{0, 0, 1470, 1071};
        EXPECT_EQ(view->onSize(&bigger), kResultOk);
        ViewRect now{};
        ASSERT_EQ(view->getSize(&now), kResultOk);
        EXPECT_EQ(now.getWidth(), 1470);
        EXPECT_EQ(now.getHeight(), 1071);
        EXPECT_NE(scale->setContentScaleFactor(2.0f), kResultOk); // the editor scales itself
        frame->run(50);
        ASSERT_NO_FATAL_FAILURE(expectHostileSizesAnsweredOrRefused(view, *frame));
        frame->run(50);

        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(frame->fdCount(), 0u);
        EXPECT_EQ(frame->timerCount(), 1u);
        EXPECT_NE(view->removed(), kResultOk);
        scale.reset();
        EXPECT_EQ(view->release(), 0u);
        EXPECT_EQ(frame->timerCount(), 0u);
        EXPECT_EQ(frame->refCount(), 1u);
    }
}

TEST_F(Editor, AViewLeftOpenGoesWithTheTerminatedComponent) {
    OpenView v;
    ASSERT_NO_FATAL_FAILURE(open(v));
    ASSERT_EQ(v.view->attached(windowParent(v.parent->id()), kPlatformTypeX11EmbedWindowID),
              kResultOk);
    instance->component()->terminate();
    EXPECT_EQ(v.frame->timerCount(), 0u);
    EXPECT_EQ(v.frame->fdCount(), 0u);
    EXPECT_NE(v.view->getSize(&v.rect), kResultOk);
    v.view->release();
}

TEST_F(Editor, AKnobDraggedInTheEditorReachesTheHostAsOneEdit) {
    whileProcessingAndInactive(*instance, [&](bool active) {
        OpenView v;
        ASSERT_NO_FATAL_FAILURE(open(v));
        IPlugView* view = v.view;
        PlugFrame* frame = v.frame.get();
        const testing::XParent& parent = *v.parent;
        testing::XPointer pointer;
        ASSERT_TRUE(parent.ok());
        ASSERT_TRUE(pointer.ok()) << "the X server lacks the XTest extension";
        ASSERT_EQ(view->attached(windowParent(parent.id()), kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        ASSERT_TRUE(pump(*frame, [&] { return pointer.childPainted(parent.id()); }));

        const double scale = v.rect.getWidth() / kLogicalWidth;
        const int x = static_cast<int>(std::lround(kKickX * scale));
        const int y = static_cast<int>(std::lround(kKickY * scale));
        pointer.moveTo(parent.id(), x, y);
        pump(
            *frame, [] { return false; }, 50);
        pointer.press();
        pump(
            *frame, [] { return false; }, 50);
        for (int i = 1; i <= 4; ++i) {
            pointer.moveTo(parent.id(), x, y - i * static_cast<int>(std::lround(10 * scale)));
            pump(
                *frame, [] { return false; }, 50);
        }
        pointer.release();
        const auto& edits = instance->handler().edits;
        ASSERT_TRUE(pump(*frame, [&] {
            if (active) instance->process(64); // the block takes the editor's edits
            return !edits.empty() && edits.back().kind == RecordedEdit::End;
        })) << "no edit reached the host";

        ASSERT_NO_FATAL_FAILURE(expectOneRisingKickEdit(*instance));
        view->removed();
        view->release();
    });
}

// The host resizes its window to 1300 x 950, then to 400 x 300, each time checking the size
// and giving the view the size it allows; the ConfigureNotify events of every size the window
// had reach the editor later. The editor follows the window and never calls the frame's
// resizeView; a last resize of the window alone marks the end of the events.
TEST_F(Editor, SizesTheHostGivesNeverComeBackToItsFrame) {
    OpenView v;
    ASSERT_NO_FATAL_FAILURE(open(v));
    ASSERT_TRUE(v.parent->ok());
    ASSERT_EQ(v.view->attached(windowParent(v.parent->id()), kPlatformTypeX11EmbedWindowID),
              kResultOk);
    for (const auto& [width, height] : {std::make_pair(1300, 950), {400, 300}}) {
        v.parent->resize(width, height);
        ViewRect rect{0, 0, width, height};
        ASSERT_EQ(v.view->checkSizeConstraint(&rect), kResultOk);
        EXPECT_EQ(v.view->onSize(&rect), kResultOk);
        v.parent->resize(rect.getWidth(), rect.getHeight());
    }
    v.parent->resize(700, 510);
    ViewRect now{};
    EXPECT_TRUE(pump(*v.frame, [&] {
        return v.view->getSize(&now) == kResultOk && now.getWidth() == 700 &&
               now.getHeight() == 510;
    }));
    EXPECT_TRUE(v.frame->resizeRequests.empty());
    v.view->removed();
    v.view->release();
}

// A host that sizes each new view before it attaches it, with rectangles of every kind.
TEST_F(Editor, HostileSizesGivenBeforeAttachingAreTakenAsTheirTwins) {
    testing::XParent parent(980, 714);
    ASSERT_TRUE(parent.ok());
    expectHostileSizesBeforeAttachingTakenAsTheirTwins(*instance, windowParent(parent.id()),
                                                       kPlatformTypeX11EmbedWindowID);
}

} // namespace
} // namespace trovane::vst3test
