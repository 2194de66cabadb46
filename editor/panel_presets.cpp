/*
 * Runs the Panel's preset controls: loading, stepping through and saving presets by name, and the
 * popovers hung below the preset name (the preset list and the name entry), plus a parameter's
 * drop-down list. Loading, stepping, opening the list and saving reread the preset names, so
 * currentPreset indexes a fresh list. A load or a save clears dirty and refreshes the bar. The
 * place methods compute the same spot as the open methods, so an open popover can be moved back
 * under the name.
 */
#include "editor/panel.h"
#include "editor/presets.h"

#include <algorithm>

namespace trovane {
namespace {

// Where a popover hangs below the preset name (bounds b) at unit s: left, top, width, and the
// row height of the list or the height of the entry.
struct Spot {
    float x, y, w, h;
};
// The list is as wide as the name and starts 2 units below it; at s = 1.5 a row is 36 pixels high.
Spot presetListSpot(const visage::Bounds& b, float s) {
    return {b.x(), b.bottom() + 2.0f * s, b.width(), 24.0f * s};
}
Spot nameEntrySpot(const visage::Bounds& b, float s) {
    // The entry reaches 30 units past each side of the name.
    return {b.x() - 30.0f * s, b.bottom() + 2.0f * s, b.width() + 60.0f * s, 52.0f * s};
}

} // namespace

void Panel::loadPreset(int32_t index) {
    presetNames = Presets::names();
    // An index outside the fresh list loads nothing and leaves currentPreset as it was.
    if (index < 0 || static_cast<size_t>(index) >= presetNames.size()) return;
    // Straight to the event function: the whole load becomes one snapshot, taken below.
    if (!Presets::load(presetNames[index], *sink)) return;
    currentPreset = index;
    remember();
    dirty = false;
    refreshBar();
    redrawAll();
}

void Panel::stepPreset(int32_t direction) {
    presetNames = Presets::names();
    const int32_t n = static_cast<int32_t>(presetNames.size());
    if (n == 0) return;
    // With no current preset, a forward step starts from -1 and lands on 0, a backward step starts
    // from 0 and lands on the last.
    const int32_t base = currentPreset >= 0 ? currentPreset : (direction > 0 ? -1 : 0);
    // Next from the last wraps to the first, previous from the first to the last.
    const int32_t target = ((direction + n + base) % n + n) % n;
    loadPreset(target);
}

void Panel::openPresets() {
    // Called while the list is showing, it closes the list instead.
    if (presetList.isVisible()) {
        presetList.setVisible(false);
        return;
    }
    if (nameEntry.isVisible()) nameEntry.setVisible(false);
    presetNames = Presets::names();
    const Spot at = presetListSpot(presetName.bounds(), unit());
    presetList.open(presetNames, currentPreset, at.x, at.y, at.w, at.h);
}

void Panel::placePresetList() {
    const Spot at = presetListSpot(presetName.bounds(), unit());
    presetList.place(at.x, at.y, at.w, at.h);
}

void Panel::askName() {
    if (presetList.isVisible()) presetList.setVisible(false);
    const bool known =
        currentPreset >= 0 && static_cast<size_t>(currentPreset) < presetNames.size();
    // Without a valid current preset, the entry starts with the word preset.
    const std::string start = known ? presetNames[currentPreset] : std::string("preset");
    const Spot at = nameEntrySpot(presetName.bounds(), unit());
    nameEntry.open(start, at.x, at.y, at.w, at.h);
}

void Panel::placeNameEntry() {
    const Spot at = nameEntrySpot(presetName.bounds(), unit());
    nameEntry.place(at.x, at.y, at.w, at.h);
}

std::string Panel::cleanName(const std::string& name) {
    std::string clean = name;
    for (char& c : clean) {
        // The C locale's letters and digits, whatever locale the host set.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == ' ' || c == '-';
        // Each other byte, each byte of a multi-byte UTF-8 character included, becomes an
        // underscore, so the name keeps its length in bytes.
        if (!keep) c = '_';
    }
    return clean;
}

void Panel::savePreset(const std::string& name) {
    if (name.empty()) return;
    const std::string clean = cleanName(name);
    if (!Presets::save(clean, *params)) return;
    presetNames = Presets::names();
    const auto found = std::find(presetNames.begin(), presetNames.end(), clean);
    // If the reread list lacks the saved name, currentPreset becomes -1.
    currentPreset =
        found == presetNames.end() ? -1 : static_cast<int32_t>(found - presetNames.begin());
    dirty = false;
    refreshBar();
}

void Panel::closePopovers() {
    if (presetList.isVisible()) presetList.setVisible(false);
    if (nameEntry.isVisible()) nameEntry.setVisible(false);
}

void Panel::openList(Dropdown* dropdown) {
    if (dropdown == nullptr || dropdown->param >= kParamCount) return;
    closePopovers();
    // Asking again for the list already shown for this parameter closes it.
    if (dropList.isVisible() && dropList.param == dropdown->param) {
        dropList.setVisible(false);
        return;
    }
    const float rowHeight = 24.0f * unit();
    const ParamDesc& desc = kParamDescs[dropdown->param];
    dropList.param = dropdown->param;
    // One row per whole value from min to max: min 0 and max 3 give 4 rows.
    dropList.count = static_cast<int32_t>(desc.max - desc.min) + 1;
    const float listHeight = static_cast<float>(dropList.count) * rowHeight + 2.0f;

    listOpener = dropdown;
    const visage::Bounds b = dropdown->bounds();
    float y = b.bottom();
    // A list that would run past the Panel's bottom opens above the dropdown instead, held at the
    // top edge.
    if (height() < y + listHeight) y = std::max(b.y() - listHeight, 0.0f);
    dropList.setBounds(b.x(), y, b.width(), listHeight);
    dropList.rowHeight = rowHeight;
    dropList.hover = -1;
    dropList.setVisible(true);
    dropList.redraw();
}

} // namespace trovane
