#include "recording_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Log = std::vector<std::string>;

constexpr unsigned int kPanel = 0xff202020;
constexpr unsigned int kRed = 0xffff0000;
constexpr unsigned int kBlue = 0xff0000ff;

struct Scene : Tree {
    explicit Scene(float dpi = 1.0f) : Tree(dpi, {kPanel, kRed, kBlue}) {}
};

bool sameImage(const visage::PixelBuffer& x, const visage::PixelBuffer& y) {
    return x.width == y.width && x.height == y.height && x.pixels == y.pixels;
}

TEST(Redraw, OnlyFramesThatAskedAreDrawnAgain) {
    Scene s;
    EXPECT_EQ(s.panel.draws, 1);
    EXPECT_EQ(s.a.draws, 1);
    EXPECT_EQ(s.b.draws, 1);
    EXPECT_FALSE(s.window().paint()) << "nothing asked, nothing presented";

    s.a.redraw();
    s.a.redraw();
    EXPECT_TRUE(s.window().paint());
    EXPECT_EQ(s.a.draws, 2) << "requests coalesce";
    EXPECT_EQ(s.panel.draws, 1) << "a child's redraw does not draw its parent";
    EXPECT_EQ(s.b.draws, 1);
    EXPECT_EQ(s.window().lastPresentedArea(), (visage::IRect{10, 10, 50, 50}))
        << "a small control's redraw shows only its own area";

    s.panel.redraw();
    s.window().paint();
    EXPECT_EQ(s.panel.draws, 2);
    EXPECT_EQ(s.a.draws, 2) << "a parent's redraw does not draw its children";

    s.panel.redrawAll();
    s.window().paint();
    EXPECT_EQ(s.panel.draws, 3);
    EXPECT_EQ(s.a.draws, 3);
    EXPECT_EQ(s.b.draws, 2);
}

TEST(Redraw, PaintingOrderClipsAndOnTop) {
    Scene s;
    EXPECT_EQ(s.window().pixel(45, 45), kBlue) << "last added paints over";
    EXPECT_EQ(s.window().pixel(15, 15), kRed);
    EXPECT_EQ(s.window().pixel(150, 90), kPanel);
    s.a.setOnTop(true);
    s.window().paint();
    EXPECT_EQ(s.window().pixel(45, 45), kRed) << "on-top paints over later siblings";

    RecordingFrame wide("wide", &s.log);
    wide.color = 0xff00ff00;
    s.a.addChild(wide);
    wide.setBounds(-5, 0, 150, 10);
    s.window().paint();
    EXPECT_EQ(s.window().pixel(12, 12), 0xff00ff00u);
    EXPECT_EQ(s.window().pixel(8, 12), kPanel) << "clipped to the parent's left edge";
    EXPECT_EQ(s.window().pixel(70, 12), kPanel) << "clipped to the parent's right edge";
}

TEST(Redraw, IncrementalCompositeEqualsAFreshPaint) {
    for (float dpi : {1.0f, 1.5f, 2.0f}) {
        Scene s(dpi);
        s.a.color = 0x80ff8000;
        s.a.redraw();
        s.window().paint();
        s.b.setBounds(100, 20, 30, 70);
        s.window().paint();
        s.a.setVisible(false);
        s.window().paint();
        s.a.setVisible(true);
        s.b.setOnTop(true);
        s.window().paint();
        s.panel.color = 0xff305030;
        s.panel.redraw();
        s.window().paint();
        EXPECT_EQ(s.panel.draws, 2) << "moving and hiding children reuses the parent's picture";

        Scene fresh(dpi);
        fresh.a.color = 0x80ff8000;
        fresh.panel.color = 0xff305030;
        fresh.b.setBounds(100, 20, 30, 70);
        fresh.b.setOnTop(true);
        fresh.panel.redrawAll();
        fresh.window().paint();
        EXPECT_TRUE(sameImage(s.window().image(), fresh.window().image())) << dpi;
    }
}

TEST(Redraw, RequestsFromInsideADrawAndFromHiddenFrames) {
    Scene s;
    int self_requests = 0;
    s.a.onDraw() += [&](visage::Canvas&) {
        if (self_requests++ < 3) s.a.redraw();
        s.b.redraw(); // a frame not yet drawn in this pass is drawn in the same pass
    };
    s.a.redraw();
    s.window().paint();
    EXPECT_EQ(s.a.draws, 2) << "asking again from its own draw waits for the next tick";
    EXPECT_EQ(s.b.draws, 2);
    s.window().paint();
    EXPECT_EQ(s.a.draws, 3);

    s.b.setVisible(false);
    const int b_draws = s.b.draws;
    s.b.redraw();
    s.window().paint();
    EXPECT_EQ(s.b.draws, b_draws) << "a hidden frame's request is dropped";
    s.panel.setVisible(false);
    s.b.setVisible(true);
    s.window().paint();
    EXPECT_EQ(s.b.draws, b_draws) << "an ancestor is hidden";
    s.panel.setVisible(true);
    s.window().paint();
    EXPECT_EQ(s.b.draws, b_draws + 1) << "showing redraws the subtree";
}

