#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// A compact field for a stepped parameter with few values. A click steps up, wrapping from the
// top to the bottom; Shift or the right button steps down. A vertical drag, once past a dead
// zone of 3 logical pixels, steps relative to the value before the click, without wrapping.
class Cycler : public HoverFrame {
public:
    Cycler(uint32_t paramId, const char* label, Params& params, EventSink& send);
    ~Cycler() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;
    void mouseDrag(const visage::MouseEvent& e) override;

    static constexpr float kDeadZone = 3.0f;    // logical pixels
    static constexpr float kStepTravel = 18.0f; // logical pixels per step at DPI scale 1

    uint32_t param;
    const char* label;
    double startValue = 0.0; // the value before the current press stepped it
    float anchorY = 0.0f;
    bool dragging = false;
    bool moved = false; // the current press has left the dead zone
    Params* params;
    EventSink* send;
};

} // namespace trovane
