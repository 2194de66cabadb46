#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include <clap/clap.h>

namespace trovane::claphost {

// Room for any core event; events of unknown types are copied up to this size.
union AnyEvent {
    clap_event_header header;
    clap_event_note note;
    clap_event_note_expression noteExpression;
    clap_event_param_value paramValue;
    clap_event_param_mod paramMod;
    clap_event_param_gesture gesture;
    clap_event_transport transport;
    clap_event_midi midi;
    clap_event_midi_sysex sysex;
    clap_event_midi2 midi2;
};

// Builds the input event list of a block (or a flush). Events stay in the order added; call
// sortByTime() for a list sorted as hosts must deliver it. Chainable.
class InputEvents {
public:
    InputEvents() = default;
    InputEvents(const InputEvents&) = delete; // sysex events point into this object's storage
    InputEvents& operator=(const InputEvents&) = delete;
    InputEvents(InputEvents&&) = default;
    InputEvents& operator=(InputEvents&&) = default;

    InputEvents& noteOn(uint32_t time, int16_t key, double velocity = 1.0, int16_t channel = 0,
                        int16_t port = 0, int32_t noteId = -1);
    InputEvents& noteOff(uint32_t time, int16_t key, double velocity = 0.0, int16_t channel = 0,
                         int16_t port = 0, int32_t noteId = -1);
    InputEvents& noteChoke(uint32_t time, int16_t key, int16_t channel = 0, int16_t port = 0);
    InputEvents& noteExpression(uint32_t time, clap_note_expression id, int16_t key, double value,
                                int16_t channel = 0, int16_t port = 0);
    InputEvents& paramValue(uint32_t time, clap_id id, double value);
    InputEvents& paramMod(uint32_t time, clap_id id, double amount);
    InputEvents& gestureBegin(uint32_t time, clap_id id);
    InputEvents& gestureEnd(uint32_t time, clap_id id);
    InputEvents& midi(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2,
                      uint16_t port = 0);
    InputEvents& sysex(uint32_t time, std::vector<uint8_t> bytes, uint16_t port = 0);
    InputEvents& midi2(uint32_t time, uint32_t w0, uint32_t w1 = 0, uint32_t w2 = 0,
                       uint32_t w3 = 0, uint16_t port = 0);
    InputEvents& transport(uint32_t time, const clap_event_transport& transport);
    // Any record (copied up to sizeof(AnyEvent), header.size kept as given).
    InputEvents& raw(const clap_event_header& event);

    InputEvents& sortByTime(); // stable
    void clear();
    uint32_t size() const { return static_cast<uint32_t>(_events.size()); }
    const clap_event_header* get(uint32_t index) const;

    // The list as the plug-in sees it; valid while this object lives and is not moved.
    const clap_input_events* clap() const;

private:
    InputEvents& add(const AnyEvent& e);

    std::vector<AnyEvent> _events;
    std::deque<std::vector<uint8_t>> _sysexData;
    mutable clap_input_events _list{};
};

// Records every event pushed (copied, as hosts must), up to a capacity; try_push answers false
// beyond it. Also notes whether the events came in time order.
class OutputEvents {
public:
    explicit OutputEvents(size_t capacity = std::numeric_limits<size_t>::max())
        : _capacity(capacity) {}

    void setCapacity(size_t capacity) { _capacity = capacity; }
    void clear();

    size_t size() const { return _events.size(); }
    const clap_event_header& header(size_t index) const { return _events[index].header; }
    const AnyEvent& event(size_t index) const { return _events[index]; }
    size_t rejected() const { return _rejected; }
    bool inTimeOrder() const { return _inTimeOrder; }

    size_t count(uint16_t type) const;
    // Convenience views of the core events, in push order.
    std::vector<clap_event_param_value> paramValues() const;
    std::vector<clap_event_param_gesture> gestures() const; // begin and end
    std::vector<clap_event_note> notes() const;             // on, off, choke, end
    std::vector<clap_event_midi> midis() const;
    // Bytes of each sysex event (the buffer pointer is valid only during try_push).
    const std::vector<std::vector<uint8_t>>& sysexData() const { return _sysexData; }

    const clap_output_events* clap() const;

private:
    bool push(const clap_event_header* event);

    std::vector<AnyEvent> _events;
    std::vector<std::vector<uint8_t>> _sysexData;
    size_t _capacity;
    size_t _rejected = 0;
    bool _inTimeOrder = true;
    mutable clap_output_events _list{};
};

} // namespace trovane::claphost
