#include "editor/panel.h"
#include "editor/param_view.h"

namespace trovane {
namespace {

// Theme, Page and Sync are settings of the view and the host link, not of the sound: the
// history never records, compares or replays them.
bool outsideHistory(uint32_t id) {
    return id == kTheme || id == kPage || id == kSync;
}

} // namespace

void Panel::sendThrough(const GuiEvent& e) {
    // A gesture on any other control closes the drop list; its own edits leave it to the list.
    if (e.kind == GuiEvent::GestureBegin && dropList.isVisible() && e.paramId != dropList.param)
        dropList.setVisible(false);
    if (*sink) (*sink)(e);
    if (e.kind == GuiEvent::GestureEnd && !outsideHistory(e.paramId)) remember();
}

void Panel::remember() {
    Snapshot now;
    for (uint32_t id = 0; id < kParamCount; ++id) now[id] = params->values[id];

    if (!history.empty()) {
        const Snapshot& current = history[historyPos];
        bool same = true;
        for (uint32_t id = 0; id < kParamCount && same; ++id)
            same = outsideHistory(id) || now[id] == current[id];
        if (same) return;
        history.resize(historyPos + 1);
    }
    history.push_back(now);
    historyPos = history.size() - 1;
    if (history.size() > kHistoryLimit) {
        history.erase(history.begin());
        --historyPos;
    }
    dirty = true;
    refreshBar();
}

void Panel::apply(const Snapshot& snapshot) {
    if (*sink) {
        for (uint32_t id = 0; id < kParamCount; ++id) {
            if (outsideHistory(id)) continue;
            const double value = params->values[id];
            if (!(snapshot[id] == value)) sendClickEdit(sink, id, snapshot[id]);
        }
    }
    redrawAll();
}

void Panel::refreshBar() {
    const bool canUndo = historyPos != 0;
    if (undoButton.enabled != canUndo) {
        undoButton.enabled = canUndo;
        undoButton.redraw();
    }
    const bool canRedo = historyPos + 1 < history.size();
    if (redoButton.enabled != canRedo) {
        redoButton.enabled = canRedo;
        redoButton.redraw();
    }
    // The list may have shrunk under a current preset (files removed behind our back): then
    // the bar shows "init" rather than reading past the list.
    const bool known =
        currentPreset >= 0 && static_cast<size_t>(currentPreset) < presetNames.size();
    presetName.set(known ? presetNames[currentPreset] : std::string("init"), dirty);
}

void Panel::undo() {
    if (historyPos == 0) return;
    --historyPos;
    apply(history[historyPos]);
    refreshBar();
}

void Panel::redo() {
    if (historyPos + 1 >= history.size()) return;
    ++historyPos;
    apply(history[historyPos]);
    refreshBar();
}

} // namespace trovane
