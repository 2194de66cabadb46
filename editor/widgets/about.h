#pragma once

#include <visage/ui.h>

#include "params/params.h"

namespace trovane {

// The help page: an overlay with a title and 50 rows of help. A press anywhere hides it.
// It fits all rows into whatever height it is given: when the overlay is shorter than the rows
// need at full size, the row pitch shrinks to fit and the type with it, somewhat less.
class About : public visage::Frame {
public:
    explicit About(Params& params);
    ~About() override = default;

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;

    static constexpr int kRowCount = 51;
    static const char* const kLines[kRowCount]; // index 0 is the title

    // Vertical scale that fits every row into a height h at width w: 1 when there is room.
    static float fitFactor(float w, float h);
    // Top of row i (1..50) and its box height, in local logical pixels.
    float rowTop(int i) const;
    float rowHeight() const;
    // The type of row i (0 is the title) and the width of the box every row is drawn in.
    visage::Font rowFont(int i) const;
    float textWidth() const;

    Params* params;
};

} // namespace trovane
