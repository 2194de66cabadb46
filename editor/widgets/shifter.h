#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// Two parameters in one widget: a gear gate for a stepped ratio (one tick per gear, a lever at
// the current gear) over a trim strip for a small continuous correction. A press on the gate
// jumps to the nearest gear and a drag changes gear; a press in the strip starts a relative
// horizontal trim drag, and a double-click there resets the trim to 0.
class Shifter : public HoverFrame {
public:
    Shifter(uint32_t gearParam, uint32_t trimParam, const char* label, Params& params,
            EventSink& send);
    ~Shifter() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;
    void mouseDrag(const visage::MouseEvent& e) override;

    // Sends the gear nearest the pointer unless it is the current one.
    void moveTo(const visage::MouseEvent& e);

    // Logical pixels of horizontal travel for the whole trim range at DPI scale 1.
    static constexpr float kTrimTravel = 260.0f;

    uint32_t gearParam;
    uint32_t trimParam;
    uint32_t activeParam = 0; // receives the gesture end of the current press
    const char* label;
    bool dragging = false;
    bool trimMode = false; // the current press started in the trim strip
    float anchorX = 0.0f;
    double startValue = 0.0;
    Params* params;
    EventSink* send;
};

} // namespace trovane
