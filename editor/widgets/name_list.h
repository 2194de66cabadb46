#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <visage/ui.h>

#include "editor/widgets/hover_frame.h"
#include "params/params.h"

namespace trovane {

// The popup list of preset names under the preset name field. It marks the loaded preset,
// lights the row under the pointer and, on a press, hides itself and reports the pressed row
// through onPick. With no names it shows a one-row hint.
class NameList : public ItemHoverFrame {
public:
    explicit NameList(Params& params, std::function<void(int)> onPick = {});
    ~NameList() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseMove(const visage::MouseEvent& e) override;

    // Replaces the names and the marked row, places the list (parent coordinates, one row high
    // when empty, with a pixel of margin above and below the rows) and shows it. An empty list
    // is made wide enough for its hint, about the same centre.
    void open(std::vector<std::string> names, int32_t current, float x, float y, float width,
              float rowHeight);
    // Places it as open() does, keeping its names, marked row and hover.
    void place(float x, float y, float width, float rowHeight);

    // Row under a local y; -1 when none.
    int rowAt(float y) const;

    // What an empty list shows, its type and the width of the box it is drawn in.
    static const char* const kEmptyHint;
    visage::Font hintFont() const;
    float hintWidth() const;

    Params* params;
    std::function<void(int)> onPick;
    std::vector<std::string> names;
    int32_t current = -1;
    float rowHeight = 24.0f;
};

} // namespace trovane
