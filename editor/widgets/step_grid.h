#pragma once

#include <cstdint>

#include <visage/ui.h>

#include "params/params.h"
#include "shared/gui_event.h"
#include "shared/gui_state.h"

namespace trovane {

// Editor of the sequencer pattern and the arpeggiator chord: a one-octave key column (chord
// mask), 16 step columns of 13 note rows, and the accent and slide strips. It writes the step
// words and the mask in GuiState in place, with no event, host report or undo entry. It also
// shows the playhead from seqPos.
class StepGrid : public visage::Frame {
public:
    StepGrid(Params& params, GuiState& guiState, EventSink* send);

    void draw(visage::Canvas& canvas) override;
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;
    void mouseDrag(const visage::MouseEvent& e) override;

    // Label of a pitch class, the root read as C: "" for the black keys.
    static const char* keyLabel(int pitchClass);
    static bool isBlackClass(int pitchClass);

    // Geometry in local logical pixels.
    float keyWidth() const { return 0.045f * width(); }
    float columnWidth() const { return (width() - keyWidth()) / 16.0f; }
    float noteAreaHeight() const { return height() - 2.0f * stripHeight(); }
    float stripHeight() const { return 0.085f * height(); }
    float rowHeight() const { return noteAreaHeight() / 13.0f; }

    int32_t lastCol = -1; // column last written by the current press or drag
    int32_t dragMode = 0; // 0 nothing, 1 draw, 2 erase
    Params* params;
    GuiState* guiState;
    EventSink* send; // kept for the panel; the grid sends nothing

    static constexpr int32_t kDragNone = 0;
    static constexpr int32_t kDragDraw = 1;
    static constexpr int32_t kDragErase = 2;
};

} // namespace trovane
