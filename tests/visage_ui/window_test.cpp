/*
 * Checks visage::ApplicationWindow against the headless window backend. The tests cover logical
 * dimensions scaled by the backend's DPI, showing and closing windows, resizes started by the
 * editor or by the host window, scale changes, size limits with a fixed ratio, and frame
 * coordinates. BackendScope installs a HeadlessBackend for one test, so every window shown in that
 * test is headless. FilledEditor stretches one RecordingFrame over the whole editor, so that
 * frame's size shows the layout.
 */
#include "recording_frame.h"

#include <gtest/gtest.h>

namespace {

// The editor fills the window with one child, as the plug-in's editor does.
struct FilledEditor : visage::ApplicationWindow {
    FilledEditor() { addChild(content); }
    void resized() override { content.setBounds(0, 0, width(), height()); }
    std::vector<std::string> log;
    RecordingFrame content{"content", &log};
};

// Installs the backend on construction and clears it on destruction. Later tests then never reach
// a backend object that has already been destroyed.
struct BackendScope {
    explicit BackendScope(float dpi) : backend(dpi) { visage::setWindowBackend(&backend); }
    ~BackendScope() { visage::setWindowBackend(nullptr); }
    visage::HeadlessBackend backend;
};

// Native size is the logical size times the scale, rounded. At 1.25, 714 gives 892.5 and rounds to
// 893. At 1.5, 101 gives 151.5 and 33 gives 49.5, which round to 152 and 50. The content keeps the
// logical width to within half a pixel.
TEST(Window, SetWindowDimensionsUsesTheDefaultScaleAndRoundsToNativePixels) {
    struct Case {
        float dpi;
        float w, h;
        int native_w, native_h;
    };
    const Case cases[] = {{1.0f, 980, 714, 980, 714},
                          {2.0f, 980, 714, 1960, 1428},
                          {1.25f, 980, 714, 1225, 893},
                          {1.5f, 101, 33, 152, 50}};
    for (const Case& c : cases) {
        BackendScope scope(c.dpi);
        FilledEditor editor;
        editor.setWindowDimensions(visage::Dimension::logicalPixels(c.w),
                                   visage::Dimension::logicalPixels(c.h));
        EXPECT_FLOAT_EQ(editor.dpiScale(), c.dpi);
        EXPECT_EQ(editor.nativeWidth(), c.native_w) << c.dpi;
        EXPECT_EQ(editor.nativeHeight(), c.native_h) << c.dpi;
        EXPECT_NEAR(editor.content.width(), c.w, 0.5f);
    }
}

// With no size, show makes no window. 100 by 50 logical at scale 2 gives a 200 by 100 client, and
// (199,99) is its last pixel. Each show makes a new window. After close the native size is kept,
// and the next show paints again.
TEST(Window, ShowEmbedsCloseTearsDownAndTheEditorSurvives) {
    BackendScope scope(2.0f);
    FilledEditor editor;
    editor.show(nullptr);
    EXPECT_EQ(editor.window(), nullptr) << "no size, no window";
    editor.setWindowDimensions(visage::Dimension::logicalPixels(100),
                               visage::Dimension::logicalPixels(50));
    editor.show(nullptr);
    ASSERT_NE(editor.window(), nullptr);
    visage::HeadlessWindow* first = scope.backend.lastWindow();
    EXPECT_EQ(first->clientWidth(), 200);
    EXPECT_EQ(first->clientHeight(), 100);
    EXPECT_GE(editor.content.draws, 1) << "shown windows are painted";
    EXPECT_EQ(first->pixel(199, 99), 0xff808080u);

    editor.show(nullptr);
    EXPECT_EQ(scope.backend.windowsMade(), 2) << "showing again makes a new window";
    EXPECT_TRUE(editor.close());
    EXPECT_EQ(editor.window(), nullptr);
    EXPECT_FALSE(editor.close());
    EXPECT_EQ(editor.nativeWidth(), 200);
    editor.content.redraw(); // no window: kept for later, harmless
    editor.show(nullptr);
    EXPECT_EQ(scope.backend.lastWindow()->pixel(10, 10), 0xff808080u);
}

// setWindowDimensions notifies once before any window exists. At scale 1.5 the host's 450 by 300
// native size is 300 by 200 logical. Each later resize, whether from the host window or from
// setNativeWindowDimensions, notifies once more.
TEST(Window, ContentsResizedRunsOnEveryResizeAndTheWindowFollows) {
    BackendScope scope(1.5f);
    FilledEditor editor;
    int notified = 0;
    int last_width = 0;
    editor.onWindowContentsResized() += [&] {
        ++notified;
        last_width = editor.window() ? editor.window()->clientWidth() : -1;
    };
    editor.setWindowDimensions(visage::Dimension::logicalPixels(200),
                               visage::Dimension::logicalPixels(100));
    EXPECT_EQ(notified, 1);
    editor.show(nullptr);
    visage::HeadlessWindow* window = scope.backend.lastWindow();
    const int before = notified;

    // The host's set-size: native bounds, then the native window.
    editor.setNativeBounds(0, 0, 450, 300);
    window->setNativeWindowSize(450, 300);
    EXPECT_EQ(notified, before + 1);
    EXPECT_EQ(last_width, 450) << "the window has the new size when the callbacks run";
    EXPECT_FLOAT_EQ(editor.width(), 300.0f);
    EXPECT_FLOAT_EQ(editor.content.height(), 200.0f);

    // The host resizes its window: the editor follows.
    window->resizeFromHost(600, 450);
    EXPECT_EQ(editor.nativeWidth(), 600);
    EXPECT_EQ(notified, before + 2);
    window->paint();
    EXPECT_EQ(window->pixel(599, 449), 0xff808080u);
    EXPECT_EQ(window->image().width, 600);

    editor.setNativeWindowDimensions(300, 150);
    EXPECT_EQ(window->clientWidth(), 300);
    EXPECT_EQ(notified, before + 3);
}

// 200 by 100 logical at 1.5 is 300 by 150 native. At scale 3 the native width stays 300, so the
// logical width becomes 300 / 3 = 100.
TEST(Window, ADisplayOfAnotherScaleKeepsTheNativeSizeAndLaysTheEditorOutAgain) {
    BackendScope scope(1.5f);
    FilledEditor editor;
    editor.setWindowDimensions(visage::Dimension::logicalPixels(200),
                               visage::Dimension::logicalPixels(100));
    editor.show(nullptr);
    visage::HeadlessWindow* window = scope.backend.lastWindow();
    window->changeScale(3.0f);
    EXPECT_FLOAT_EQ(window->dpiScale(), 3.0f);
    EXPECT_FLOAT_EQ(editor.dpiScale(), 3.0f);
    EXPECT_FLOAT_EQ(editor.content.dpiScale(), 3.0f);
    EXPECT_EQ(editor.nativeWidth(), 300);
    EXPECT_FLOAT_EQ(editor.width(), 100.0f);
    EXPECT_FLOAT_EQ(editor.content.width(), 100.0f) << "laid out for the new logical size";
    window->paint();
    EXPECT_EQ(window->pixel(299, 149), 0xff808080u);
}

// The fixed ratio comes from the 200 by 100 size. The minimum of 50 by 40 logical is 100 by 80
// native. With one axis free, the other axis follows it: 400 wide gives 200 high. With both free,
// the larger need wins: 400 by 300 needs 600 wide. 20 by 20 is raised to the minimum height of 80,
// which then needs 160 wide.
TEST(Window, AdjustWindowDimensionsKeepsTheMinimumAndTheFixedRatio) {
    BackendScope scope(2.0f);
    FilledEditor editor;
    editor.setWindowDimensions(visage::Dimension::logicalPixels(200),
                               visage::Dimension::logicalPixels(100));
    struct Case {
        int w, h;
        bool horizontal, vertical;
        int expected_w, expected_h;
    };
    // Before any minimum is set, even extreme sizes pass unchanged.
    int w = 10;
    int h = 5000;
    editor.adjustWindowDimensions(&w, &h, true, true);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 5000) << "no minimum and no maximum by default";

