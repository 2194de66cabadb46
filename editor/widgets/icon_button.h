#pragma once

#include <functional>

#include <visage/ui.h>

#include "editor/drawing.h"
#include "editor/widgets/hover_frame.h"
#include "params/params.h"

namespace trovane {

// Draws an icon and, while enabled, calls onClick on a press. The panel writes enabled and
// asks for a redraw when it changes.
class IconButton : public HoverFrame {
public:
    IconButton(Icon icon, Params& params, std::function<void()> onClick = {});
    ~IconButton() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    Icon icon;
    Params* params;
    std::function<void()> onClick;
    bool enabled = true;
};

} // namespace trovane
