#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <visage/app.h>

#include "editor/theme.h"
#include "params/params.h"
#include "shared/gui_event.h"
#include "shared/gui_state.h"

namespace trovane {

// Events compare with a little room on the value: drags compute in single precision.
inline bool operator==(const GuiEvent& a, const GuiEvent& b) {
    return a.kind == b.kind && a.paramId == b.paramId &&
           std::fabs(a.value - b.value) <= 1e-6 * std::max(1.0, std::fabs(b.value));
}

} // namespace trovane

namespace trovane::testing {

// A shorthand for expected event sequences: {kind, id, value}.
inline GuiEvent begin(uint32_t id) {
    return {GuiEvent::GestureBegin, id, 0.0};
}
inline GuiEvent set(uint32_t id, double value) {
    return {GuiEvent::SetValue, id, value};
}
inline GuiEvent end(uint32_t id) {
    return {GuiEvent::GestureEnd, id, 0.0};
}

inline std::string describe(const std::vector<GuiEvent>& events) {
    static const char* const kinds[] = {"set", "begin", "end"};
    std::string out;
    for (const GuiEvent& e : events) {
        out += std::string(e.kind >= 0 && e.kind <= 2 ? kinds[e.kind] : "?") + "(" +
               std::to_string(e.paramId);
        if (e.kind == GuiEvent::SetValue) out += ", " + std::to_string(e.value);
        out += ") ";
    }
    return out;
}

// Fills the window with the theme's background, as the panel does under its controls.
class Backdrop : public visage::Frame {
public:
    explicit Backdrop(const Params& p) : params(&p) {}
    void draw(visage::Canvas& canvas) override {
        canvas.setColor(themeOf(*params).background);
        canvas.fill(0.0f, 0.0f, width(), height());
    }
    const Params* params;
};

// A headless window with a root editor, a Params that the send function stores into the way
// the plug-in's event function does, and a record of every event sent. Widgets are placed at
// an offset inside the window so that every handler has to work in its own coordinates.
class Harness {
public:
    static constexpr float kOffsetX = 13.0f;
    static constexpr float kOffsetY = 17.0f;

    explicit Harness(int width = 400, int height = 300, float dpi = 1.0f)
        : window(static_cast<int>(width * dpi), static_cast<int>(height * dpi), dpi) {
        send = [this](const GuiEvent& e) {
            events.push_back(e);
            if (e.kind == GuiEvent::SetValue) params.store(e.paramId, e.value);
        };
        root.addToWindow(&window);
        root.addChild(backdrop);
        backdrop.setBounds(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        backdrop.setIgnoresMouseEvents(true, false);
    }
    ~Harness() { root.removeFromWindow(); }

    void place(visage::Frame& widget, float w, float h) {
        root.addChild(widget);
        widget.setBounds(kOffsetX, kOffsetY, w, h);
    }

    // Window positions of a point local to the placed widget.
    static float wx(float x) { return kOffsetX + x; }
    static float wy(float y) { return kOffsetY + y; }

    // A lone press: far enough in time from the last one not to count as a repeat.
    void press(float x, float y, int button = visage::kMouseButtonLeft, int modifiers = 0) {
        window.advanceTime(1000.0);
        window.mouseDown(wx(x), wy(y), button, modifiers);
    }
    // The next press of a quick series at the same place.
    void pressAgain(float x, float y, int button = visage::kMouseButtonLeft, int modifiers = 0) {
        window.mouseDown(wx(x), wy(y), button, modifiers);
    }
    void moveTo(float x, float y, int modifiers = 0) { window.mouseMove(wx(x), wy(y), modifiers); }
    void release(float x, float y, int button = visage::kMouseButtonLeft) {
        window.mouseUp(wx(x), wy(y), button);
    }
    void click(float x, float y, int button = visage::kMouseButtonLeft, int modifiers = 0) {
        press(x, y, button, modifiers);
        release(x, y, button);
    }

    void setTheme(int row) { params.values[kTheme] = static_cast<double>(row); }

    // Paints everything (whatever asked for a redraw or not) and reads a pixel at a local
    // position of the placed widget, straight 0xAARRGGBB.
    void paintAll() {
        root.redrawAll();
        window.paint();
    }
    unsigned int pixelAt(float x, float y) const {
        float dpi = window.dpiScale();
        return window.pixel(static_cast<int>((kOffsetX + x) * dpi),
                            static_cast<int>((kOffsetY + y) * dpi));
    }

    // Writes the window image into the snapshot folder of the build.
    void snapshot(const std::string& name) {
        std::filesystem::create_directories(TROVANE_SNAPSHOT_DIR);
        EXPECT_TRUE(window.savePng(std::string(TROVANE_SNAPSHOT_DIR) + "/" + name + ".png"));
    }

    Params params;
    GuiState guiState;
    std::vector<GuiEvent> events;
    EventSink send;
    visage::HeadlessWindow window;
    visage::ApplicationEditor root;
    Backdrop backdrop{params};
};

// Colour distance in the largest channel difference, 0..255.
inline int colourDistance(unsigned int a, unsigned int b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, d < 0 ? -d : d);
    }
    return worst;
}

#define EXPECT_EVENTS(harness, ...)                                                                \
    do {                                                                                           \
        const std::vector<::trovane::GuiEvent> expected_events{__VA_ARGS__};                       \
        EXPECT_TRUE((harness).events == expected_events)                                           \
            << "sent:     " << ::trovane::testing::describe((harness).events)                      \
            << "\nexpected: " << ::trovane::testing::describe(expected_events);                    \
    } while (false)

#define EXPECT_COLOUR_NEAR(actual, expected, tolerance)                                            \
    EXPECT_LE(::trovane::testing::colourDistance((actual), (expected)), (tolerance))               \
        << std::hex << "actual 0x" << (actual) << " expected 0x" << (expected)

} // namespace trovane::testing
