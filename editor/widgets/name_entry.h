#pragma once

#include <functional>
#include <string>

#include <visage/widgets.h>

#include "params/params.h"

namespace trovane {

// The "SAVE AS" popover: a caption over a single-line text field. Enter hides it and hands a
// non-empty name to onCommit; Escape only hides it. The field draws itself in the colours
// open() gives it through the palette.
class NameEntry : public visage::Frame {
public:
    NameEntry(Params& params, std::function<void(const std::string&)> onCommit);
    ~NameEntry() override = default;

    void draw(visage::Canvas& canvas) override;

    // Themes the field, places the entry (parent coordinates), fills in the start text, shows
    // the entry and gives the field the keyboard.
    void open(const std::string& name, float x, float y, float w, float h);
    // Themes and sizes the field and places the entry as open() does, keeping what is typed.
    void place(float x, float y, float w, float h);

    Params* params;
    std::function<void(const std::string&)> onCommit;
    visage::TextEditor editor;
    visage::Palette palette;

private:
    void commit();
    void dismiss();
};

} // namespace trovane
