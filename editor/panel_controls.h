#pragma once

#include <cstdint>
#include <span>

namespace visage {
class Frame;
}

namespace trovane {

class Panel;

// A rectangle in design units, before the header band shifts everything below it.
struct DesignRect {
    float x, y, w, h;
};

// The pages that show a control, as a mask. kEveryPage: the page switch leaves it alone.
enum PageMask : uint8_t { kEveryPage = 0, kOnPlay = 1, kOnBody = 2, kOnNotes = 4, kOnAdv = 8 };

// One row per child of the panel: what it is, the pages that show it and where it sits. The
// panel adds its children in the rows' order (later ones draw over earlier ones), lays them
// out from the rectangles and shows or hides them by page from the masks.
struct PanelControl {
    enum class Kind : uint8_t {
        Control,      // a member of the panel, shown from the start
        Knob,         // a knob the panel makes for `param`
        Popover,      // a member hidden until something opens it
        PopoverOnTop, // the same, kept above the other children
    };
    Kind kind;
    visage::Frame* (*member)(Panel&); // the member; null for a knob
    uint32_t param;                   // the parameter a knob edits
    uint8_t pages;
    DesignRect rect; // zero width: placed by whatever opens it

    bool placed() const { return rect.w > 0.0f; }
};

// The rows, in the panel's child order: controls, knobs, popovers.
std::span<const PanelControl> panelControls();

} // namespace trovane
