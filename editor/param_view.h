#pragma once

#include <array>
#include <cstdint>

#include "params/param_table.h"
#include "shared/gui_event.h"

namespace trovane {

// A short text in a fixed buffer: captions and display texts.
using Text32 = std::array<char, 32>;

// A parameter id a control may index with: ids past the table fall back to 0, so that a
// mistaken id edits a real parameter instead of reading past the values.
constexpr uint32_t checkedParamId(uint32_t id) noexcept {
    return id < kParamCount ? id : 0;
}

// Control position 0..1 of a value through the row's skew: ((v - min) / (max - min))^skew,
// v clamped to the range first.
double positionOf(const ParamDesc& desc, double value) noexcept;
// The value at a control position: min + (max - min) p^(1/skew), rounded for stepped rows.
double valueAtPosition(const ParamDesc& desc, double position) noexcept;

// The display text of a value, cut to 31 characters.
Text32 valueText(uint32_t paramId, double value) noexcept;
// A caption: the label in ASCII capitals, cut after 31 characters. Null gives "".
Text32 caption(const char* label) noexcept;

// The three records of the edit protocol, sent through the panel's send function.
void sendGestureBegin(const EventSink* send, uint32_t paramId);
void sendValue(const EventSink* send, uint32_t paramId, double value);
void sendGestureEnd(const EventSink* send, uint32_t paramId);
// Begin, one value, end: a one-click edit, a step of the history or a value of a preset.
void sendClickEdit(const EventSink* send, uint32_t paramId, double value);

} // namespace trovane
