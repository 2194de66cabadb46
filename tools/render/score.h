#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trovane::render {

// One timed line of a score. Lines are kept in the order written; times never go back.
struct ScoreEvent {
    enum class Kind { NoteOn, NoteOff, Pedal, Set, Midi, Drive, BrakeVolts };

    Kind kind = Kind::NoteOn;
    double time = 0.0; // seconds from the start
    int line = 0;      // line number in the score text, for messages
    int key = 0;       // NoteOn, NoteOff
    double value = 0;  // velocity (NoteOn), pedal 0..1, parameter value (Set), volts
    std::string name;  // parameter name (Set)
    uint8_t midi[3] = {0, 0, 0};
};

struct Score {
    std::vector<ScoreEvent> events;
    double end = 0.0; // seconds; the render stops here
};

// Parses score text. On failure returns nothing and sets error to a message that names the
// line ("line 7: ...").
//
//   # comment (also after a line's content)
//   0.00  on 60 0.8          note-on, key 0..127 or a name like C4 or F#3, velocity 0..1
//   0.25  off 60             note-off
//   1.00  pedal 1            sustain pedal 0..1 (sent as MIDI controller 64)
//   1.50  set Spoke Var = 0.4  parameter change by name
//   2.00  midi 90 24 7f      three raw MIDI bytes in hex
//   3.00  drive 2.5          side-chain drive voltage from here on (starts at 0)
//   3.50  brakecv 0.5        side-chain brake voltage from here on (starts at 0)
//   6.00  end                end of the render (required, last)
std::optional<Score> parseScore(std::string_view text, std::string& error);

// Parses a key given as a number 0..127 or a note name (C4 = 60, sharps with #, flats with b).
std::optional<int> parseKey(std::string_view text);

// Locale-independent number parsing of the whole text.
std::optional<double> parseNumber(std::string_view text);

} // namespace trovane::render