    editor.setMinimumDimensions(50, 40); // logical: 100 x 80 native
    const Case free_cases[] = {{10, 10, true, true, 100, 80}, {300, 90, true, true, 300, 90}};
    for (const Case& c : free_cases) {
        int cw = c.w;
        int ch = c.h;
        editor.adjustWindowDimensions(&cw, &ch, c.horizontal, c.vertical);
        EXPECT_EQ(cw, c.expected_w);
        EXPECT_EQ(ch, c.expected_h);
    }

    editor.setFixedAspectRatio(true); // 2 : 1
    const Case ratio_cases[] = {
        {400, 100, true, false, 400, 200}, {400, 100, false, true, 200, 100},
        {400, 300, true, true, 600, 300},  {500, 100, true, true, 500, 250},
        {20, 20, true, true, 160, 80},
    };
    for (const Case& c : ratio_cases) {
        int cw = c.w;
        int ch = c.h;
        editor.adjustWindowDimensions(&cw, &ch, c.horizontal, c.vertical);
        EXPECT_EQ(cw, c.expected_w) << c.w << "x" << c.h;
        EXPECT_EQ(ch, c.expected_h) << c.w << "x" << c.h;
    }
    // The unsigned overload applies the same rules: 400 wide with only the horizontal side free
    // gives 200 high.
    std::uint32_t uw = 400;
    std::uint32_t uh = 100;
    editor.adjustWindowDimensions(&uw, &uh, true, false);
    EXPECT_EQ(uh, 200u);
    // Null pointers must be accepted.
    editor.adjustWindowDimensions(static_cast<int*>(nullptr), nullptr, true, true);
}

