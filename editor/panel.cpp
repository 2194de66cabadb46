#include "editor/panel.h"

#include "editor/panel_controls.h"
#include "editor/panel_parts.h"

namespace trovane {
namespace {

// The page mask of a page number; 3 and above is ADV.
uint8_t pagesOf(int page) {
    if (page <= 0) return kOnPlay;
    if (page == 1) return kOnBody;
    if (page == 2) return kOnNotes;
    return kOnAdv;
}

} // namespace

Panel::Panel(Params& params, GuiState& guiState, EventSink& sink)
    : params(&params), guiState(&guiState), sink(&sink),
      send([this](const GuiEvent& e) { sendThrough(e); }),
      undoButton(Icon::Undo, params, [this] { undo(); }),
      redoButton(Icon::Redo, params, [this] { redo(); }),
      prevButton(Icon::Previous, params, [this] { stepPreset(-1); }),
      nextButton(Icon::Next, params, [this] { stepPreset(+1); }),
      presetName(params, [this] { openPresets(); }),
      saveButton(
          "SAVE", params, [this] { askName(); }, true),
      presetList(params, [this](int row) { loadPreset(row); }),
      nameEntry(params, [this](const std::string& name) { savePreset(name); }),
      dropList(params, send), openListCallback([this](Dropdown* d) { openList(d); }),
      materialDrop(kMaterial, "In the spokes", params, openListCallback),
      midiOutDrop(kMidiOut, "MIDI out", params, openListCallback),
      keysCycler(kKeyMode, "Keys", params, send),
      governorSrcCycler(kGovernorSrc, "Governor", params, send),
      brakeTypeCycler(kBrakeType, "Brake", params, send), greaseTube(params, send),
      arpDrop(kArp, "Arp pattern", params, openListCallback),
      voiceDrop(kVoice, "Striker", params, openListCallback),
      notesSelector(kNotes, "Notes", params, send, 2), latchCycler(kLatch, "Latch", params, send),
      priorityDrop(kPriority, "Priority", params, openListCallback),
      pageTabs(kPage, {"PLAY", "BODY", "NOTES", "ADV"}, params, send),
      ratioShifter(kRatio, kInTrim, "Ratio", params, send),
      sendShifter(kSend, kOutTrim, "Send", params, send), brakeButton(params, send),
      syncButton(params, send), pedalSlider(params, send), stepGrid(params, guiState, &send),
      seqLenCycler(kSeqLen, "Length", params, send), seqRootCycler(kSeqRoot, "Root", params, send),
      seqDivDrop(kSeqDiv, "Step every", params, openListCallback),
      cardsCycler(kCards, "Cards", params, send), partialView(params), themeCat(params, send),
      aboutPage(params), aboutButton(params, &aboutPage) {
    setOpaque(true);
    controlFrames.reserve(panelControls().size());
    for (const PanelControl& row : panelControls()) {
        visage::Frame* frame = nullptr;
        if (row.kind == PanelControl::Kind::Knob) {
            knobs.push_back(std::make_unique<Knob>(row.param, params, send));
            frame = knobs.back().get();
        } else {
            frame = row.member(*this);
        }
        addChild(frame, true);
        if (row.kind == PanelControl::Kind::Popover || row.kind == PanelControl::Kind::PopoverOnTop)
            frame->setVisible(false);
        if (row.kind == PanelControl::Kind::PopoverOnTop) frame->setOnTop(true);
        controlFrames.push_back(frame);
    }
    // An opener may show whether its popover is open (HELP looks pressed while the help page is
    // up): however a popover opens or closes, its opener is drawn again.
    aboutPage.onVisibilityChange() += [this] { aboutButton.redraw(); };
    presetList.onVisibilityChange() += [this] { presetName.redraw(); };
    nameEntry.onVisibilityChange() += [this] { saveButton.redraw(); };
    dropList.onVisibilityChange() += [this] {
        if (listOpener != nullptr) listOpener->redraw();
    };

    remember();
    dirty = false;
    refreshBar();
}

// Knobs go first, in order, while every other control still exists.
Panel::~Panel() {
    for (auto& knob : knobs) knob.reset();
    knobs.clear();
}

void Panel::resized() {
    const float s = unit();
    const std::span<const PanelControl> rows = panelControls();
    for (size_t i = 0; i < rows.size(); ++i) {
        const DesignRect r = rows[i].rect;
        if (rows[i].placed()) controlFrames[i]->setBounds(r.x * s, r.y * s, r.w * s, r.h * s);
    }

    // Everything below the header band moves down to make room for it, closed popovers included
    // (whatever opens one places it afresh). An open preset list or name entry is hung again
    // below the preset name: it is not laid out above, and moving it would walk it down the
    // panel at every resize.
    const float line = kHeaderLine * s;
    const float shift = kHeaderShift * s;
    for (visage::Frame* child : children()) {
        const visage::Bounds b = child->bounds();
        if (b.y() >= line) child->setBounds(b.x(), b.y() + shift, b.width(), b.height());
    }
    if (presetList.isVisible()) placePresetList();
    if (nameEntry.isVisible()) placeNameEntry();
    applyPage();
}

void Panel::applyPage() {
    if (dropList.isVisible()) dropList.setVisible(false);
    const double pageValue = params->values[kPage];
    const int page = pageValue >= 3.0 ? 3 : (pageValue > 0.0 ? static_cast<int>(pageValue) : 0);
    const uint8_t current = pagesOf(page);

    const std::span<const PanelControl> rows = panelControls();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].pages != kEveryPage)
            controlFrames[i]->setVisible((rows[i].pages & current) != 0);
}

void Panel::setKnobsDisabled(uint32_t param, bool disabled) {
    for (const std::unique_ptr<Knob>& knob : knobs) {
        if (knob->param != param || knob->disabled == disabled) continue;
        knob->disabled = disabled;
        knob->redraw();
    }
}

} // namespace trovane
