#pragma once

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// "SYNC": a momentary button for the Sync parameter, 1 while held and 0 on release. The
// gesture spans the press and the release.
class SyncButton : public HoverFrame {
public:
    SyncButton(Params& params, EventSink& send);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;

    bool held = false;
    Params* params;
    EventSink* send;
};

} // namespace trovane
