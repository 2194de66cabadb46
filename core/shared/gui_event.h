#pragma once

#include <cstdint>
#include <functional>

namespace trovane {

// One edit from the editor on its way to the host: a gesture begin, set values, a gesture end.
struct GuiEvent {
    enum Kind : int32_t { SetValue = 0, GestureBegin = 1, GestureEnd = 2 };

    int32_t kind = SetValue;
    uint32_t paramId = 0;
    double value = 0.0; // the new value for SetValue; 0 for a gesture begin or end
};

static_assert(sizeof(GuiEvent) == 16);

// The editor's only way to change a parameter; made by the plug-in, called on the main thread.
using EventSink = std::function<void(const GuiEvent&)>;

} // namespace trovane
