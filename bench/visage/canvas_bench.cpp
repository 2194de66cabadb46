// One full editor-like frame on the CPU canvas: 40 knobs (label, 48-segment track, value arc,
// detent dots, cap, pointer, value text) and 30 text labels over a background, at 980 x 714
// logical px, at dpi scale 1 and 2.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <visage/graphics.h>

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kWidth = 980;
constexpr int kHeight = 714;

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Each call reads one font file and appends it to a static list, returning a reference to the
// stored bytes. Reserving four slots keeps earlier references valid while at most four fonts are
// loaded; labelFont and valueFont each load one, once.
const std::vector<unsigned char>& fontData(const char* file) {
    static std::vector<std::vector<unsigned char>> loaded;
    std::vector<unsigned char> data = readFile(std::string(VISAGE_BENCH_FONT_DIR) + "/" + file);
    // readFile returns an empty vector when the file cannot be opened, so a missing named font
    // falls back to the single fallback file.
    if (data.empty()) data = readFile(VISAGE_BENCH_FALLBACK_FONT);
    loaded.reserve(4);
    loaded.push_back(std::move(data));
    return loaded.back();
}

const std::vector<unsigned char>& labelFont() {
    // A function-local static: the file is read on the first call only, and later calls return the
    // same bytes.
    static const std::vector<unsigned char>& data = fontData("Inter-Regular.ttf");
    return data;
}

const std::vector<unsigned char>& valueFont() {
    static const std::vector<unsigned char>& data = fontData("MartianMono-Regular.ttf");
    return data;
}

visage::Font makeFont(const std::vector<unsigned char>& data, float size) {
    return visage::Font(size, data.data(), static_cast<int>(data.size()));
}

// x and y place the knob in the frame and are used only for its clip in drawFrame; drawKnob draws
// in the knob's own coordinates. position runs from 0 to 1 over the sweep, and detents is 0 for
// none.
struct Knob {
    float x, y, w, h;
    float position;
    int detents;
    std::string label;
    std::string value;
};

void drawKnob(visage::Canvas& canvas, const Knob& k) {
    // Every dimension scales from a 110-pixel-wide reference knob; at the benchmark's width of 96,
    // m is about 0.873.
    const float m = k.w / 110.0f;
    const float cx = 0.5f * k.w, cy = 0.47f * k.h;

    visage::Font label = makeFont(labelFont(), 10.5f * m);
    visage::String caption(k.label);
    // The native width is in device pixels, so dividing by the dpi scale gives logical pixels,
    // with 1 used when the scale is not positive. A 40-wide caption on a 96-wide knob starts at
    // round(28) = 28.
    float tw = label.nativeStringWidth(caption) / (label.dpiScale() > 0 ? label.dpiScale() : 1.0f);
    canvas.setColor(0xff878c94u);
    canvas.text(caption, label, visage::Font::kLeft, std::round((k.w - tw) / 2), 0, tw + 2, 13 * m);

    // The sweep starts at 1.25π and covers 1.5π·to, split into equal segments of radius 20m and
    // width 3m.
    auto arc = [&](int segments, float to, uint32_t color) {
        canvas.setColor(color);
        for (int i = 0; i < segments; ++i) {
            float a0 = 1.25f * kPi + to * 1.5f * kPi * i / segments;
            float a1 = 1.25f * kPi + to * 1.5f * kPi * (i + 1) / segments;
            canvas.segment(cx + 20 * m * std::cos(a0), cy + 20 * m * std::sin(a0),
                           cx + 20 * m * std::cos(a1), cy + 20 * m * std::sin(a1), 3 * m, true);
        }
    };
    arc(48, 1.0f, 0xff33363cu);
    // ceil(48·position) keeps the value arc's segments the same length as the track's: position
    // 0.5 gives 24 segments, and any position above 0.001 gives at least 1.
    if (k.position > 0.001f)
        arc(std::max(1, static_cast<int>(std::ceil(48 * k.position))), k.position, 0xffff6326u);

    canvas.setColor(0xff878c94u);
    // The loop includes i == detents, so there are detents + 1 dots spanning the full sweep. The
    // detents > 0 test keeps the division below from running on zero.
    for (int i = 0; i <= k.detents && k.detents > 0; ++i) {
        float a = 1.25f * kPi + 1.5f * kPi * i / k.detents;
        canvas.circle(cx + 24 * m * std::cos(a) - m, cy + 24 * m * std::sin(a) - m, 2 * m);
    }
    canvas.setColor(0xff2d2f34u);
    // The top-left corner sits at the centre minus half the 31m diameter, which centres the cap.
    canvas.circle(cx - 15.5f * m, cy - 15.5f * m, 31 * m);
    float a = 1.25f * kPi + k.position * 1.5f * kPi;
    canvas.setColor(0xffe4e6e9u);
    canvas.segment(cx + 4.65f * m * std::cos(a), cy + 4.65f * m * std::sin(a),
                   cx + 14 * m * std::cos(a), cy + 14 * m * std::sin(a), 2.2f * m, true);
    canvas.text(visage::String(k.value), makeFont(valueFont(), 11 * m), visage::Font::kCenter, 0,
                k.h - 16 * m, k.w, 14 * m);
}

