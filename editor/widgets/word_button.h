#pragma once

#include <functional>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"

namespace trovane {

// A bold word on a button face that calls onClick on a press; a lit button has an accent
// outline.
class WordButton : public HoverFrame {
public:
    WordButton(const char* word, Params& params, std::function<void()> onClick = {},
               bool lit = false);
    ~WordButton() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    const char* word; // static text
    Params* params;
    std::function<void()> onClick;
    bool lit;
};

} // namespace trovane
