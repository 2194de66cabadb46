#pragma once

// A CLAP plug-in that records what the wrapping layer hands it, built with the layer into a
// VST3 bundle of its own: the layer's transport and event order seen directly, not through
// what trovane makes of them. The bundle's clap_entry answers kReceivedFactoryId with the
// record, which the test reads after each block (the stub writes it on the audio thread, which
// is the test's thread between its calls).

#include <cstdint>

#include <clap/clap.h>

namespace trovane::layerstub {

inline constexpr const char* kReceivedFactoryId = "org.trovane.test.layer-stub.received";

// The limits the stub's library states: unlike trovane's, so that a test sees the layer read
// them.
inline constexpr double kMinSampleRate = 2000;
inline constexpr double kMinTempo = 20; // itself excluded
inline constexpr double kMaxTempo = 300;

// Parameters 0 to kParams - 1, each plain 0 to 1 (its normalized value); one CLAP note input.
inline constexpr uint32_t kParams = 4;

inline constexpr uint32_t kMaxCalls = 64;
inline constexpr uint32_t kMaxEvents = 20000;

struct ReceivedEvent {
    uint32_t call; // the process call that received it
    uint32_t time; // in that call's slice
    uint16_t type;
    int32_t noteId; // notes
    int16_t key;
    clap_id paramId; // parameter values
    double value;
};

// Cleared at each activation; a test may clear it between blocks.
struct Received {
    double activatedRate;
    uint32_t calls;
    uint32_t frames[kMaxCalls];
    bool hasTransport[kMaxCalls];
    clap_event_transport transport[kMaxCalls];
    uint32_t eventCount;
    ReceivedEvent events[kMaxEvents];
    bool overflow; // more calls or events than the record holds

    void clear() {
        calls = 0;
        eventCount = 0;
        overflow = false;
    }
};

} // namespace trovane::layerstub
