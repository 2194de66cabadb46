/*
 * Builds one constant table with a row for every child of the panel: its kind, how to reach the
 * member frame, the parameter a knob edits, the page mask and the design rectangle. The helper
 * functions below fill the rows, so each row of the table reads as one short call. The table can
 * be constexpr because a member is reached through a plain function pointer made once per member,
 * not through a pointer to a live panel. Rows run as controls, then knobs, then popovers; the
 * panel relies on that order for child stacking and for lining up its frame and knob lists.
 */
#include "editor/panel_controls.h"

#include "editor/panel.h"

namespace trovane {
namespace {

// Each member pointer gets its own function. It takes no captured state, so its address fits the
// plain function pointer in PanelControl::member. The member's type must convert to
// visage::Frame*.
template <auto Member> visage::Frame* frameOf(Panel& panel) {
    return &(panel.*Member);
}

// A row for a member that is shown from the start. Param is 0 because it is unused when the member
// field is set.
template <auto Member> constexpr PanelControl control(uint8_t pages, DesignRect rect) {
    return {PanelControl::Kind::Control, &frameOf<Member>, 0, pages, rect};
}

// A knob row has a null member: the panel makes the Knob itself from param. A parameter may have
// several rows on different pages (kPitch on Play and on Body), and each row gets a knob of its
// own.
constexpr PanelControl knob(uint32_t param, uint8_t pages, DesignRect rect) {
    return {PanelControl::Kind::Knob, nullptr, param, pages, rect};
}

// Popovers carry kEveryPage so a page switch never shows or hides them. The default rectangle has
// zero width, so placed() is false and whatever opens the popover positions it; aboutPage is the
// one given a fixed box.
template <auto Member>
constexpr PanelControl popover(PanelControl::Kind kind, DesignRect rect = {}) {
    return {kind, &frameOf<Member>, 0, kEveryPage, rect};
}

// The nine equal knob cells between x = 10 and x = 970.
constexpr float kCol[9] = {46.0f / 3,   122.0f,      686.0f / 3, 1006.0f / 3, 442.0f,
                           1646.0f / 3, 1966.0f / 3, 762.0f,     2606.0f / 3};
// The ratio and send shifters, side by side, centred on the last two knob cells.
constexpr float kShifterX = 10.0f + 7.0f * 960.0f / 9.0f + (2.0f * 960.0f / 9.0f - 212.0f) / 2.0f;

using P = Panel;
// Short names that keep the popover rows of the table on one line each.
constexpr PanelControl::Kind kPopover = PanelControl::Kind::Popover;
// Rows of this kind stay above every other child, so the preset list and name entry are not
// covered.
constexpr PanelControl::Kind kPopoverOnTop = PanelControl::Kind::PopoverOnTop;

// clang-format off
constexpr PanelControl kControls[] = {
    control<&P::materialDrop>(kOnPlay | kOnBody, {16, 332, 148, 40}),
    control<&P::midiOutDrop>(kOnPlay, {656, 332, 148, 40}),
    control<&P::keysCycler>(kOnPlay, {816, 332, 148, 40}),
    control<&P::greaseTube>(kOnAdv, {24, 554, 200, 40}),
    control<&P::arpDrop>(kOnNotes, {16, 332, 148, 40}),
    control<&P::notesSelector>(kOnPlay, {176, 332, 308, 40}),
    control<&P::voiceDrop>(kOnPlay, {496, 332, 148, 40}),
    control<&P::latchCycler>(kOnNotes, {656, 332, 148, 40}),
    control<&P::priorityDrop>(kOnNotes, {816, 332, 148, 40}),
    control<&P::pageTabs>(kEveryPage, {256, 20, 300, 34}),
    control<&P::ratioShifter>(kOnPlay, {kShifterX, 550, 106, 80}),
    control<&P::sendShifter>(kOnPlay, {kShifterX + 106.0f, 550, 106, 80}),
    control<&P::brakeButton>(kEveryPage, {85, 276, 62, 24}),
    control<&P::syncButton>(kEveryPage, {153, 276, 62, 24}),
    control<&P::pedalSlider>(kOnPlay, {kCol[0], 424, 96, 80}),
    control<&P::stepGrid>(kOnNotes, {132, 392, 700, 208}),
    control<&P::seqLenCycler>(kOnNotes, {176, 332, 148, 40}),
    control<&P::seqDivDrop>(kOnNotes, {336, 332, 148, 40}),
    control<&P::seqRootCycler>(kOnNotes, {496, 332, 148, 40}),
    control<&P::cardsCycler>(kOnBody, {176, 332, 148, 40}),
    control<&P::partialView>(kOnBody, {16, 554, 7.0f * 320.0f / 3.0f - 12.0f, 74}),
    control<&P::themeCat>(kEveryPage, {898, 6, 66, 60}),
    control<&P::governorSrcCycler>(kOnPlay, {566, 172, 196, 26}),
    control<&P::brakeTypeCycler>(kOnPlay, {766, 172, 196, 26}),
    control<&P::aboutButton>(kEveryPage, {836, 24, 48, 26}),
    control<&P::undoButton>(kEveryPage, {190, 24, 24, 26}),
    control<&P::redoButton>(kEveryPage, {220, 24, 24, 26}),
    control<&P::prevButton>(kEveryPage, {568, 24, 22, 26}),
    control<&P::nextButton>(kEveryPage, {748, 24, 22, 26}),
    control<&P::presetName>(kEveryPage, {594, 24, 150, 26}),
    control<&P::saveButton>(kEveryPage, {778, 24, 48, 26}),

    knob(kKick, kOnPlay, {kCol[1], 424, 96, 80}),
    knob(kClutch, kOnPlay, {kCol[2], 424, 96, 80}),
    knob(kBrake, kOnPlay, {kCol[3], 424, 96, 80}),
    knob(kInertia, kOnPlay, {kCol[4], 424, 96, 80}),
    knob(kFriction, kOnPlay, {kCol[5], 424, 96, 80}),
    knob(kDrag, kOnPlay, {kCol[6], 424, 96, 80}),
    knob(kSpokes, kOnPlay, {kCol[7], 424, 96, 80}),
    knob(kLevel, kOnPlay, {kCol[8], 424, 96, 80}),
    knob(kPitch, kOnPlay, {kCol[0], 550, 96, 80}),
    knob(kDecay, kOnPlay, {kCol[1], 550, 96, 80}),
    knob(kBright, kOnPlay, {kCol[2], 550, 96, 80}),
    knob(kDrift, kOnPlay, {kCol[3], 550, 96, 80}),
    knob(kWobble, kOnPlay, {kCol[4], 550, 96, 80}),
    knob(kSpokeVar, kOnPlay, {kCol[5], 550, 96, 80}),
    knob(kMidiNote, kOnAdv, {814, 360, 142, 130}),
    knob(kTach, kOnAdv, {656, 360, 142, 130}),
    knob(kBrakeKey, kOnPlay, {866, 66, 96, 100}),
    knob(kSustain, kOnNotes, {16, 500, 100, 100}),
    knob(kInTrim, kOnAdv, {24, 360, 142, 130}),
    knob(kOutTrim, kOnAdv, {498, 360, 142, 130}),
    knob(kPitch, kOnBody, {kCol[0], 424, 96, 80}),
    knob(kDecay, kOnBody, {kCol[1], 424, 96, 80}),
    knob(kStretch, kOnBody, {kCol[2], 424, 96, 80}),
    knob(kStrikePos, kOnBody, {kCol[3], 424, 96, 80}),
    knob(kModes, kOnBody, {kCol[4], 424, 96, 80}),
    knob(kContact, kOnBody, {kCol[5], 424, 96, 80}),
    knob(kRing, kOnBody, {kCol[6], 424, 96, 80}),
    knob(kBright, kOnBody, {kCol[7], 424, 96, 80}),
    knob(kDrift, kOnBody, {kCol[8], 424, 96, 80}),
    knob(kChord, kOnNotes, {16, 392, 100, 100}),
    knob(kSpread, kOnBody, {kCol[7], 550, 96, 80}),
    knob(kCardVar, kOnBody, {kCol[8], 550, 96, 80}),
    knob(kAccent, kOnNotes, {842, 392, 100, 100}),
    knob(kSlide, kOnNotes, {842, 500, 100, 100}),
    knob(kGovernor, kOnPlay, {566, 66, 96, 100}),
    knob(kMotorKv, kOnAdv, {182, 360, 142, 130}),
    knob(kMotorR, kOnAdv, {340, 360, 142, 130}),
    knob(kGovernorMult, kOnPlay, {666, 66, 96, 100}),
    knob(kBrakeFade, kOnPlay, {766, 66, 96, 100}),
    knob(kSpacing, kOnPlay, {kCol[6], 550, 96, 80}),

    popover<&P::dropList>(kPopover),
    // The help page reaches down to 8 units above the window's foot: its 51 rows need the room.
    popover<&P::aboutPage>(kPopover, {40, 36, 900, 670}),
    popover<&P::presetList>(kPopoverOnTop),
    popover<&P::nameEntry>(kPopoverOnTop),
};
// clang-format on

} // namespace

// The array has static storage, so the span stays valid for the program's life.
std::span<const PanelControl> panelControls() {
    return kControls;
}

} // namespace trovane
