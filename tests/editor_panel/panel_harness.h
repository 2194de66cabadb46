#pragma once

#include <memory>
#include <vector>

#include <visage/app.h>

#include "editor/editor.h"

namespace trovane::testing {

// The editor window on a headless window, with an event function that stores values the way
// the plug-in's does and records every event it is given.
class PanelHarness {
public:
    explicit PanelHarness(int width = 980, int height = 714, float dpi = 1.0f) : backend(dpi) {
        visage::setWindowBackend(&backend);
        window = createEditor(params, guiState, [this](const GuiEvent& e) {
            events.push_back(e);
            if (e.kind == GuiEvent::SetValue) params.store(e.paramId, e.value);
        });
        window->show(std::make_unique<visage::HeadlessWindow>(width, height, dpi));
    }
    ~PanelHarness() {
        window.reset();
        visage::setWindowBackend(nullptr);
    }
    PanelHarness(const PanelHarness&) = delete;
    PanelHarness& operator=(const PanelHarness&) = delete;

    Panel& panel() { return window->panel; }
    visage::HeadlessWindow& screen() {
        return *static_cast<visage::HeadlessWindow*>(window->window());
    }
    void paint(int frames = 1) {
        for (int i = 0; i < frames; ++i) screen().paint();
    }
    // A click at the centre of a control, in window coordinates.
    void clickOn(const visage::Frame& frame, float fx = 0.5f, float fy = 0.5f) {
        const visage::Point p = frame.positionInWindow();
        screen().click(p.x + fx * frame.width(), p.y + fy * frame.height());
    }
    // The sequence of gestures: one sent edit as (kind, id, value).
    void sendEdit(uint32_t id, double value) {
        panel().send(GuiEvent{GuiEvent::GestureBegin, id, 0.0});
        panel().send(GuiEvent{GuiEvent::SetValue, id, value});
        panel().send(GuiEvent{GuiEvent::GestureEnd, id, 0.0});
    }

    Params params;
    GuiState guiState;
    std::vector<GuiEvent> events;
    visage::HeadlessBackend backend;
    std::unique_ptr<Window> window;
};

} // namespace trovane::testing
