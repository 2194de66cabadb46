/*
 * Builds CLAP event records for a plug-in to read, and records the events it writes back.
 * InputEvents collects AnyEvent records through chainable builders; each builder stamps a
 * core-space header carrying the record's own size. The list is exposed as a clap_input_events
 * whose callbacks find the object again through ctx. OutputEvents is the mirror: its try_push
 * copies each event, enforces the capacity, tracks time order and keeps sysex bytes in its own
 * storage. Its typed accessors then filter the recorded events by core type.
 */
#include "clap_host/event_lists.h"

#include <algorithm>
#include <cstring>

namespace trovane::claphost {
namespace {

// The last field is flags, left at 0.
clap_event_header header(uint32_t size, uint32_t time, uint16_t type) {
    return {size, time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

AnyEvent note(uint16_t type, uint32_t time, int16_t key, double velocity, int16_t channel,
              int16_t port, int32_t noteId) {
    AnyEvent e{};
    // The brace list follows clap_event_note's order: note id, port, channel, key, velocity.
    e.note = {header(sizeof(clap_event_note), time, type), noteId, port, channel, key, velocity};
    return e;
}

// Value and modulation events share one layout: the parameter, no cookie, any note, a number.
template <class Event> Event paramEvent(uint16_t type, uint32_t time, clap_id id, double number) {
    // The four -1 values are note id, port, channel and key, so the event applies to every note;
    // the cookie is null.
    return {header(sizeof(Event), time, type), id, nullptr, -1, -1, -1, -1, number};
}

} // namespace

InputEvents& InputEvents::add(const AnyEvent& e) {
    _events.push_back(e);
    return *this;
}

InputEvents& InputEvents::noteOn(uint32_t time, int16_t key, double velocity, int16_t channel,
                                 int16_t port, int32_t noteId) {
    return add(note(CLAP_EVENT_NOTE_ON, time, key, velocity, channel, port, noteId));
}

InputEvents& InputEvents::noteOff(uint32_t time, int16_t key, double velocity, int16_t channel,
                                  int16_t port, int32_t noteId) {
    return add(note(CLAP_EVENT_NOTE_OFF, time, key, velocity, channel, port, noteId));
}

InputEvents& InputEvents::noteChoke(uint32_t time, int16_t key, int16_t channel, int16_t port) {
    // A choke carries no velocity and no note id, so 0 and -1 fill those fields.
    return add(note(CLAP_EVENT_NOTE_CHOKE, time, key, 0, channel, port, -1));
}

InputEvents& InputEvents::noteExpression(uint32_t time, clap_note_expression id, int16_t key,
                                         double value, int16_t channel, int16_t port) {
    AnyEvent e{};
    // The -1 is the note id, so the expression is matched by port, channel and key instead.
    e.noteExpression = {
        header(sizeof(clap_event_note_expression), time, CLAP_EVENT_NOTE_EXPRESSION),
        id,
        -1,
        port,
        channel,
        key,
        value};
    return add(e);
}

InputEvents& InputEvents::paramValue(uint32_t time, clap_id id, double value) {
    AnyEvent e{};
    e.paramValue = paramEvent<clap_event_param_value>(CLAP_EVENT_PARAM_VALUE, time, id, value);
    return add(e);
}

InputEvents& InputEvents::paramMod(uint32_t time, clap_id id, double amount) {
    AnyEvent e{};
    e.paramMod = paramEvent<clap_event_param_mod>(CLAP_EVENT_PARAM_MOD, time, id, amount);
    return add(e);
}

InputEvents& InputEvents::gestureBegin(uint32_t time, clap_id id) {
    AnyEvent e{};
    e.gesture = {header(sizeof(clap_event_param_gesture), time, CLAP_EVENT_PARAM_GESTURE_BEGIN),
                 id};
    return add(e);
}

InputEvents& InputEvents::gestureEnd(uint32_t time, clap_id id) {
    AnyEvent e{};
    e.gesture = {header(sizeof(clap_event_param_gesture), time, CLAP_EVENT_PARAM_GESTURE_END), id};
    return add(e);
}

InputEvents& InputEvents::midi(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2,
                               uint16_t port) {
    AnyEvent e{};
    e.midi = {header(sizeof(clap_event_midi), time, CLAP_EVENT_MIDI), port, {status, data1, data2}};
    return add(e);
}

InputEvents& InputEvents::sysex(uint32_t time, std::vector<uint8_t> bytes, uint16_t port) {
    // The bytes are moved into a deque, whose push_back leaves stored elements in place. The
    // buffer pointers of earlier sysex events therefore stay valid as more are added.
    _sysexData.push_back(std::move(bytes));
    const auto& data = _sysexData.back();
    AnyEvent e{};
    e.sysex = {header(sizeof(clap_event_midi_sysex), time, CLAP_EVENT_MIDI_SYSEX), port,
               data.data(), static_cast<uint32_t>(data.size())};
    return add(e);
}

InputEvents& InputEvents::midi2(uint32_t time, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3,
                                uint16_t port) {
    AnyEvent e{};
    e.midi2 = {header(sizeof(clap_event_midi2), time, CLAP_EVENT_MIDI2), port, {w0, w1, w2, w3}};
    return add(e);
}

InputEvents& InputEvents::transport(uint32_t time, const clap_event_transport& transport) {
    AnyEvent e{};
    e.transport = transport;
    // The header is written after the copy, so the caller's size, time and type are replaced by
    // this call's values.
    e.transport.header = header(sizeof(clap_event_transport), time, CLAP_EVENT_TRANSPORT);
    return add(e);
}

InputEvents& InputEvents::raw(const clap_event_header& event) {
    AnyEvent e{};
    // Copies at least a whole header and at most one AnyEvent. A header claiming size 8 still has
    // its full header copied; one claiming 4096 is cut to sizeof(AnyEvent).
    std::memcpy(&e, &event,
                std::min<size_t>(std::max<uint32_t>(event.size, sizeof event), sizeof e));
    return add(e);
}

InputEvents& InputEvents::sortByTime() {
    // Events with equal times keep the order in which they were added, for example a parameter
    // value added before a note-on at time 0.
    std::stable_sort(_events.begin(), _events.end(), [](const AnyEvent& a, const AnyEvent& b) {
        return a.header.time < b.header.time;
    });
    return *this;
}

void InputEvents::clear() {
    _events.clear();
    // The sysex bytes go together with the events that point into them.
    _sysexData.clear();
}

const clap_event_header* InputEvents::get(uint32_t index) const {
    return index < _events.size() ? &_events[index].header : nullptr;
}

const clap_input_events* InputEvents::clap() const {
    // The callbacks are captureless lambdas, so they convert to plain function pointers and find
    // the object only through ctx. Because ctx is reset on every call, it names the object on
    // which clap() was last called.
    _list.ctx = const_cast<InputEvents*>(this);
    _list.size = [](const clap_input_events* list) {
        return static_cast<const InputEvents*>(list->ctx)->size();
    };
    _list.get = [](const clap_input_events* list, uint32_t index) {
        return static_cast<const InputEvents*>(list->ctx)->get(index);
    };
    return &_list;
}

// ---- OutputEvents

void OutputEvents::clear() {
    _events.clear();
    _sysexData.clear();
    // The rejection count and the order flag start fresh for the next block.
    _rejected = 0;
    _inTimeOrder = true;
}

bool OutputEvents::push(const clap_event_header* event) {
    // A null event or a full list counts as a rejection and makes try_push answer false; with
    // capacity 0, every push is rejected.
    if (!event || _events.size() >= _capacity) {
        ++_rejected;
        return false;
    }
    // Each event is compared only with the previous one recorded. Once the flag is false, it stays
    // false until clear().
    if (!_events.empty() && event->time < _events.back().header.time) _inTimeOrder = false;
    AnyEvent e{};
    std::memcpy(&e, event,
                std::min<size_t>(std::max<uint32_t>(event->size, sizeof *event), sizeof e));
    // Sysex bytes are copied out here and the stored pointer is nulled; the i-th entry of
    // sysexData() belongs to the i-th recorded sysex event. The size check makes sure the cast
    // only applies to a record large enough to be a sysex event.
    if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_MIDI_SYSEX &&
        event->size >= sizeof(clap_event_midi_sysex)) {
        const auto* s = reinterpret_cast<const clap_event_midi_sysex*>(event);
        // A null buffer gives an empty byte vector, so nothing is read through null.
        _sysexData.emplace_back(s->buffer, s->buffer ? s->buffer + s->size : s->buffer);
        e.sysex.buffer = nullptr;
    }
    _events.push_back(e);
    return true;
}

size_t OutputEvents::count(uint16_t type) const {
    return static_cast<size_t>(
        std::count_if(_events.begin(), _events.end(), [&](const AnyEvent& e) {
            // Events from other spaces are excluded even when their type number matches.
            return e.header.space_id == CLAP_CORE_EVENT_SPACE_ID && e.header.type == type;
        }));
}

std::vector<clap_event_param_value> OutputEvents::paramValues() const {
    std::vector<clap_event_param_value> out;
    for (const AnyEvent& e : _events)
        if (e.header.space_id == CLAP_CORE_EVENT_SPACE_ID &&
            e.header.type == CLAP_EVENT_PARAM_VALUE)
            out.push_back(e.paramValue);
    return out;
}

std::vector<clap_event_param_gesture> OutputEvents::gestures() const {
    std::vector<clap_event_param_gesture> out;
    for (const AnyEvent& e : _events)
        if (e.header.space_id == CLAP_CORE_EVENT_SPACE_ID &&
            (e.header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
             e.header.type == CLAP_EVENT_PARAM_GESTURE_END))
            out.push_back(e.gesture);
    return out;
}

std::vector<clap_event_note> OutputEvents::notes() const {
    std::vector<clap_event_note> out;
    for (const AnyEvent& e : _events)
        if (e.header.space_id == CLAP_CORE_EVENT_SPACE_ID && e.header.type <= CLAP_EVENT_NOTE_END)
            out.push_back(e.note);
    return out;
}

std::vector<clap_event_midi> OutputEvents::midis() const {
    std::vector<clap_event_midi> out;
    for (const AnyEvent& e : _events)
        if (e.header.space_id == CLAP_CORE_EVENT_SPACE_ID && e.header.type == CLAP_EVENT_MIDI)
            out.push_back(e.midi);
    return out;
}

const clap_output_events* OutputEvents::clap() const {
    // The same ctx scheme as the input list; try_push casts ctx back to a mutable object so that
    // push can record.
    _list.ctx = const_cast<OutputEvents*>(this);
    _list.try_push = [](const clap_output_events* list, const clap_event_header* event) {
        return static_cast<OutputEvents*>(list->ctx)->push(event);
    };
    return &_list;
}

} // namespace trovane::claphost
