#pragma once

#include <cstdint>
#include <functional>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"

namespace trovane {

// A labelled value field with a chevron for a stepped parameter chosen from a list. A press
// hands the widget itself to onOpen, which opens (or closes) the panel's drop list.
class Dropdown : public HoverFrame {
public:
    Dropdown(uint32_t paramId, const char* label, Params& params,
             std::function<void(Dropdown*)> onOpen = {});
    ~Dropdown() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    uint32_t param;
    const char* label;
    Params* params;
    std::function<void(Dropdown*)> onOpen;
};

} // namespace trovane