TEST(Redraw, EmptyFramesAreNeverDrawnAndDetachedFramesAreIgnored) {
    Scene s;
    RecordingFrame empty("empty", &s.log);
    s.panel.addChild(empty);
    empty.setBounds(5, 5, 0, 20);
    s.window().paint();
    EXPECT_EQ(empty.draws, 0);

    RecordingFrame loose("loose", &s.log);
    loose.setBounds(0, 0, 10, 10);
    loose.redraw();
    EXPECT_FALSE(loose.isRedrawPending());
    {
        RecordingFrame temporary("temporary", &s.log);
        s.panel.addChild(temporary);
        temporary.setBounds(0, 0, 10, 10);
        temporary.redraw();
    } // destroyed with a redraw pending
    s.window().paint();
    EXPECT_EQ(s.window().pixel(2, 2), kPanel);
}

TEST(Redraw, ADrawMayRemoveAFrameThatIsWaitingToBeDrawn) {
    Scene s;
    auto doomed = std::make_unique<RecordingFrame>("doomed", &s.log);
    s.panel.addChild(*doomed);
    doomed->setBounds(100, 10, 20, 20);
    s.a.onDraw() += [&](visage::Canvas&) { doomed.reset(); };
    s.a.redraw();
    doomed->redraw();
    s.window().paint();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(s.window().pixel(110, 20), kPanel);
}

