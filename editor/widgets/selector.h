#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// Every value of a stepped parameter as a segment with its display text, under a caption,
// optionally ending in a jump button that sets the Page parameter to a fixed page.
class Selector : public ItemHoverFrame {
public:
    // A negative jumpPage means no jump button.
    Selector(uint32_t paramId, const char* label, Params& params, EventSink& send,
             int32_t jumpPage = -1);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseMove(const visage::MouseEvent& e) override;

    bool hasJump() const { return jumpPage >= 0; }
    // Left edge of the jump button: w - 0.82 h.
    float jumpLeft() const;
    // Width the segments share: up to the jump button, or the whole width.
    float segmentsWidth() const;
    int segmentCount() const;
    // Segment under a local x, or kJumpHover on the jump button.
    int hitAt(float x) const;

    static constexpr int32_t kJumpHover = -2;

    uint32_t param;
    const char* label;
    Params* params;
    EventSink* send;
    int32_t jumpPage;
};

} // namespace trovane
