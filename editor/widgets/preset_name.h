#pragma once

#include <functional>
#include <string>

#include <visage/ui.h>

#include "core/params/params.h"

namespace trovane {

// The current preset's name in an inset field, with " *" while there are unsaved changes.
// A press calls onClick.
class PresetName : public visage::Frame {
public:
    explicit PresetName(Params& params, std::function<void()> onClick = {});
    ~PresetName() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseEnter(const visage::MouseEvent& e) override;
    void mouseExit(const visage::MouseEvent& e) override;
    void mouseDown(const visage::MouseEvent& e) override;

    // Shows another name and dirty flag.
    void set(const std::string& name, bool dirty);

    Params* params;
    std::function<void()> onClick;
    std::string name = "init";
    bool dirty = false;
    bool hover = false;
};

} // namespace trovane
