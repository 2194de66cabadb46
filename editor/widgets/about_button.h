#pragma once

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"

namespace trovane {

class About;

// "HELP": shows or hides the help overlay; pressed-looking while the overlay is visible.
class AboutButton : public HoverFrame {
public:
    AboutButton(Params& params, About* about);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    Params* params;
    About* about; // not owned; may be null
};

} // namespace trovane