TEST(Redraw, SnapshotIsWritten) {
    Scene s(2.0f);
    std::filesystem::create_directories(VISAGE_UI_SNAPSHOT_DIR);
    const std::string path = std::string(VISAGE_UI_SNAPSHOT_DIR) + "/frames.png";
    EXPECT_TRUE(s.window().savePng(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A frame covering a 100 x 60 editor of its own, drawn once whole.
template <typename F> struct WholeWindowFrame {
    explicit WholeWindowFrame(bool opaque = false) {
        frame.setOpaque(opaque);
        host.editor.addChild(frame);
        frame.setBounds(0, 0, 100, 60);
        frame.redrawAll();
        host.window->paint();
    }
    HeadlessEditor host{100, 60};
    F frame;
};

// Paints its whole area red the first time, then nothing; says one part is stale.
class PartFrame : public visage::Frame {
public:
    void draw(visage::Canvas& canvas) override {
        if (draws++ > 0) return;
        canvas.setColor(kRed);
        canvas.fill(0, 0, width(), height());
    }
    void findStaleArea(visage::StaleArea& area) override {
        if (draws == 0)
            area.addAll();
        else
            area.add(visage::Bounds(20, 20, 10, 10));
    }
    int draws = 0;
};

// The renderer clears a part before drawing it again, unless the frame says it covers every
// pixel it draws: then what the draw leaves alone keeps its colour.
TEST(Redraw, OnlyAnOpaqueFramesPartsKeepTheirPixelsWhenNotDrawnOver) {
    for (bool opaque : {false, true}) {
        WholeWindowFrame<PartFrame> scene(opaque);
        auto& [host, frame] = scene;
        ASSERT_EQ(host.window->pixel(25, 25), kRed);
        frame.redraw();
        host.window->paint();
        EXPECT_EQ(frame.draws, 2);
        EXPECT_EQ(host.window->pixel(25, 25), opaque ? kRed : 0u) << opaque;
        EXPECT_EQ(host.window->pixel(5, 5), kRed) << "outside the part";
    }
}

// Paints the same grey every time; says one part is stale, as a changing part or not.
class SamePictureFrame : public visage::Frame {
public:
    void draw(visage::Canvas& canvas) override {
        canvas.setColor(kPanel);
        canvas.fill(0, 0, width(), height());
    }
    void findStaleArea(visage::StaleArea& area) override {
        if (changing)
            area.addChanging(visage::Bounds(20, 20, 10, 10));
        else
            area.add(visage::Bounds(20, 20, 10, 10));
    }
    bool changing = false;
};

// A part redrawn with the same pixels is shown again only when it was said to change for
// certain: otherwise the renderer finds that nothing changed and the window gets nothing.
TEST(Redraw, OnlyAChangingPartIsShownWithoutLookingForWhatChanged) {
    for (bool changing : {false, true}) {
        WholeWindowFrame<SamePictureFrame> scene;
        auto& [host, frame] = scene;
        const int presents = host.window->presentCount();
        frame.changing = changing;
        frame.redraw();
        host.window->paint();
        if (changing) {
            EXPECT_EQ(host.window->presentCount(), presents + 1);
            const visage::IRect shown = host.window->lastPresentedArea();
            EXPECT_EQ(shown.x, 20);
            EXPECT_EQ(shown.y, 20);
            EXPECT_EQ(shown.width, 10);
            EXPECT_EQ(shown.height, 10);
        } else {
            EXPECT_EQ(host.window->presentCount(), presents);
        }
    }
}

} // namespace

// Records the clip of every draw after the first; says the given parts are stale.
class ClipRecorder : public visage::Frame {
public:
    struct Part {
        visage::Bounds bounds;
        bool changing;
    };
    void draw(visage::Canvas& canvas) override {
        if (first) {
            first = false;
        } else {
            clips.push_back(canvas.clipRect());
        }
        canvas.setColor(kPanel);
        canvas.fill(0, 0, width(), height());
    }
    void findStaleArea(visage::StaleArea& area) override {
        if (first) {
            area.addAll();
            return;
        }
        for (const Part& p : parts) {
            if (p.changing)
                area.addChanging(p.bounds);
            else
                area.add(p.bounds);
        }
    }
    bool first = true;
    std::vector<Part> parts;
    std::vector<visage::IRect> clips;
};

// A frame that says these parts are stale, painted once more: the clips of its draws and the
// areas shown to the window.
struct PartsCase {
    const char* what;
    std::vector<ClipRecorder::Part> parts;
    std::vector<visage::IRect> expected;
};

struct PartsPainted {
    std::vector<visage::IRect> clips;
    std::vector<visage::IRect> shown;
};

PartsPainted paintParts(const std::vector<ClipRecorder::Part>& parts) {
    WholeWindowFrame<ClipRecorder> scene;
    auto& [host, frame] = scene;
    frame.parts = parts;
    frame.redraw();
    host.window->paint();
    return {frame.clips, host.window->lastPresentedAreas()};
}

// Each draw of a part walks the frame's whole paint, so parts that overlap are drawn as one
// where their union has no more pixels than they have apart; others stay apart.
TEST(Redraw, OverlappingStalePartsAreDrawnOnce) {
    const PartsCase cases[] = {
        {"overlapping",
         {{visage::Bounds(20, 20, 10, 10), false}, {visage::Bounds(25, 20, 10, 10), false}},
         {{20, 20, 15, 10}}},
        {"a chain, joined in any order",
         {{visage::Bounds(40, 0, 10, 10), false},
          {visage::Bounds(20, 0, 10, 10), false},
          {visage::Bounds(28, 0, 14, 10), false}},
         {{20, 0, 30, 10}}},
        {"apart",
         {{visage::Bounds(0, 0, 10, 10), false}, {visage::Bounds(50, 40, 10, 10), false}},
         {{0, 0, 10, 10}, {50, 40, 10, 10}}},
        {"crossing, their union larger than both",
         {{visage::Bounds(0, 20, 60, 4), false}, {visage::Bounds(20, 0, 4, 50), false}},
         {{0, 20, 60, 4}, {20, 0, 4, 50}}},
        {"one changing, one compared",
         {{visage::Bounds(20, 20, 10, 10), true}, {visage::Bounds(25, 20, 10, 10), false}},
         {{20, 20, 10, 10}, {25, 20, 10, 10}}},
    };
    for (const PartsCase& c : cases) EXPECT_EQ(paintParts(c.parts).clips, c.expected) << c.what;
}

// What changed is shown to the window as one area where the union of two has no more pixels
// than they have apart; areas that meet at a corner or cross stay apart, so no pixel that did
// not change is copied and sent.
TEST(Redraw, ChangedAreasAreShownJoinedOnlyWhereThatAddsNoPixels) {
    const PartsCase cases[] = {
        {"side by side",
         {{visage::Bounds(20, 20, 10, 10), true}, {visage::Bounds(30, 20, 10, 10), true}},
         {{20, 20, 20, 10}}},
        {"meeting at a corner",
         {{visage::Bounds(20, 20, 10, 10), true}, {visage::Bounds(30, 30, 5, 5), true}},
         {{20, 20, 10, 10}, {30, 30, 5, 5}}},
        {"crossing",
         {{visage::Bounds(0, 20, 60, 4), true}, {visage::Bounds(20, 0, 4, 50), true}},
         {{0, 20, 60, 4}, {20, 0, 4, 50}}},
    };
    for (const PartsCase& c : cases) EXPECT_EQ(paintParts(c.parts).shown, c.expected) << c.what;
}
