/*
 * Builds a CLAP transport event from a TransportSpec for test hosts. Each optional part (tempo,
 * beat timeline, seconds timeline, time signature) is filled in and flagged only when the spec
 * gives it a value, and the three play-state booleans map straight onto flags.
 */
#include "tests/host/transport.h"

#include <cmath>

namespace trovane::testhost {

clap_event_transport makeTransport(const TransportSpec& spec) {
    clap_event_transport t{};
    t.header = {sizeof(clap_event_transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0};
    // A tempo of zero or less means no tempo: the flag stays clear.
    if (spec.tempo > 0) {
        t.flags |= CLAP_TRANSPORT_HAS_TEMPO;
        t.tempo = spec.tempo;
    }
    // A negative beat position means no beat timeline. Beat values are scaled to CLAP's
    // fixed-point beat time and rounded to the nearest step.
    if (spec.beats >= 0) {
        t.flags |= CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
        t.song_pos_beats = std::llround(spec.beats * static_cast<double>(CLAP_BEATTIME_FACTOR));
        t.bar_start = std::llround(spec.barStartBeats * static_cast<double>(CLAP_BEATTIME_FACTOR));
        t.bar_number = spec.barNumber;
    }
    if (spec.seconds >= 0) {
        t.flags |= CLAP_TRANSPORT_HAS_SECONDS_TIMELINE;
        // Seconds go through the same fixed-point scaling, with CLAP_SECTIME_FACTOR.
        t.song_pos_seconds = std::llround(spec.seconds * static_cast<double>(CLAP_SECTIME_FACTOR));
    }
    // The signature is flagged when either part is positive, so a half-given signature is still
    // sent.
    if (spec.tsigNum > 0 || spec.tsigDenom > 0) {
        t.flags |= CLAP_TRANSPORT_HAS_TIME_SIGNATURE;
        t.tsig_num = spec.tsigNum;
        t.tsig_denom = spec.tsigDenom;
    }
    if (spec.playing) t.flags |= CLAP_TRANSPORT_IS_PLAYING;
    if (spec.recording) t.flags |= CLAP_TRANSPORT_IS_RECORDING;
    if (spec.looping) t.flags |= CLAP_TRANSPORT_IS_LOOP_ACTIVE;
    return t;
}

} // namespace trovane::testhost
