#pragma once

#include <visage/ui.h>

#include "core/params/params.h"
#include "core/shared/gui_event.h"

namespace trovane {

// "SYNC": a momentary button for the Sync parameter, 1 while held and 0 on release. The
// gesture spans the press and the release.
class SyncButton : public visage::Frame {
public:
    SyncButton(Params& params, EventSink& send);

    void draw(visage::Canvas& canvas) override;
    void mouseEnter(const visage::MouseEvent& e) override;
    void mouseExit(const visage::MouseEvent& e) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;

    bool hover = false;
    bool held = false;
    Params* params;
    EventSink* send;
};

} // namespace trovane
