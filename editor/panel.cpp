#include "editor/panel.h"

namespace trovane {
namespace {

struct Rect {
    float x, y, w, h;
};

// Knob page and rectangle (design units, before the header shift), indexed like kKnobIds. The
// fractional x values are the nine equal knob cells between x = 10 and x = 970.
enum PageMask : uint8_t { kOnPlay = 1, kOnBody = 2, kOnNotes = 4, kOnAdv = 8 };
struct KnobPlace {
    uint8_t pages;
    Rect rect;
};
constexpr float kCol[9] = {46.0f / 3,   122.0f,      686.0f / 3, 1006.0f / 3, 442.0f,
                           1646.0f / 3, 1966.0f / 3, 762.0f,     2606.0f / 3};
// clang-format off
constexpr KnobPlace kKnobPlaces[Panel::kKnobCount] = {
    {kOnPlay,  {kCol[1], 424, 96, 80}},  {kOnPlay,  {kCol[2], 424, 96, 80}},
    {kOnPlay,  {kCol[3], 424, 96, 80}},  {kOnPlay,  {kCol[4], 424, 96, 80}},
    {kOnPlay,  {kCol[5], 424, 96, 80}},  {kOnPlay,  {kCol[6], 424, 96, 80}},
    {kOnPlay,  {kCol[7], 424, 96, 80}},  {kOnPlay,  {kCol[8], 424, 96, 80}},
    {kOnPlay,  {kCol[0], 550, 96, 80}},  {kOnPlay,  {kCol[1], 550, 96, 80}},
    {kOnPlay,  {kCol[2], 550, 96, 80}},  {kOnPlay,  {kCol[3], 550, 96, 80}},
    {kOnPlay,  {kCol[4], 550, 96, 80}},  {kOnPlay,  {kCol[5], 550, 96, 80}},
    {kOnAdv,   {814, 360, 142, 130}},    {kOnAdv,   {656, 360, 142, 130}},
    {kOnPlay,  {866, 66, 96, 100}},      {kOnNotes, {16, 500, 100, 100}},
    {kOnAdv,   {24, 360, 142, 130}},     {kOnAdv,   {498, 360, 142, 130}},
    {kOnBody,  {kCol[0], 424, 96, 80}},  {kOnBody,  {kCol[1], 424, 96, 80}},
    {kOnBody,  {kCol[2], 424, 96, 80}},  {kOnBody,  {kCol[3], 424, 96, 80}},
    {kOnBody,  {kCol[4], 424, 96, 80}},  {kOnBody,  {kCol[5], 424, 96, 80}},
    {kOnBody,  {kCol[6], 424, 96, 80}},  {kOnBody,  {kCol[7], 424, 96, 80}},
    {kOnBody,  {kCol[8], 424, 96, 80}},  {kOnNotes, {16, 392, 100, 100}},
    {kOnBody,  {kCol[7], 550, 96, 80}},  {kOnBody,  {kCol[8], 550, 96, 80}},
    {kOnNotes, {842, 392, 100, 100}},    {kOnNotes, {842, 500, 100, 100}},
    {kOnPlay,  {566, 66, 96, 100}},      {kOnAdv,   {182, 360, 142, 130}},
    {kOnAdv,   {340, 360, 142, 130}},    {kOnPlay,  {666, 66, 96, 100}},
    {kOnPlay,  {766, 66, 96, 100}},      {kOnPlay,  {kCol[6], 550, 96, 80}},
};
// clang-format on

// Which pages show a page-bound control; 0 for the controls every page shows.
uint8_t pagesOf(int page) {
    if (page <= 0) return kOnPlay;
    if (page == 1) return kOnBody;
    if (page == 2) return kOnNotes;
    return kOnAdv;
}

} // namespace

// clang-format off
const uint32_t Panel::kKnobIds[kKnobCount] = {
    kKick,  kClutch, kBrake,   kInertia,  kFriction, kDrag,     kSpokes,  kLevel,
    kPitch, kDecay,  kBright,  kDrift,    kWobble,   kSpokeVar, kMidiNote, kTach,
    kBrakeKey, kSustain, kInTrim, kOutTrim, kPitch,  kDecay,    kStretch, kStrikePos,
    kModes, kContact, kRing,   kBright,   kDrift,    kChord,    kSpread,  kCardVar,
    kAccent, kSlide, kGovernor, kMotorKv, kMotorR,   kGovernorMult, kBrakeFade, kSpacing,
};
// clang-format on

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
    visage::Frame* const shown[] = {
        &materialDrop,  &midiOutDrop,  &keysCycler,        &greaseTube,      &arpDrop,
        &notesSelector, &voiceDrop,    &latchCycler,       &priorityDrop,    &pageTabs,
        &ratioShifter,  &sendShifter,  &brakeButton,       &syncButton,      &pedalSlider,
        &stepGrid,      &seqLenCycler, &seqDivDrop,        &seqRootCycler,   &cardsCycler,
        &partialView,   &themeCat,     &governorSrcCycler, &brakeTypeCycler, &aboutButton,
        &undoButton,    &redoButton,   &prevButton,        &nextButton,      &presetName,
        &saveButton,
    };
    for (visage::Frame* f : shown) addChild(f, true);

