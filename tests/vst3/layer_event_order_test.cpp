// The order in which the layer hands a block's events to the plug-in: by time, and at one
// sample in the host's order (the notes as its event list gives them, then the points of its
// parameter queues, queue by queue), also when the block carries more events than the layer
// holds. Plug-ins act on events in the order they come: a note-off before its note-on, or a
// parameter's earlier value after its later one, would be heard.

#include "layer_stub_fixture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace trovane::layerstub {
namespace {

// Room for any kind, and beyond it the last point of each parameter's queue.
constexpr uint32_t kLayerCapacity = 8192;

// One event as the test sends it and as the stub records it.
struct Sent {
    uint32_t time;
    uint16_t type;
    int32_t noteId; // notes
    clap_id paramId;
    double value; // parameter values
};

bool operator==(const Sent& a, const Sent& b) {
    return a.time == b.time && a.type == b.type && a.noteId == b.noteId && a.paramId == b.paramId &&
           a.value == b.value;
}

std::ostream& operator<<(std::ostream& out, const Sent& e) {
    if (e.type == CLAP_EVENT_PARAM_VALUE)
        return out << "param " << e.paramId << " = " << e.value << " at " << e.time;
    return out << (e.type == CLAP_EVENT_NOTE_ON ? "note-on " : "note-off ") << e.noteId << " at "
               << e.time;
}

// A block's notes and parameter queues; what the layer keeps of them, in the host's order.
class Block {
public:
    void note(uint32_t time, bool on) {
        const auto id = static_cast<int32_t>(_notes.size());
        _notes.push_back(
            {time, on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF, id, CLAP_INVALID_ID, 0});
    }
    // Points of one parameter; queues keep the order of their first point.
    void point(clap_id param, uint32_t time) {
        auto queue = std::find_if(_queues.begin(), _queues.end(),
                                  [param](const auto& q) { return q.front().paramId == param; });
        if (queue == _queues.end()) queue = _queues.insert(_queues.end(), std::vector<Sent>{});
        // Values no other point has, exact in the stub's plain range 0 to 1.
        const double value = (++_points) / 65536.0;
        queue->push_back({time, CLAP_EVENT_PARAM_VALUE, -1, param, value});
    }

    void sendTo(Instance& in) const {
        for (const Sent& e : _notes) {
            const auto at = static_cast<int32>(e.time);
            const auto key = static_cast<int16>(40 + e.noteId % 50);
            if (e.type == CLAP_EVENT_NOTE_ON)
                in.inEvents().noteOn(at, key, 0.5f, 0, e.noteId);
            else
                in.inEvents().noteOff(at, key, 0.0f, 0, e.noteId);
        }
        for (const auto& queue : _queues)
            for (const Sent& e : queue)
                in.inChanges().add(e.paramId, static_cast<int32>(e.time), e.value);
    }

    // The layer keeps events in the order they come until its room for any kind is full, and
    // the last point of every queue in the room beyond.
    std::vector<Sent> kept() const {
        std::vector<Sent> out;
        uint32_t used = 0;
        const auto keep = [&](const Sent& e, bool last) {
            if (last || used < kLayerCapacity) {
                out.push_back(e);
                ++used;
            }
        };
        for (const Sent& e : _notes) keep(e, false);
        for (const auto& queue : _queues)
            for (std::size_t i = 0; i < queue.size(); ++i) keep(queue[i], i + 1 == queue.size());
        return out;
    }

private:
    std::vector<Sent> _notes;
    std::vector<std::vector<Sent>> _queues;
    int _points = 0;
};

std::vector<Sent> receivedEvents(const Received& r) {
    std::vector<Sent> out;
    for (uint32_t i = 0; i < r.eventCount; ++i) {
        const ReceivedEvent& e = r.events[i];
        out.push_back({e.time, e.type, e.type == CLAP_EVENT_PARAM_VALUE ? -1 : e.noteId,
                       e.type == CLAP_EVENT_PARAM_VALUE ? e.paramId : CLAP_INVALID_ID,
                       e.type == CLAP_EVENT_PARAM_VALUE ? e.value : 0});
    }
    return out;
}

using EventOrder = LayerStubTest;

TEST_F(EventOrder, EventsAtOneSampleKeepTheHostsOrder) {
    struct Row {
        const char* name;
        void (*fill)(Block&);
    };
    const Row rows[] = {
        {"notes and points at one sample among others",
         [](Block& b) {
             b.note(200, true);
             for (int i = 0; i < 40; ++i) b.note(10, i % 2 == 0);
             b.note(5, true);
             b.point(0, 3);
             for (int i = 0; i < 30; ++i) b.point(0, 10);
             b.point(0, 250);
             for (int i = 0; i < 20; ++i) b.point(1, 10);
             b.point(2, 10);
             for (int i = 0; i < 25; ++i) b.point(3, i < 5 ? 0 : 10);
         }},
        {"more notes at one sample than the layer holds",
         [](Block& b) {
             for (int i = 0; i < 8300; ++i) b.note(3, i % 3 != 2);
             for (int i = 0; i < 50; ++i) b.point(0, 3);
             b.point(1, 0);
             b.point(2, 3);
         }},
        {"notes and points at one sample filling the layer",
         [](Block& b) {
             for (int i = 0; i < 8000; ++i) b.note(7, i % 2 == 0);
             for (int i = 0; i < 300; ++i) b.point(0, 7);
             for (int i = 0; i < 10; ++i) b.point(1, 7);
             b.point(2, 255);
         }},
    };
    ASSERT_TRUE(instance->prepare(48000, 256));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Block block;
        row.fill(block);
        std::vector<Sent> expected = block.kept();
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Sent& a, const Sent& b) { return a.time < b.time; });
        block.sendTo(*instance);
        received->clear();
        ASSERT_EQ(instance->process(256), kResultOk);
        ASSERT_EQ(received->calls, 1u);
        ASSERT_FALSE(received->overflow);
        const std::vector<Sent> got = receivedEvents(*received);
        ASSERT_EQ(got.size(), expected.size());
        std::size_t first = 0;
        while (first < got.size() && got[first] == expected[first]) ++first;
        if (first < got.size()) {
            ADD_FAILURE() << "event " << first << " of " << got.size() << " is " << got[first]
                          << ", not " << expected[first];
        }
    }
}

} // namespace
} // namespace trovane::layerstub
