// The editor's edits on their way to the host: a single-producer single-consumer ring of
// 256 slots. The producer (eventSink, main thread) writes a slot, then releases the write
// index; the consumer (drainGuiEvents, inside process or paramsFlush) acquires the write
// index, copies the slot, then releases the read index. Neither side allocates or locks.

#include "plugin/outgoing_event.h"
#include "plugin/trovane_plugin.h"

#include <cmath>

namespace trovane {
namespace {

constexpr std::uint32_t nextSlot(std::uint32_t index) noexcept {
    return (index + 1) % TrovanePlugin::kGuiQueueSize;
}

void pushGesture(const clap_output_events* out, std::uint16_t type, clap_id paramId) noexcept {
    clap_event_param_gesture event = outgoingEvent<clap_event_param_gesture>(type);
    event.param_id = paramId;
    out->try_push(out, &event.header); // a full list loses the report, nothing else
}

void pushValue(const clap_output_events* out, clap_id paramId, double value) noexcept {
    clap_event_param_value event = outgoingEvent<clap_event_param_value>(CLAP_EVENT_PARAM_VALUE);
    event.param_id = paramId;
    event.cookie = nullptr;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    out->try_push(out, &event.header);
}

} // namespace

void TrovanePlugin::eventSink(const GuiEvent& event) noexcept {
    // Stored at once, so the editor sees its own edit at its next paint.
    if (event.kind == GuiEvent::SetValue) params.store(event.paramId, event.value);

    const std::uint32_t write = guiWriteIndex.load(std::memory_order_relaxed);
    const std::uint32_t next = nextSlot(write);
    if (next != guiReadIndex.load(std::memory_order_acquire)) {
        guiQueue[write] = event; // queued as it came, unclamped
        guiWriteIndex.store(next, std::memory_order_release);
    }
    // A full queue drops the event: its value is stored already, only the report is lost.

    if (_host.canUseParams()) _host.paramsRequestFlush();
}

EventSink TrovanePlugin::makeEventSink() noexcept {
    return [this](const GuiEvent& event) { eventSink(event); };
}

void TrovanePlugin::drainGuiEvents(const clap_output_events* out) noexcept {
    std::uint32_t read = guiReadIndex.load(std::memory_order_relaxed);
    // The write index is read anew at each turn, so events queued meanwhile go out too.
    while (read != guiWriteIndex.load(std::memory_order_acquire)) {
        const GuiEvent event = guiQueue[read];
        read = nextSlot(read);
        guiReadIndex.store(read, std::memory_order_release);

        if (event.kind != GuiEvent::SetValue) {
            if (out != nullptr)
                pushGesture(out,
                            event.kind == GuiEvent::GestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                 : CLAP_EVENT_PARAM_GESTURE_END,
                            event.paramId);
            continue;
        }
        // Storing again puts the editor's value back over a host change since the edit.
        if (event.paramId >= kParamCount) continue; // never from the editor; nothing to report
        params.store(event.paramId, event.value);
        if (out != nullptr) pushValue(out, event.paramId, params.values[event.paramId]);
    }
}

void TrovanePlugin::paramsFlush(const clap_input_events* in,
                                const clap_output_events* out) noexcept {
    if (in != nullptr) {
        const std::uint32_t count = in->size(in);
        for (std::uint32_t i = 0; i < count; ++i) {
            const clap_event_header* event = in->get(in, i);
            if (event != nullptr) handleEvent(event);
        }
    }
    drainGuiEvents(out);
}

} // namespace trovane