// positionInWindow adds the offsets: 10.25 + 5 and 20 + 6.5. At scale 2 each frame rounds its own
// native bounds: 20.5 becomes 21 for outer x, and 6.5 becomes 13 for inner y.
TEST(Window, FramesKnowTheirPlaceInTheWindow) {
    HeadlessEditor host(300, 200, 2.0f);
    std::vector<std::string> log;
    RecordingFrame outer("outer", &log);
    RecordingFrame inner("inner", &log);
    host.editor.addChild(outer);
    outer.addChild(inner);
    outer.setBounds(10.25f, 20, 100, 100);
    inner.setBounds(5, 6.5f, 10, 10);
    EXPECT_FLOAT_EQ(inner.positionInWindow().x, 15.25f);
    EXPECT_FLOAT_EQ(inner.positionInWindow().y, 26.5f);
    EXPECT_FLOAT_EQ(inner.dpiScale(), 2.0f) << "the scale is handed down";
    EXPECT_EQ(outer.nativeX(), 21) << "native bounds are rounded one by one";
    EXPECT_EQ(inner.nativeY(), 13);
    EXPECT_FLOAT_EQ(inner.right(), 15.0f);
    EXPECT_FLOAT_EQ(inner.bottom(), 16.5f);

    // At scale 2, native 4,4,8,6 is logical 2,2,4,3, so the next setBounds with those values is no
    // change.
    inner.setNativeBounds(4, 4, 8, 6);
    EXPECT_FLOAT_EQ(inner.x(), 2.0f);
    EXPECT_FLOAT_EQ(inner.height(), 3.0f);

    int resizes = 0;
    inner.onResize() += [&] { ++resizes; };
    inner.setBounds(2, 2, 4, 3);
    EXPECT_EQ(resizes, 0) << "unchanged bounds are no resize";
    inner.setBounds(2, 2, 5, 3);
    EXPECT_EQ(resizes, 1);
    // The native width of 10 is kept at scale 1, so the logical width becomes 10.
    inner.setDpiScale(1.0f);
    EXPECT_EQ(resizes, 1) << "a new scale is no resize";
    EXPECT_EQ(inner.nativeWidth(), 10) << "and keeps the native bounds";
}

// The editor owns the window after the move, and raw is only used for the comparison. After close,
// redraw must be harmless and setBounds must still lay out the content.
TEST(Window, DestroyingTheWindowFirstLeavesTheEditorUsable) {
    FilledEditor editor;
    editor.setBounds(0, 0, 50, 50);
    auto window = std::make_unique<visage::HeadlessWindow>(50, 50);
    visage::HeadlessWindow* raw = window.get();
    editor.show(std::move(window));
    EXPECT_EQ(editor.window(), raw);
    editor.close();
    editor.content.redraw();
    editor.setBounds(0, 0, 60, 60);
    EXPECT_FLOAT_EQ(editor.content.width(), 60.0f);
}

} // namespace
