#pragma once

#include <visage/ui.h>

namespace trovane {

// A control that knows whether the pointer is over it, and redraws when that changes: the
// hover look every button, field and knob of the panel shares.
class HoverFrame : public visage::Frame {
public:
    void mouseEnter(const visage::MouseEvent&) override {
        hover = true;
        redraw();
    }
    void mouseExit(const visage::MouseEvent&) override {
        hover = false;
        redraw();
    }

    bool hover = false;
};

} // namespace trovane
