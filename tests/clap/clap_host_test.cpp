// The test host's own pieces: event lists, buffers, streams, transport.
#include <gtest/gtest.h>

#include <cstring>

#include "clap_host/host.h"

namespace trovane::claphost {
namespace {

// Each event's header size must equal its CLAP record size (40 for note on and off, 56 for
// parameter value and modulation, 104 for transport), which a plug-in relies on to cast or skip
// events.
TEST(TestHostEvents, InputListHasCoreEventsWithTheirSizes) {
    InputEvents in;
    // Each builder takes the event time first and returns the list, so calls chain; the times here
    // are deliberately out of order (5, 9, 1, 0, 2, ...) to give sortByTime work below.
    in.noteOn(5, 60, 0.7)
        .noteOff(9, 60)
        .paramValue(1, 3, 0.5)
        .gestureBegin(0, 3)
        .midi(2, 0x90, 60, 100)
        .sysex(3, {0xF0, 0x01, 0xF7})
        .midi2(4, 0x40903C00)
        .transport(0, makeTransport({.tempo = 120}))
        .noteExpression(6, CLAP_NOTE_EXPRESSION_TUNING, 60, 0.5)
        .paramMod(7, 3, 0.1);
    const std::pair<uint16_t, uint32_t> expected[] = {
        {CLAP_EVENT_NOTE_ON, 40},
        {CLAP_EVENT_NOTE_OFF, 40},
        {CLAP_EVENT_PARAM_VALUE, 56},
        {CLAP_EVENT_PARAM_GESTURE_BEGIN, 20},
        {CLAP_EVENT_MIDI, 24},
        {CLAP_EVENT_MIDI_SYSEX, 40},
        {CLAP_EVENT_MIDI2, 36},
        {CLAP_EVENT_TRANSPORT, 104},
        {CLAP_EVENT_NOTE_EXPRESSION, 40},
        {CLAP_EVENT_PARAM_MOD, 56},
    };
    // clap() exposes the list as the CLAP function-pointer record, so size and get are called the
    // way a plug-in calls them.
    const clap_input_events* list = in.clap();
    ASSERT_EQ(list->size(list), std::size(expected));
    for (uint32_t i = 0; i < std::size(expected); ++i) {
        const clap_event_header* e = list->get(list, i);
        EXPECT_EQ(e->type, expected[i].first) << i;
        EXPECT_EQ(e->size, expected[i].second) << i;
        EXPECT_EQ(e->space_id, CLAP_CORE_EVENT_SPACE_ID);
    }
    // An index past the end gives nullptr rather than reading beyond the list.
    EXPECT_EQ(list->get(list, 99), nullptr);
    // Index 5 is the sysex event in building order, before sorting; its size field is the payload
    // length, 3, not the header size.
    const auto* sysex = reinterpret_cast<const clap_event_midi_sysex*>(list->get(list, 5));
    EXPECT_EQ(sysex->size, 3u);
    EXPECT_EQ(sysex->buffer[1], 0x01);

    // After sorting, no time may be smaller than the one before it; the check starts from 0 and
    // carries the last time forward.
    in.sortByTime();
    uint32_t last = 0;
    for (uint32_t i = 0; i < in.size(); ++i) {
        EXPECT_GE(in.get(i)->time, last);
        last = in.get(i)->time;
    }
}

// Capacity 2: two pushes succeed, the third is refused and counted.
TEST(TestHostEvents, OutputListCopiesRejectsAndChecksOrder) {
    OutputEvents out(2);
    const clap_output_events* list = out.clap();
    clap_event_param_value value{
        {56, 4, 0, CLAP_EVENT_PARAM_VALUE, 0}, 7, nullptr, -1, -1, -1, -1, 0.5};
    EXPECT_TRUE(list->try_push(list, &value.header));
    // Changing the source after the push must not touch the stored event, so the first stored
    // value stays 0.5.
    value.value = 0.9; // the list keeps its own copy
    // The first push had time 4; pushing time 1 after it breaks time order, which inTimeOrder
    // reports as false.
    value.header.time = 1;
    EXPECT_TRUE(list->try_push(list, &value.header));
    EXPECT_FALSE(list->try_push(list, &value.header));
    EXPECT_EQ(out.rejected(), 1u);
    ASSERT_EQ(out.paramValues().size(), 2u);
    EXPECT_EQ(out.paramValues()[0].value, 0.5);
    EXPECT_FALSE(out.inTimeOrder());

    const uint8_t bytes[] = {0xF0, 0x7E, 0xF7};
    clap_event_midi_sysex sysex{{40, 0, 0, CLAP_EVENT_MIDI_SYSEX, 0}, 0, bytes, 3};
    // clear empties the list and also forgets the order violation, so inTimeOrder is true again.
    out.clear();
    EXPECT_TRUE(out.inTimeOrder());
    EXPECT_TRUE(list->try_push(list, &sysex.header));
    // sysexData holds each sysex payload as its own byte vector, compared here against the three
    // bytes pushed.
    EXPECT_EQ(out.sysexData().at(0), (std::vector<uint8_t>{0xF0, 0x7E, 0xF7}));
    EXPECT_EQ(out.count(CLAP_EVENT_MIDI_SYSEX), 1u);
}

TEST(TestHostBuffers, ChannelsCanBeRemovedAndRestored) {
    // Two ports with two and one channels, eight frames each.
    AudioBuffers buffers({2, 1}, 8);
    ASSERT_EQ(buffers.portCount(), 2u);
    buffers.fill(0, 1, 0.25f);
    EXPECT_EQ(buffers.clap()[0].data32[1][7], 0.25f);
    // removeChannel nulls one channel pointer, removeChannelList nulls a port's whole pointer
    // array, and channel() then reports nullptr.
    buffers.removeChannel(0, 1);
    EXPECT_EQ(buffers.clap()[0].data32[1], nullptr);
    buffers.removeChannelList(1);
    EXPECT_EQ(buffers.clap()[1].data32, nullptr);
    EXPECT_EQ(buffers.channel(1, 0), nullptr);
    // setChannelCount changes only the advertised count; restore brings back counts and pointers,
    // and the 0.25 written before removal is still there.
    buffers.setChannelCount(0, 1);
    EXPECT_EQ(buffers.clap()[0].channel_count, 1u);
    buffers.restore();
    EXPECT_EQ(buffers.clap()[0].channel_count, 2u);
    EXPECT_EQ(buffers.channel(0, 1)[0], 0.25f);
    // With no ports, clap() hands out nullptr rather than an empty array.
    EXPECT_EQ(AudioBuffers({}, 8).clap(), nullptr);
}

TEST(TestHostStreams, LimitsPerCallAndFailurePoints) {
    // At most 2 bytes per write and 5 in all: the writes take 2, 2, then the 1 byte left, and once
    // 5 are stored the next write returns -1.
    MemoryOStream out(2, 5);
    const clap_ostream* os = out.clap();
    EXPECT_EQ(os->write(os, "abcdef", 6), 2);
    EXPECT_EQ(os->write(os, "cdef", 4), 2);
    EXPECT_EQ(os->write(os, "ef", 2), 1);
    EXPECT_EQ(os->write(os, "f", 1), -1);
    EXPECT_EQ(std::string(out.data().begin(), out.data().end()), "abcde");

    // At most 2 bytes per read: the reads return 2, then the 1 byte left, then 0 at the end.
    MemoryIStream in({'x', 'y', 'z'}, 2);
    const clap_istream* is = in.clap();
    char buffer[8];
    EXPECT_EQ(is->read(is, buffer, 8), 2);
    EXPECT_EQ(is->read(is, buffer, 8), 1);
    // The second read fills the buffer from its start, so buffer[0] holds the third byte.
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(is->read(is, buffer, 8), 0);

    // No per-call limit, but failing after 1 byte: the first read returns only 1 byte and the next
    // returns -1 instead of the rest.
    MemoryIStream failing({'x', 'y', 'z'}, kNoLimit, 1);
    EXPECT_EQ(failing.clap()->read(failing.clap(), buffer, 8), 1);
    EXPECT_EQ(failing.clap()->read(failing.clap(), buffer, 8), -1);
}

TEST(TestHostTransport, FlagsFollowTheParts) {
    // makeTransport sets a flag only for each part it is given, so an empty description yields no
    // flags.
    const clap_event_transport none = makeTransport({});
    EXPECT_EQ(none.flags, 0u);
    const clap_event_transport t =
        makeTransport({.tempo = 90, .beats = 2.5, .tsigNum = 6, .tsigDenom = 8, .playing = true});
    EXPECT_EQ(t.flags, uint32_t(CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE |
                                CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_IS_PLAYING));
    // Beat positions are fixed point with 2^31 per beat: 2.5 beats is 5 times 2^30.
    EXPECT_EQ(t.song_pos_beats, 5 * (CLAP_BEATTIME_FACTOR / 2));
    EXPECT_EQ(t.tempo, 90);
    EXPECT_EQ(t.tsig_num, 6);
    // As in the input list, the header size must equal the record size.
    EXPECT_EQ(t.header.size, sizeof(clap_event_transport));
}

} // namespace
} // namespace trovane::claphost
