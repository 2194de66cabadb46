#pragma once

#include <functional>

#include <visage/ui.h>

#include "core/params/params.h"
#include "editor/drawing.h"

namespace trovane {

// Draws an icon and, while enabled, calls onClick on a press. The panel writes enabled and
// asks for a redraw when it changes.
class IconButton : public visage::Frame {
public:
    IconButton(Icon icon, Params& params, std::function<void()> onClick = {});
    ~IconButton() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseEnter(const visage::MouseEvent& e) override;
    void mouseExit(const visage::MouseEvent& e) override;
    void mouseDown(const visage::MouseEvent& e) override;

    Icon icon;
    Params* params;
    std::function<void()> onClick;
    bool hover = false;
    bool enabled = true;
};

} // namespace trovane
