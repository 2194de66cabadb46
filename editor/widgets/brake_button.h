#pragma once

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// "BRAKE": toggles the Brake Lever parameter; lit in the hot colour while engaged.
class BrakeButton : public HoverFrame {
public:
    BrakeButton(Params& params, EventSink& send);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    bool engaged() const; // Brake Lever at 0.5 or more

    Params* params;
    EventSink* send;
};

} // namespace trovane
