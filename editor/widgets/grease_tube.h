#pragma once

#include <visage/ui.h>

#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// Toggles the Grease parameter and shows it as a grease tube, packed (with blobs) or dry.
class GreaseTube : public visage::Frame {
public:
    GreaseTube(Params& params, EventSink& send);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    bool packed() const; // Grease above 0.5

    Params* params;
    EventSink* send;
};

} // namespace trovane
