#pragma once

#include <clap/events.h>

#include <cstdint>

namespace trovane {

// An event for the host's output list, zeroed, its header filled: the event's own size, the
// sample offset, the core space, the type, no flags.
template <class Event> Event outgoingEvent(std::uint16_t type, std::uint32_t time = 0) noexcept {
    Event event{};
    event.header.size = sizeof(Event);
    event.header.time = time;
    event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
    event.header.type = type;
    event.header.flags = 0;
    return event;
}

} // namespace trovane
