#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// A row of equal tabs bound to a stepped parameter whose range starts at 0 (the Page): the tab
// index is the value. A press on another tab sends begin, the index, end.
class Tabs : public ItemHoverFrame {
public:
    // The label texts must outlive the widget; only the pointers are kept.
    Tabs(uint32_t paramId, std::initializer_list<const char*> labels, Params& params,
         EventSink& send);
    ~Tabs() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseMove(const visage::MouseEvent& e) override;

    // Tab under a local x: truncated, clamped to the tabs.
    int tabAt(float x) const;

    uint32_t param;
    std::vector<const char*> labels;
    Params* params;
    EventSink* send;
};

} // namespace trovane