// The knobs form four rows of ten, 96 wide, from x 10 to 970 and y 80 to 640. position cycles
// through 0, 0.1, …, 1.0, so knob 10 is back at 0. Every fourth knob has detents: knob 0 has 4,
// knob 4 has 8, knob 8 has 5.
std::vector<Knob> makeKnobs() {
    static const char* names[] = {"INERTIA", "SPOKES", "FRICTION", "DRAG",   "MOTOR KV",
                                  "RATIO",   "CLUTCH", "GREASE",   "SPREAD", "PITCH"};
    std::vector<Knob> knobs;
    for (int i = 0; i < 40; ++i) {
        Knob k;
        k.w = 96;
        k.h = 110;
        k.x = 10 + (i % 10) * 96.0f;
        k.y = 80 + (i / 10) * 150.0f;
        k.position = (i % 11) / 10.0f;
        k.detents = i % 4 == 0 ? 4 + i % 7 : 0;
        k.label = names[i % 10];
        char value[32];
        std::snprintf(value, sizeof(value), "%.2f kg", 0.37 * i + 0.5);
        k.value = value;
        knobs.push_back(k);
    }
    return knobs;
}

void drawFrame(visage::Canvas& canvas, const std::vector<Knob>& knobs, float dpi) {
    canvas.beginDraw();
    canvas.setColor(0xff141518u);
    canvas.rectangle(0, 0, kWidth, kHeight);
    canvas.setColor(0xff1f2125u);
    canvas.rectangle(0, 0, kWidth, 76);
    for (const Knob& k : knobs) {
        // The clip is in device pixels: the first knob at dpi 2 gets 20, 160, 192, 220.
        visage::IRect clip{
            static_cast<int>(std::lround(k.x * dpi)), static_cast<int>(std::lround(k.y * dpi)),
            static_cast<int>(std::lround(k.w * dpi)), static_cast<int>(std::lround(k.h * dpi))};
        canvas.beginDraw(static_cast<float>(clip.x), static_cast<float>(clip.y), clip);
        drawKnob(canvas, k);
    }
    // beginDraw without arguments returns to the whole frame after the per-knob origins and clips.
    canvas.beginDraw();
    // There are ten rows 6 px apart, from y 10 to 64, inside the 76 px header band.
    for (int i = 0; i < 30; ++i) {
        // The font is rebuilt for every label, as widgets do at every paint.
        visage::Font font = makeFont(labelFont(), 9.5f);
        char text[64];
        std::snprintf(text, sizeof(text), "LABEL %d  %.1f clicks/sec", i, 3.7 * i);
        canvas.setColor(0xffe4e6e9u);
        canvas.text(text, font, visage::Font::kLeft, 20 + (i % 3) * 320.0f, 10 + (i / 3) * 6.0f,
                    300, 12);
    }
}

