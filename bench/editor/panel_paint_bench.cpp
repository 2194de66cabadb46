// The Panel's paint at the default 980 x 714 on the headless window, one frame per iteration:
// with the wheel turning (only the Panel repaints) and with a theme change (everything does).

#include <benchmark/benchmark.h>

#include <memory>

#include <visage/app.h>

#include "editor/editor.h"

namespace {

using namespace trovane;

class Editor {
public:
    Editor() {
        visage::setWindowBackend(&backend);
        window = createEditor(params, state, [this](const GuiEvent& e) {
            if (e.kind == GuiEvent::SetValue) params.store(e.paramId, e.value);
        });
        window->show(std::make_unique<visage::HeadlessWindow>(980, 714, 1.0f));
        state.omega = 14.0;
        state.spokeHz = 22.3;
        state.tempoBpm = 120.0;
        for (int i = 0; i < 4; ++i) paint();
    }
    ~Editor() {
        window.reset();
        visage::setWindowBackend(nullptr);
    }
    void paint() { static_cast<visage::HeadlessWindow*>(window->window())->paint(); }

    Params params;
    GuiState state;
    visage::HeadlessBackend backend{1.0f};
    std::unique_ptr<Window> window;
};

void BM_PanelWheelTurning(benchmark::State& bench) {
    Editor editor;
    editor.params.values[kPage] = static_cast<double>(bench.range(0));
    editor.paint();
    editor.paint();
    double angle = 0.0;
    for (auto _ : bench) {
        angle += 0.013;
        editor.state.angleRev = angle;
        editor.state.flash = angle - static_cast<int>(angle);
        editor.paint();
    }
    bench.SetLabel("signature unchanged: Panel alone");
}
BENCHMARK(BM_PanelWheelTurning)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PanelThemeChange(benchmark::State& bench) {
    Editor editor;
    editor.params.values[kPage] = static_cast<double>(bench.range(0));
    int theme = 0;
    for (auto _ : bench) {
        theme = (theme + 1) % 4;
        editor.params.values[kTheme] = theme;
        editor.paint();
    }
    bench.SetLabel("theme change: every frame repainted");
}
BENCHMARK(BM_PanelThemeChange)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
