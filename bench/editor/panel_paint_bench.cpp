// The Panel's paint at the default 980 x 714 on the headless window, one frame per iteration:
// with the wheel turning (only the Panel repaints: its wheel, and its read-outs as they
// change), with the wheel pedalled (its speed wavers, so the read-outs and the coast-down
// prediction change as well), at rest (nothing to paint) and with a theme change (everything
// is painted).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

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
    bench.SetLabel("signature unchanged: the Panel's wheel and read-outs");
}
BENCHMARK(BM_PanelWheelTurning)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The wheel pedalled: it turns a little further each frame, its speed wavering.
struct Pedalling {
    double angle = 0.0;
    int frame = 0;

    void nextFrame(Editor& editor) {
        angle += 0.028;
        const double omega = 10.5 + 0.002 * (frame++ % 7);
        editor.state.angleRev = angle;
        editor.state.omega = omega;
        editor.state.spokeHz = omega * 10.0 / 6.283185307179586;
        editor.state.tachVolts = omega * 0.05;
        editor.state.flash = angle - static_cast<int>(angle);
        editor.paint();
    }
};

void BM_PanelWheelPedalled(benchmark::State& bench) {
    Editor editor;
    editor.paint();
    Pedalling pedalling;
    for (auto _ : bench) pedalling.nextFrame(editor);
    bench.SetLabel("wheel, read-outs and coast-down repainted");
}
BENCHMARK(BM_PanelWheelPedalled)->Unit(benchmark::kMicrosecond);

// The same frames as a window sees them in a host, where other programs run between two of
// them: before each frame, untimed, the caches and address translations are filled with other
// memory. What the frame costs now is mostly what it reads and writes, not what it computes.
void BM_PanelWheelPedalledCold(benchmark::State& bench) {
    Editor editor;
    editor.paint();
    std::vector<std::uint64_t> other(std::size_t{64} << 20 >> 3);
    Pedalling pedalling;
    for (auto _ : bench) {
        bench.PauseTiming();
        // One write per cache line of a 64 MB block: more than any cache.
        for (std::size_t i = 0; i < other.size(); i += 8)
            other[i] += static_cast<unsigned>(pedalling.frame);
        benchmark::DoNotOptimize(other.data());
        bench.ResumeTiming();
        pedalling.nextFrame(editor);
    }
    bench.SetLabel("as pedalled, caches filled with other memory before each frame");
}
BENCHMARK(BM_PanelWheelPedalledCold)->Unit(benchmark::kMicrosecond);

// Only two read-outs change (the click rate and the tachometer's voltage), each by one digit:
// what a frame costs for a few small parts of the Panel.
void BM_PanelTwoReadoutsChange(benchmark::State& bench) {
    Editor editor;
    editor.paint();
    int frame = 0;
    for (auto _ : bench) {
        const int step = frame++ % 2;
        editor.state.spokeHz = 22.3 + 0.1 * step;
        editor.state.tachVolts = 0.7 + 0.01 * step;
        editor.paint();
    }
    bench.SetLabel("two read-outs, a digit each");
}
BENCHMARK(BM_PanelTwoReadoutsChange)->Unit(benchmark::kMicrosecond);

void BM_PanelAtRest(benchmark::State& bench) {
    Editor editor;
    editor.paint();
    for (auto _ : bench) editor.paint();
    bench.SetLabel("nothing changed: nothing painted");
}
BENCHMARK(BM_PanelAtRest)->Unit(benchmark::kMicrosecond);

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
