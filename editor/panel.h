#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <visage/ui.h>

#include "editor/bay_layer.h"
#include "editor/font_shelf.h"
#include "editor/panel_picture.h"
#include "editor/theme.h"
#include "editor/widgets/about.h"
#include "editor/widgets/about_button.h"
#include "editor/widgets/brake_button.h"
#include "editor/widgets/cycler.h"
#include "editor/widgets/drop_list.h"
#include "editor/widgets/dropdown.h"
#include "editor/widgets/grease_tube.h"
#include "editor/widgets/icon_button.h"
#include "editor/widgets/knob.h"
#include "editor/widgets/name_entry.h"
#include "editor/widgets/name_list.h"
#include "editor/widgets/partial_view.h"
#include "editor/widgets/pedal.h"
#include "editor/widgets/preset_name.h"
#include "editor/widgets/selector.h"
#include "editor/widgets/shifter.h"
#include "editor/widgets/step_grid.h"
#include "editor/widgets/sync_button.h"
#include "editor/widgets/tabs.h"
#include "editor/widgets/theme_cat.h"
#include "editor/widgets/word_button.h"
#include "params/params.h"
#include "shared/design_size.h"
#include "shared/gui_event.h"
#include "shared/gui_state.h"

namespace trovane {

// The editor's one view: every control, the drawn wheel and its read-outs, four pages chosen by
// the Page parameter, the edit history and the preset bar. Lives on the host's main thread; it
// keeps pointers to the parameters, the shared state and the event function, which outlive it.
class Panel : public visage::Frame {
public:
    using Snapshot = std::array<double, kParamCount>;
    static constexpr size_t kHistoryLimit = 200;

    Panel(Params& params, GuiState& guiState, EventSink& sink);
    ~Panel() override;

    // Painting (panel_paint.cpp). Before each paint the kit asks which parts are stale: the
    // repaint policy runs there, and only the parts whose pixels change are drawn again.
    void draw(visage::Canvas& canvas) override;
    void findStaleArea(visage::StaleArea& area) override;
    // Layout from the width alone, then the page (panel.cpp).
    void resized() override;
    // Shows the controls of the Page parameter's page and hides the others.
    void applyPage();
    // Greys out (or back) every knob that edits the parameter; redraws only those that change.
    void setKnobsDisabled(uint32_t param, bool disabled);

    // Hand-spin of the drawn wheel (panel_spin.cpp).
    void mouseDown(const visage::MouseEvent& e) override;
    void mouseUp(const visage::MouseEvent& e) override;
    void mouseDrag(const visage::MouseEvent& e) override;

    // History (panel_history.cpp).
    void sendThrough(const GuiEvent& e); // what send does
    void remember();
    void apply(const Snapshot& snapshot);
    void refreshBar();
    void undo();
    void redo();

    // Preset bar and popovers (panel_presets.cpp).
    void loadPreset(int32_t index);
    void stepPreset(int32_t direction);
    void openPresets();
    void askName();
    void savePreset(const std::string& name);
    void closePopovers();
    void openList(Dropdown* dropdown);
    // A typed name made safe for a file name: letters, digits, blanks and hyphens stay, every
    // other byte becomes '_'.
    static std::string cleanName(const std::string& name);

    // Design unit: logical pixels per unit of the design's width.
    float unit() const { return width() / static_cast<float>(kDesignWidth); }

    uint64_t lastSignature = 0;
    int32_t lastTheme = -1;
    int32_t lastPage = -1;
    bool wheelHeld = false;
    float lastAngle = 0.0f;
    Params* params;
    GuiState* guiState;
    EventSink* sink;
    EventSink send;
    std::vector<Snapshot> history;
    uint64_t historyPos = 0;
    std::vector<std::string> presetNames;
    int32_t currentPreset = -1;
    bool dirty = false;

    IconButton undoButton;
    IconButton redoButton;
    IconButton prevButton;
    IconButton nextButton;
    PresetName presetName;
    WordButton saveButton;
    NameList presetList;
    NameEntry nameEntry;
    DropList dropList;
    std::function<void(Dropdown*)> openListCallback;
    Dropdown materialDrop;
    Dropdown midiOutDrop;
    Cycler keysCycler;
    Cycler governorSrcCycler;
    Cycler brakeTypeCycler;
    GreaseTube greaseTube;
    Dropdown arpDrop;
    Dropdown voiceDrop;
    Selector notesSelector;
    Cycler latchCycler;
    Dropdown priorityDrop;
    Tabs pageTabs;
    Shifter ratioShifter;
    Shifter sendShifter;
    BrakeButton brakeButton;
    SyncButton syncButton;
    Pedal pedalSlider;
    StepGrid stepGrid;
    Cycler seqLenCycler;
    Cycler seqRootCycler;
    Dropdown seqDivDrop;
    Cycler cardsCycler;
    PartialView partialView;
    ThemeCat themeCat;
    About aboutPage;
    AboutButton aboutButton;
    std::vector<std::unique_ptr<Knob>> knobs; // in the order of the knob rows of panelControls()

private:
    // The frame of each row of panelControls(), in the same order.
    std::vector<visage::Frame*> controlFrames;
    // The dropdown the drop list last opened under.
    Dropdown* listOpener = nullptr;
    // An open preset list or name entry placed again below the preset name, at the panel's size.
    void placePresetList();
    void placeNameEntry();

    // The parts of draw, from the picture to draw.
    void drawWheelDisc(visage::Canvas& canvas, const PanelPicture& p, float s);
    void drawWheel(visage::Canvas& canvas, const PanelPicture& p, float s);
    void drawReadouts(visage::Canvas& canvas, const PanelPicture& p, float s);
    void drawScale(visage::Canvas& canvas, const PanelPicture& p, float s);
    void drawPageBacking(visage::Canvas& canvas, const PanelPicture& p, float s);
    void repaintPolicy(const PanelPicture& p);
    // Repaints every control (the Panel's own parts go by their pictures).
    void redrawControls();

    // The picture in the cached pixels, and the one the next paint draws (taken when the kit
    // asks what is stale, so a paint never mixes two instants).
    PanelPicture shown;
    PanelPicture next;
    CoastDownCache coastDown;
    BayLayer bayLayer;
    FontShelf fonts;
    // The pointer relative to the drawn wheel's centre.
    visage::Point fromWheelCentre(const visage::MouseEvent& e) const;
};

} // namespace trovane
