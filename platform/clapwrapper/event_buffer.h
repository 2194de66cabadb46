#pragma once

// The CLAP input events of one host block, gathered from the VST3 event list and parameter
// queues, put in time order without allocating, and handed to the plug-in one slice of the
// block at a time.

#include <cstdint>
#include <vector>

#include <clap/clap.h>

namespace clapwrapper {

// A core-space event header of the given type and size at a sample offset, without flags.
clap_event_header eventHeader(std::uint16_t type, std::uint32_t size, std::uint32_t time) noexcept;
// A parameter value for every note, port and channel: how a host's edit or automation point
// reaches the plug-in.
clap_event_param_value paramValueEvent(clap_id id, void* cookie, double plain,
                                       std::uint32_t time) noexcept;

union StoredEvent {
    clap_event_header header;
    clap_event_note note;
    clap_event_param_value param;
    clap_event_midi midi;
};

class EventBuffer {
public:
    EventBuffer();

    // Main thread, before processing; grows only. Room for `capacity` events of any kind and
    // `reserved` more that only pushReserved may take.
    void reserve(std::uint32_t capacity, std::uint32_t reserved);

    // Audio thread.
    void clear() noexcept { _count = 0; }
    // False (and the event dropped) when the room for any kind is used up.
    bool push(const StoredEvent& event) noexcept;
    // Also into the reserved room; false when that is used up too.
    bool pushReserved(const StoredEvent& event) noexcept;
    std::uint32_t size() const noexcept { return _count; }
    // An event pushed in this block, by the order it was pushed in (before sorting).
    StoredEvent& at(std::uint32_t index) noexcept { return _storage[index]; }
    // Stable by time: events of equal time keep the order they were pushed in.
    void sortByTime() noexcept;
    // The events timed in [from, to), re-timed from `from`; call with rising, adjacent ranges.
    const clap_input_events* slice(std::uint32_t from, std::uint32_t to) noexcept;

private:
    static std::uint32_t CLAP_ABI listSize(const clap_input_events* list);
    static const clap_event_header* CLAP_ABI listGet(const clap_input_events* list,
                                                     std::uint32_t index);

    std::vector<StoredEvent> _storage;
    std::vector<std::uint32_t> _order;
    std::vector<std::uint32_t> _scratch;
    std::uint32_t _capacity = 0; // for push; the storage beyond it is for pushReserved
    std::uint32_t _count = 0;
    std::uint32_t _sliceBegin = 0;
    std::uint32_t _sliceEnd = 0;
    clap_input_events _list{};
};

} // namespace clapwrapper
