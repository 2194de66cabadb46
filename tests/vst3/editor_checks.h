#pragma once

// What the editor's view must show any host, whatever window it is embedded in.

#include "fixture.h"
#include "test_support/editor_spots.h"
#include "vst3_host/plug_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace trovane::vst3test {

// The editor's proportions, which the view keeps at every size.
inline constexpr double kEditorAspect = 980.0 / 714.0;

// The editor's view, which comes one at a time: a second is refused while it lives.
inline void createTheOnlyView(Instance& instance, IPlugView*& view) {
    view = instance.controller()->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(instance.controller()->createView(ViewType::kEditor), nullptr);
}

// Runs drag(active) while the instance processes and again while it is inactive, with the
// host's record of edits emptied before each; the instance is stopped after each.
template <typename Drag> void whileProcessingAndInactive(Instance& instance, Drag&& drag) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "while processing" : "while inactive");
        if (active) {
            ASSERT_TRUE(instance.prepare());
        }
        instance.handler().edits.clear();
        drag(active);
        if (::testing::Test::HasFatalFailure()) return;
        instance.stop();
    }
}

// The view's size: positive, in the editor's proportions, and open to the host's resizing.
inline void expectResizableSize(IPlugView* view, ViewRect& rect) {
    ASSERT_EQ(view->getSize(&rect), kResultOk);
    ASSERT_GT(rect.getWidth(), 0);
    EXPECT_NEAR(double(rect.getWidth()) / rect.getHeight(), kEditorAspect, 0.01);
    EXPECT_EQ(view->canResize(), kResultTrue);
}

struct HostileRect {
    int32 left, top, right, bottom;
};

// Rectangles whose sides overflow 32 bits, are the wrong way round or are empty.
inline const std::vector<HostileRect>& hostileRects() {
    constexpr int32 kMin = INT32_MIN, kMax = INT32_MAX;
    static const std::vector<HostileRect> rows = {
        {kMin, 0, kMax, 100},
        {kMax - 10, 0, kMax, 100},
        {0, kMin, 100, kMax},
        {kMax - 10, kMax - 10, kMax, kMax},
        {kMin, kMin, kMax, kMax},
        {kMax, kMax, kMin, kMin},
        {kMin, kMin, kMin, kMin},
        {0, 0, 0, 0},
        {-50, -50, -10, -10},
        {kMax - 1000, 5, kMax, 1005},
        {kMin, kMin, kMin + 980, kMin + 714},
        {kMin, 0, kMax, 1000},
        {0, kMin, 2000, kMax},
    };
    return rows;
}

// A hostile rectangle's twin: the rectangle at the origin with its sides held between 0 and
// 65535, a side past 32 bits the widest, not none. Sides are measured in 64 bits here:
// ViewRect's own arithmetic would overflow.
inline ViewRect hostileTwin(const HostileRect& r) {
    auto held = [](int32 from, int32 to) {
        return static_cast<int32>(std::clamp<int64_t>(int64_t{to} - int64_t{from}, 0, 65535));
    };
    return ViewRect{0, 0, held(r.left, r.right), held(r.top, r.bottom)};
}

