/*
 * Converts parameter values to and from 0..1 control positions through each row's skew, builds
 * fixed-size display texts and captions, and sends the begin, value and end records of an edit
 * through the panel's send function. A control gets its position from positionOf, turns a drag
 * back into a value with valueAtPosition, and reports each edit with the send calls in that order.
 */
#include "editor/param_view.h"

#include <cmath>

#include "params/numbers.h"
#include "params/params.h"

namespace trovane {

// A span that is zero, negative or NaN has no position and sits at 0. Example: min 0, max 100,
// skew 0.5, value 25 gives p 0.25 and position 0.25^0.5 = 0.5.
double positionOf(const ParamDesc& desc, double value) noexcept {
    double span = desc.max - desc.min;
    if (!(span > 0.0)) return 0.0;
    double p = (clampValue(value, desc.min, desc.max) - desc.min) / span;
    if (std::isnan(p)) return 0.0;
    return desc.skew == 1.0 ? p : std::pow(p, desc.skew);
}

// Inverse of positionOf: position 0.5 with skew 0.5 gives 0.5^2 = 0.25, so the value is 25 on a
// 0..100 row.
double valueAtPosition(const ParamDesc& desc, double position) noexcept {
    double p = clampValue(position, 0.0, 1.0);
    if (std::isnan(p)) p = 0.0;
    double shaped = desc.skew == 1.0 ? p : std::pow(p, 1.0 / desc.skew);
    double v = desc.min + (desc.max - desc.min) * shaped;
    return desc.stepped ? roundHalfAway(v) : v;
}

Text32 valueText(uint32_t paramId, double value) noexcept {
    Text32 text{};
    Params::valueToText(paramId, value, text.data(), static_cast<uint32_t>(text.size()));
    // Ends the text with a zero byte whatever valueToText wrote into the buffer.
    text.back() = '\0';
    return text;
}

Text32 caption(const char* label) noexcept {
    Text32 text{};
    if (label == nullptr) return text;
    // Stops one short of the end, so the last byte keeps the zero from the value-initialised
    // array.
    for (size_t i = 0; i + 1 < text.size() && label[i] != '\0'; ++i)
        text[i] = (label[i] >= 'a' && label[i] <= 'z') ? static_cast<char>(label[i] - 'a' + 'A')
                                                       : label[i];
    return text;
}

void sendGestureBegin(const EventSink* send, uint32_t paramId) {
    if (send != nullptr && *send) (*send)(GuiEvent{GuiEvent::GestureBegin, paramId, 0.0});
}

void sendValue(const EventSink* send, uint32_t paramId, double value) {
    if (send != nullptr && *send) (*send)(GuiEvent{GuiEvent::SetValue, paramId, value});
}

void sendGestureEnd(const EventSink* send, uint32_t paramId) {
    if (send != nullptr && *send) (*send)(GuiEvent{GuiEvent::GestureEnd, paramId, 0.0});
}

void sendClickEdit(const EventSink* send, uint32_t paramId, double value) {
    sendGestureBegin(send, paramId);
    sendValue(send, paramId, value);
    sendGestureEnd(send, paramId);
}

} // namespace trovane
