#pragma once

#include <functional>
#include <string>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"

namespace trovane {

// The current preset's name in an inset field, with " *" while there are unsaved changes.
// A press calls onClick.
class PresetName : public HoverFrame {
public:
    explicit PresetName(Params& params, std::function<void()> onClick = {});
    ~PresetName() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    // Shows another name and dirty flag.
    void set(const std::string& name, bool dirty);

    Params* params;
    std::function<void()> onClick;
    std::string name = "init";
    bool dirty = false;
};

} // namespace trovane
