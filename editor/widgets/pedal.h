#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// Vertical absolute slider for the Pedal parameter: the pointer's height inside the travel is
// the value, drawn as a plate hanging under a filled well. Moving down raises the value.
class Pedal : public visage::Frame {
public:
    Pedal(Params& params, EventSink& send);
    ~Pedal() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;
    void mouseDrag(const visage::MouseEvent& e) override;

    // Sends the value under the pointer, even when unchanged.
    void moveTo(const visage::MouseEvent& e);

    uint32_t param = kPedal;
    const ParamDesc* desc = &kParamDescs[kPedal];
    bool dragging = false;
    Params* params;
    EventSink* send;
};

} // namespace trovane
