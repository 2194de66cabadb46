#pragma once

#include <visage/ui.h>

#include "core/params/params.h"

namespace trovane {

class About;

// "HELP": shows or hides the help overlay; pressed-looking while the overlay is visible.
class AboutButton : public visage::Frame {
public:
    AboutButton(Params& params, About* about);

    void draw(visage::Canvas& canvas) override;
    void mouseEnter(const visage::MouseEvent& e) override;
    void mouseExit(const visage::MouseEvent& e) override;
    void mouseDown(const visage::MouseEvent& e) override;

    bool hover = false;
    Params* params;
    About* about; // not owned; may be null
};

} // namespace trovane
