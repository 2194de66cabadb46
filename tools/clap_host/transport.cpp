/*
 * Builds a CLAP transport event from plain settings, setting each flag only for the parts the
 * settings supply.
 */
#include "clap_host/transport.h"

#include <cmath>

namespace trovane::claphost {

clap_event_transport makeTransport(const TransportSettings& settings) {
    clap_event_transport t{};
    t.header = {sizeof(clap_event_transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    if (settings.tempo > 0) {
        t.flags |= CLAP_TRANSPORT_HAS_TEMPO;
        t.tempo = settings.tempo;
    }
    if (settings.beats >= 0) {
        t.flags |= CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
        // Positions are converted to CLAP's fixed-point form by multiplying by the factor and
        // rounding to the nearest integer; bar start and bar number are sent only with the beat
        // timeline.
        t.song_pos_beats = std::llround(settings.beats * static_cast<double>(CLAP_BEATTIME_FACTOR));
        t.bar_start =
            std::llround(settings.barStartBeats * static_cast<double>(CLAP_BEATTIME_FACTOR));
        t.bar_number = settings.barNumber;
    }
    if (settings.seconds >= 0) {
        t.flags |= CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
        t.song_pos_seconds =
            std::llround(settings.seconds * static_cast<double>(CLAP_SECTIME_FACTOR));
    }
    // Either nonzero field sets the time-signature flag, and both values are copied as given.
    if (settings.tsigNum > 0 || settings.tsigDenom > 0) {
        t.flags |= CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
        t.tsig_num = settings.tsigNum;
        t.tsig_denom = settings.tsigDenom;
    }
    if (settings.playing) t.flags |= CLAP_TRANSPORT_IS_PLAYING;
    if (settings.recording) t.flags |= CLAP_TRANSPORT_IS_RECORDING;
    if (settings.looping) t.flags |= CLAP_TRANSPORT_IS_LOOP_ACTIVE;
    return t;
}

} // namespace trovane::claphost
