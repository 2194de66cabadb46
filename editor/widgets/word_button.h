#pragma once

#include <functional>

#include <visage/ui.h>

#include "core/params/params.h"

namespace trovane {

// A bold word on a button face that calls onClick on a press; a lit button has an accent
// outline.
class WordButton : public visage::Frame {
public:
    WordButton(const char* word, Params& params, std::function<void()> onClick = {},
               bool lit = false);
    ~WordButton() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseEnter(const visage::MouseEvent& e) override;
    void mouseExit(const visage::MouseEvent& e) override;
    void mouseDown(const visage::MouseEvent& e) override;

    const char* word; // static text
    Params* params;
    std::function<void()> onClick;
    bool lit;
    bool hover = false;
};

} // namespace trovane
