#pragma once

#include <array>
#include <cstdint>

#include <visage/ui.h>

#include "editor/font_shelf.h"
#include "editor/panel_readouts.h"
#include "editor/theme.h"
#include "params/params.h"
#include "shared/gui_state.h"

namespace trovane {

// Everything the Panel's own drawing shows, taken from the parameters and the shared state at
// one instant. The paint draws exactly this; two of them compared tell which parts of the
// drawn picture are stale. Main thread.
struct PanelPicture {
    using Text = std::array<char, 128>;

    bool valid = false;

    // The whole picture.
    const Theme* theme = nullptr;
    int page = 0; // int(Page), negative counts as 0
    float width = 0.0f;
    float height = 0.0f;
    float dpi = 0.0f;

    // The wheel.
    int spokes = 0; // int(Spokes), not yet clamped
    double angleRev = 0.0;
    double lockPhase = -1.0; // -1: no lock tick
    bool flashHot = false;
    float bend = 0.0f;

    // The read-outs.
    Text rpm{};
    Text clicks{};
    Text tach{};
    const char* statusWord = "";
    StatusColour statusColour = StatusColour::DimText;
    Text bpm{};
    Text rhythm{};

    // The scale: the rate marker, the coast-down marks and their line.
    bool rateShown = false;
    float rateX = 0.0f;
    MarkPlaces marks;
    std::array<char, 96> letGo{};

    // What the repaint policy of the controls looks at.
    int rawPage = 0;
    int rawTheme = 0;
    int governorSource = 0;
    uint64_t signature = 0;
};

// The coast-down prediction for the last inputs seen: a wheel at rest or turning steadily asks
// the same question every frame.
class CoastDownCache {
public:
    const CoastDown& predict(const Params& params, double omega);

private:
    bool valid = false;
    double lastOmega = 0.0;
    std::array<double, kParamCount> lastValues{};
    CoastDown result;
};

// The picture of the Panel's current state, for a Panel of the given size.
PanelPicture describePanel(const Params& params, const GuiState& state, CoastDownCache& coast,
                           float width, float height, float dpi);

// The parts of the Panel (its own logical pixels) whose pixels differ between the two pictures:
// all of it when the theme, the page or the size changed, else the boxes of the wheel, the
// read-outs and the scale items that moved. Texts are measured in fonts from the shelf.
void stalePanelParts(const PanelPicture& shown, const PanelPicture& next, FontShelf& fonts,
                     visage::StaleArea& area);

} // namespace trovane
