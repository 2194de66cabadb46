#pragma once

#include <visage/ui.h>

#include <cstdint>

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

// A control of several items (rows, segments, tabs) that knows which one the pointer is over
// and redraws when that changes.
class ItemHoverFrame : public visage::Frame {
public:
    void mouseExit(const visage::MouseEvent&) override { setHover(-1); }

    // Makes item (-1: none) the hovered one; redraws only on a change.
    void setHover(int32_t item) {
        if (item == hover) return;
        hover = item;
        redraw();
    }

    int32_t hover = -1;
};

} // namespace trovane