    knobs.reserve(kKnobCount);
    for (uint32_t id : kKnobIds) {
        knobs.push_back(std::make_unique<Knob>(id, params, send));
        addChild(knobs.back().get(), true);
    }

    addChild(dropList, true);
    dropList.setVisible(false);
    addChild(aboutPage, true);
    aboutPage.setVisible(false);
    for (visage::Frame* popover :
         {static_cast<visage::Frame*>(&presetList), static_cast<visage::Frame*>(&nameEntry)}) {
        addChild(popover, true);
        popover->setVisible(false);
        popover->setOnTop(true);
    }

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
    auto place = [s](visage::Frame& f, Rect r) { f.setBounds(r.x * s, r.y * s, r.w * s, r.h * s); };

    for (int i = 0; i < kKnobCount; ++i) place(*knobs[i], kKnobPlaces[i].rect);

    const float shifterX = 10.0f + 7.0f * 960.0f / 9.0f + (2.0f * 960.0f / 9.0f - 212.0f) / 2.0f;
    const struct {
        visage::Frame* frame;
        Rect rect;
    } layout[] = {
        {&themeCat, {898, 6, 66, 60}},
        {&pageTabs, {256, 20, 300, 34}},
        {&undoButton, {190, 24, 24, 26}},
        {&redoButton, {220, 24, 24, 26}},
        {&prevButton, {568, 24, 22, 26}},
        {&presetName, {594, 24, 150, 26}},
        {&nextButton, {748, 24, 22, 26}},
        {&saveButton, {778, 24, 48, 26}},
        {&aboutButton, {836, 24, 48, 26}},
        {&aboutPage, {40, 36, 900, 508}},
        {&brakeButton, {85, 276, 62, 24}},
        {&syncButton, {153, 276, 62, 24}},
        {&governorSrcCycler, {566, 172, 196, 26}},
        {&brakeTypeCycler, {766, 172, 196, 26}},
        {&materialDrop, {16, 332, 148, 40}},
        {&arpDrop, {16, 332, 148, 40}},
        {&notesSelector, {176, 332, 308, 40}},
        {&seqLenCycler, {176, 332, 148, 40}},
        {&cardsCycler, {176, 332, 148, 40}},
        {&seqDivDrop, {336, 332, 148, 40}},
        {&voiceDrop, {496, 332, 148, 40}},
        {&seqRootCycler, {496, 332, 148, 40}},
        {&midiOutDrop, {656, 332, 148, 40}},
        {&latchCycler, {656, 332, 148, 40}},
        {&keysCycler, {816, 332, 148, 40}},
        {&priorityDrop, {816, 332, 148, 40}},
        {&stepGrid, {132, 392, 700, 208}},
        {&pedalSlider, {kCol[0], 424, 96, 80}},
        {&ratioShifter, {shifterX, 550, 106, 80}},
        {&sendShifter, {shifterX + 106.0f, 550, 106, 80}},
        {&greaseTube, {24, 554, 200, 40}},
        {&partialView, {16, 554, 7.0f * 320.0f / 3.0f - 12.0f, 74}},
    };
    for (const auto& item : layout) place(*item.frame, item.rect);

    // Everything below the header band moves down to make room for it; popovers included.
    const float line = 50.0f * s;
    const float shift = 26.0f * s;
    for (visage::Frame* child : children()) {
        const visage::Bounds b = child->bounds();
        if (b.y() >= line) child->setBounds(b.x(), b.y() + shift, b.width(), b.height());
    }
    applyPage();
}

void Panel::applyPage() {
    if (dropList.isVisible()) dropList.setVisible(false);
    const double pageValue = params->values[kPage];
    const int page = pageValue >= 3.0 ? 3 : (pageValue > 0.0 ? static_cast<int>(pageValue) : 0);
    const uint8_t current = pagesOf(page);

    for (int i = 0; i < kKnobCount; ++i)
        knobs[i]->setVisible((kKnobPlaces[i].pages & current) != 0);

    const struct {
        visage::Frame* frame;
        uint8_t pages;
    } bound[] = {
        {&pedalSlider, kOnPlay},     {&ratioShifter, kOnPlay},
        {&sendShifter, kOnPlay},     {&governorSrcCycler, kOnPlay},
        {&brakeTypeCycler, kOnPlay}, {&notesSelector, kOnPlay},
        {&voiceDrop, kOnPlay},       {&midiOutDrop, kOnPlay},
        {&keysCycler, kOnPlay},      {&materialDrop, kOnPlay | kOnBody},
        {&partialView, kOnBody},     {&cardsCycler, kOnBody},
        {&stepGrid, kOnNotes},       {&arpDrop, kOnNotes},
        {&latchCycler, kOnNotes},    {&priorityDrop, kOnNotes},
        {&seqLenCycler, kOnNotes},   {&seqDivDrop, kOnNotes},
        {&seqRootCycler, kOnNotes},  {&greaseTube, kOnAdv},
    };
    for (const auto& item : bound) item.frame->setVisible((item.pages & current) != 0);
}

} // namespace trovane
