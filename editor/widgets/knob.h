#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// Rotary control for one parameter: a 270-degree arc, detent dots for stepped rows with 2 to 12
// values, a cap with a pointer and the display text. A vertical drag moves the value relative
// to where it was (finer with Shift); a double-click resets it to its default. The value lives
// in Params only; every edit goes out through send.
class Knob : public HoverFrame {
public:
    Knob(uint32_t paramId, Params& params, EventSink& send);
    ~Knob() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;
    void mouseDrag(const visage::MouseEvent& e) override;

    uint32_t param;
    const ParamDesc* desc;
    Params* params;
    EventSink* send;
    bool dragging = false;
    bool disabled = false; // written by the panel; blocks new presses and mutes the look
    float lastY = 0.0f;    // pointer's window y at the last press or drag event
    double pos = 0.0;      // control position carried through a drag

    // Logical pixels of vertical travel for the full range at DPI scale 1.
    static constexpr float kTravel = 340.0f;
    static constexpr float kFineTravel = 2600.0f;
};

} // namespace trovane