// The view answers each hostile rectangle with a size the editor takes, in its proportions, or
// refuses it; either way the editor keeps a size it takes. Each is answered and applied as its
// twin. The frame refuses the editor's own requests from then on, as they may follow the sizes
// set here one after the other.
inline void expectHostileSizesAnsweredOrRefused(IPlugView* view, vst3host::PlugFrame& frame) {
    frame.refuseResize = true;
    auto sideOf = [](int32 from, int32 to) { return int64_t{to} - int64_t{from}; };
    for (const HostileRect& r : hostileRects()) {
        SCOPED_TRACE(::testing::Message() << "(" << r.left << ", " << r.top << ", " << r.right
                                          << ", " << r.bottom << ")");
        const ViewRect twin = hostileTwin(r);
        ViewRect rect{r.left, r.top, r.right, r.bottom};
        ViewRect twinRect = twin;
        const tresult answer = view->checkSizeConstraint(&rect);
        EXPECT_EQ(answer, view->checkSizeConstraint(&twinRect));
        if (answer == kResultOk) {
            const int64_t w = sideOf(rect.left, rect.right), h = sideOf(rect.top, rect.bottom);
            EXPECT_EQ(w, twinRect.getWidth());
            EXPECT_EQ(h, twinRect.getHeight());
            EXPECT_GT(w, 0);
            EXPECT_GT(h, 0);
            EXPECT_LE(w, 65535);
            EXPECT_LE(h, 65535);
            if (w > 0 && h > 0) {
                EXPECT_NEAR(double(w) / double(h), kEditorAspect, 0.01);
            }
        }
        ViewRect asked{r.left, r.top, r.right, r.bottom};
        view->onSize(&asked);
        ViewRect now{};
        ASSERT_EQ(view->getSize(&now), kResultOk);
        EXPECT_GT(now.getWidth(), 0);
        EXPECT_NEAR(double(now.getWidth()) / now.getHeight(), kEditorAspect, 0.01);
        ViewRect twinAsked = twin;
        view->onSize(&twinAsked);
        ViewRect fromTwin{};
        ASSERT_EQ(view->getSize(&fromTwin), kResultOk);
        EXPECT_EQ(now.getWidth(), fromTwin.getWidth());
        EXPECT_EQ(now.getHeight(), fromTwin.getHeight());
    }
}

// A host that sizes a new view first of all, before it is attached (or even asked its size):
// attached into `parent`, the view takes each hostile rectangle as its twin, at a size in the
// editor's proportions. Each rectangle and each twin gets a view of its own.
inline void expectHostileSizesBeforeAttachingTakenAsTheirTwins(Instance& instance, void* parent,
                                                               FIDString type) {
    // The size an editor takes when sized with `asked` before it is attached.
    auto sizeTaken = [&](ViewRect asked, ViewRect& now) {
        IPlugView* view = instance.controller()->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        Ptr<vst3host::PlugFrame> frame(new vst3host::PlugFrame);
        frame->refuseResize = true;
        view->onSize(&asked);
        ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
        ASSERT_EQ(view->attached(parent, type), kResultOk);
        EXPECT_EQ(view->getSize(&now), kResultOk);
        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(view->release(), 0u);
    };
    for (const HostileRect& r : hostileRects()) {
        SCOPED_TRACE(::testing::Message() << "(" << r.left << ", " << r.top << ", " << r.right
                                          << ", " << r.bottom << ") before attaching");
        ViewRect now{}, fromTwin{};
        ASSERT_NO_FATAL_FAILURE(sizeTaken(ViewRect{r.left, r.top, r.right, r.bottom}, now));
        ASSERT_NO_FATAL_FAILURE(sizeTaken(hostileTwin(r), fromTwin));
        EXPECT_GT(now.getWidth(), 0);
        EXPECT_NEAR(double(now.getWidth()) / now.getHeight(), kEditorAspect, 0.01);
        EXPECT_EQ(now.getWidth(), fromTwin.getWidth());
        EXPECT_EQ(now.getHeight(), fromTwin.getHeight());
    }
}

// What the host heard of the Kick knob dragged upward: one begin, values that rise, one end;
// the controller holds the last value.
inline void expectOneRisingKickEdit(Instance& instance) {
    using namespace testing::editor_spots;
    using vst3host::RecordedEdit;
    const auto& edits = instance.handler().edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().kind, RecordedEdit::Begin);
    // A window system may report the pointer's own moves too, repeating a position, so a value
    // may repeat; each of the drag's four steps up turns the knob further than the press left it.
    double previous = -1;
    int rises = 0;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        EXPECT_EQ(edits[i].id, kKickId);
        if (i == 0 || i + 1 == edits.size()) continue;
        EXPECT_EQ(edits[i].kind, RecordedEdit::Perform);
        EXPECT_GE(edits[i].value, previous); // an upward drag turns the knob up
        if (edits[i].value > previous) ++rises;
        previous = edits[i].value;
    }
    EXPECT_GE(rises, 4);
    EXPECT_EQ(edits.back().kind, RecordedEdit::End);
    EXPECT_DOUBLE_EQ(instance.controller()->getParamNormalized(kKickId), previous);
}

} // namespace trovane::vst3test
