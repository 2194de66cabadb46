#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// The popup listing every value of one stepped parameter, one row each, with the current value
// marked and the row under the pointer lit. A press on a row sets that value (begin, value,
// end, even when it is current); any press closes the list. The opener sets param, count,
// rowHeight, bounds and hover before showing it.
class DropList : public ItemHoverFrame {
public:
    DropList(Params& params, EventSink& send);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseMove(const visage::MouseEvent& e) override;

    // Row under a local y, one pixel of margin above the first row; -1 when none.
    int rowAt(float y) const;

    uint32_t param = 0;
    int32_t count = 0;
    float rowHeight = 20.0f;
    Params* params;
    EventSink* send;
};

} // namespace trovane
