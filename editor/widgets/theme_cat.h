#pragma once

#include <visage/ui.h>

#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// The theme switch: a drawing of a cat in the dim text colour. Each click steps the Theme
// parameter to the next theme, the last wrapping to the first.
class ThemeCat : public visage::Frame {
public:
    ThemeCat(Params& params, EventSink& send);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    Params* params;
    EventSink* send;
};

} // namespace trovane
