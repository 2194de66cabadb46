// One frame tick of a window holding a full-size panel with 100 small controls (a grid of
// 10 x 10 knob-sized frames), at 980 x 714 and twice that: a single control asking for a redraw
// against every frame asking.

#include <benchmark/benchmark.h>

#include <visage/app.h>

#include <memory>
#include <vector>

namespace {

class Block : public visage::Frame {
public:
    explicit Block(unsigned int color) : color_(color) {}
    void draw(visage::Canvas& canvas) override {
        canvas.setColor(color_);
        canvas.roundedRectangle(2, 2, width() - 4, height() - 4, 6);
        canvas.setColor(0xffffffff);
        canvas.ring(width() * 0.2f, height() * 0.2f, width() * 0.6f, 4);
    }

private:
    unsigned int color_;
};

struct Tree {
    explicit Tree(float dpi) : panel(0xff202428) {
        editor.setDpiScale(dpi);
        editor.setBounds(0, 0, 980, 714);
        editor.addChild(panel);
        panel.setBounds(0, 0, 980, 714);
        for (int i = 0; i < 100; ++i) {
            controls.push_back(std::make_unique<Block>(0xff3060a0 + static_cast<unsigned>(i)));
            panel.addChild(*controls.back());
            controls.back()->setBounds(20.0f + (i % 10) * 95.0f, 20.0f + (i / 10) * 68.0f, 80, 60);
        }
        auto w = std::make_unique<visage::HeadlessWindow>(editor.nativeWidth(),
                                                          editor.nativeHeight(), dpi);
        window = w.get();
        editor.show(std::move(w));
    }

    visage::ApplicationWindow editor;
    Block panel;
    std::vector<std::unique_ptr<Block>> controls;
    visage::HeadlessWindow* window = nullptr;
};

void BM_OneControlRedraw(benchmark::State& state) {
    Tree tree(static_cast<float>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        tree.controls[static_cast<size_t>(i++ % 100)]->redraw();
        tree.window->paint();
    }
}
BENCHMARK(BM_OneControlRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_EveryFrameRedraw(benchmark::State& state) {
    Tree tree(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        tree.editor.redrawAll();
        tree.window->paint();
    }
}
BENCHMARK(BM_EveryFrameRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Composite only: the panel's picture changes, the 100 controls are reused from their cache.
void BM_PanelRedrawOverCachedControls(benchmark::State& state) {
    Tree tree(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        tree.panel.redraw();
        tree.window->paint();
    }
}
BENCHMARK(BM_PanelRedrawOverCachedControls)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
