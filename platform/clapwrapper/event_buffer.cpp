/*
 * Builds CLAP event headers and parameter-value events, and holds one block's events in storage
 * sized ahead of time. reserve sizes the storage, order and scratch arrays; push and pushReserved
 * then append events, sortByTime reorders only the index array, and slice moves a window forward
 * over the sorted indices. The clap_input_events that slice returns reads that window through
 * listSize and listGet. The needed order is reserve, then pushes, then sortByTime, then slices
 * with rising ranges.
 */
#include "clapwrapper/event_buffer.h"

#include <algorithm>

namespace clapwrapper {

clap_event_header eventHeader(std::uint16_t type, std::uint32_t size, std::uint32_t time) noexcept {
    clap_event_header h{};
    h.size = size;
    h.time = time;
    h.space_id = CLAP_CORE_EVENT_SPACE_ID;
    h.type = type;
    h.flags = 0;
    return h;
}

clap_event_param_value paramValueEvent(clap_id id, void* cookie, double plain,
                                       std::uint32_t time) noexcept {
    clap_event_param_value e{};
    e.header = eventHeader(CLAP_EVENT_PARAM_VALUE, sizeof e, time);
    e.param_id = id;
    e.cookie = cookie;
    e.note_id = -1;
    e.port_index = -1;
    e.channel = -1;
    e.key = -1;
    e.value = plain;
    return e;
}

EventBuffer::EventBuffer() {
    // The list's callbacks reach this buffer only through ctx.
    _list.ctx = this;
    _list.size = listSize;
    _list.get = listGet;
}

// The count is reset even when nothing grows, and the total is summed in size_t so capacity plus
// reserved cannot wrap. After reserve(16, 4), a later reserve(8, 2) keeps all 20 slots but lets
// push take only 8.
void EventBuffer::reserve(std::uint32_t capacity, std::uint32_t reserved) {
    _count = 0;
    _capacity = capacity;
    const std::size_t total = std::size_t{capacity} + reserved;
    if (total <= _storage.size()) return;
    _storage.resize(total);
    _order.resize(total);
    _scratch.resize(total);
}

bool EventBuffer::push(const StoredEvent& event) noexcept {
    // With capacity 8 and reserved 2, the ninth and tenth events get in only through pushReserved.
    return _count < _capacity && pushReserved(event);
}

bool EventBuffer::pushReserved(const StoredEvent& event) noexcept {
    if (_count >= _storage.size()) return false;
    _storage[_count] = event;
    // The order starts as the identity, so storage indices stay what at() uses while sorting
    // permutes only _order.
    _order[_count] = _count;
    ++_count;
    return true;
}

void EventBuffer::sortByTime() noexcept {
    // Bottom-up merge sort of the indices; the scratch array was sized with the storage.
    auto timeOf = [this](std::uint32_t index) { return _storage[index].header.time; };
    std::uint32_t* from = _order.data();
    std::uint32_t* to = _scratch.data();
    // Each pass merges runs of `width` from `from` into `to` and then swaps the two. With 5 events
    // the widths are 1, 2 and 4. That is three passes, so the result ends in _scratch. Taking from
    // `b` only when it is strictly earlier keeps equal times in pushed order.
    for (std::uint32_t width = 1; width < _count; width *= 2) {
        for (std::uint32_t lo = 0; lo < _count; lo += 2 * width) {
            const std::uint32_t mid = std::min(lo + width, _count);
            const std::uint32_t hi = std::min(lo + 2 * width, _count);
            std::uint32_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                to[out++] = timeOf(from[b]) < timeOf(from[a]) ? from[b++] : from[a++];
            while (a < mid) to[out++] = from[a++];
            while (b < hi) to[out++] = from[b++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the sorted indices are in _scratch and are copied back.
    if (from != _order.data()) std::copy(from, from + _count, _order.data());
    // Rewinds the window so the first slice starts at the first event.
    _sliceBegin = _sliceEnd = 0;
}

const clap_input_events* EventBuffer::slice(std::uint32_t from, std::uint32_t to) noexcept {
    // Starts where the previous slice ended and skips events timed before `from`. With events at
    // 10, 40 and 70, slice(0, 32) gives the event at 10. slice(32, 64) then gives 40, re-timed to
    // 8.
    _sliceBegin = _sliceEnd;
    while (_sliceBegin < _count && _storage[_order[_sliceBegin]].header.time < from) ++_sliceBegin;
    _sliceEnd = _sliceBegin;
    while (_sliceEnd < _count && _storage[_order[_sliceEnd]].header.time < to) {
        // The stored header itself is re-timed, so at() sees the new time afterwards. The window
        // never goes back, so each event is re-timed at most once.
        _storage[_order[_sliceEnd]].header.time -= from;
        ++_sliceEnd;
    }
    return &_list;
}

std::uint32_t CLAP_ABI EventBuffer::listSize(const clap_input_events* list) {
    const auto* self = static_cast<const EventBuffer*>(list->ctx);
    return self->_sliceEnd - self->_sliceBegin;
}

const clap_event_header* CLAP_ABI EventBuffer::listGet(const clap_input_events* list,
                                                       std::uint32_t index) {
    const auto* self = static_cast<const EventBuffer*>(list->ctx);
    // An index past the current window gives null.
    if (index >= self->_sliceEnd - self->_sliceBegin) return nullptr;
    return &self->_storage[self->_order[self->_sliceBegin + index]].header;
}

} // namespace clapwrapper
