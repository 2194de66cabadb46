#pragma once

#include <clap/clap.h>

namespace trovane::claphost {

// What a transport says; each optional part sets its flag.
struct TransportSettings {
    double tempo = 0;     // bpm; 0 = no tempo
    double beats = -1;    // song position in beats; negative = no beat timeline
    double seconds = -1;  // song position in seconds; negative = no seconds timeline
    uint16_t tsigNum = 0; // 0 = no time signature
    uint16_t tsigDenom = 0;
    bool playing = false;
    bool recording = false;
    bool looping = false;
    double barStartBeats = 0;
    int32_t barNumber = 0;
};

clap_event_transport makeTransport(const TransportSettings& settings);

} // namespace trovane::claphost