void BM_EditorFrame(benchmark::State& state) {
    const float dpi = static_cast<float>(state.range(0));
    visage::PixelBuffer buffer(static_cast<int>(kWidth * dpi), static_cast<int>(kHeight * dpi));
    visage::Canvas canvas(buffer.view(), dpi);
    std::vector<Knob> knobs = makeKnobs();
    // The first frame is drawn outside the timed loop.
    drawFrame(canvas, knobs, dpi); // warms the glyph cache
    for (auto _ : state) {
        drawFrame(canvas, knobs, dpi);
        benchmark::DoNotOptimize(buffer.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(buffer.width) + "x" + std::to_string(buffer.height));
}
BENCHMARK(BM_EditorFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Re-showing cached frame pictures: one window-sized source-over composite.
void BM_CompositeWindow(benchmark::State& state) {
    const float dpi = static_cast<float>(state.range(0));
    visage::PixelBuffer window(static_cast<int>(kWidth * dpi), static_cast<int>(kHeight * dpi));
    visage::PixelBuffer layer(window.width, window.height);
    // The layer is filled once before the loop, so only the composite is timed.
    layer.clear(0x80402010u);
    for (auto _ : state) {
        visage::composite(window.view(), 0, 0, layer.view(), window.bounds());
        benchmark::DoNotOptimize(window.pixels.data());
    }
}
BENCHMARK(BM_CompositeWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A knob's repaint alone, the common case while one control is dragged.
void BM_OneKnob(benchmark::State& state) {
    const float dpi = static_cast<float>(state.range(0));
    visage::PixelBuffer buffer(static_cast<int>(96 * dpi), static_cast<int>(110 * dpi));
    visage::Canvas canvas(buffer.view(), dpi);
    // Knob 5 sits at position 0.5, has no detents and is labelled RATIO.
    Knob k = makeKnobs()[5];
    k.x = k.y = 0;
    for (auto _ : state) {
        canvas.beginDraw();
        drawKnob(canvas, k);
        benchmark::DoNotOptimize(buffer.pixels.data());
    }
}
BENCHMARK(BM_OneKnob)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Widgets build their fonts afresh at every paint.
void BM_FontConstruction(benchmark::State& state) {
    const auto& data = labelFont();
    float size = 9.0f;
    for (auto _ : state) {
        visage::Font font = makeFont(data, size).withDpiScale(2.0f);
        benchmark::DoNotOptimize(font.face().get());
        // The size cycles through 9, 10, …, 15 and then back to 9, so seven sizes are built in
        // turn.
        size = size > 14.0f ? 9.0f : size + 1.0f;
    }
}
BENCHMARK(BM_FontConstruction)->Unit(benchmark::kMicrosecond);

// The header logo, drawn in every panel paint, and the theme switch's cat.
void BM_Svg(benchmark::State& state, const char* file, float w, float h) {
    const float dpi = static_cast<float>(state.range(0));
    // Drawings sit one directory above the fonts. A missing or empty file ends this benchmark with
    // an error instead of timing nothing.
    std::vector<unsigned char> data = readFile(std::string(VISAGE_BENCH_FONT_DIR) + "/../" + file);
    if (data.empty()) {
        state.SkipWithError("drawing not found");
        return;
    }
    // The buffer is 2 px larger each way than the scaled drawing: the logo at dpi 2 gets 306 x 86.
    visage::PixelBuffer buffer(static_cast<int>(w * dpi) + 2, static_cast<int>(h * dpi) + 2);
    visage::Canvas canvas(buffer.view(), dpi);
    for (auto _ : state) {
        canvas.beginDraw();
        canvas.setColor(0xffe4e6e9u);
        canvas.svg(data.data(), static_cast<int>(data.size()), 0, 0, w, h);
        benchmark::DoNotOptimize(buffer.pixels.data());
    }
}
// The captured arguments are the drawing's file and its logical width and height.
BENCHMARK_CAPTURE(BM_Svg, logo, "kelmoray.svg", 152.0f, 42.0f)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Svg, cat, "nibs.svg", 40.0f, 34.0f)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

} // namespace
