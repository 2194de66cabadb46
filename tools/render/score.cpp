/*
 * Parses the text score line by line into time-ordered events and an end time. Each line loses its
 * '#' comment and surrounding blanks. split() then takes the time, the command and the rest, and
 * each command parses the rest with parseNumber, parseKey or parseHexByte. Any error stops parsing
 * and reports the line number through the fail lambda. Times may repeat but never go back, and an
 * 'end' line is required, after which only blank or comment lines may follow.
 */
#include "render/score.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace trovane::render {
namespace {

std::string_view trim(std::string_view s) {
    // Carriage returns count as blanks, so files with CRLF line endings parse the same way.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits at blanks; at most maxParts parts, the last one keeping the rest of the text.
std::vector<std::string_view> split(std::string_view s, size_t maxParts) {
    std::vector<std::string_view> parts;
    s = trim(s);
    while (!s.empty()) {
        // Once one part is left, the rest of the text is kept whole: split("a b  c d", 3) gives
        // "a", "b" and "c d". Callers ask for one part more than they need, so an extra word shows
        // up as a wrong count.
        if (parts.size() + 1 == maxParts) {
            parts.push_back(s);
            break;
        }
        const auto blank = s.find_first_of(" \t");
        parts.push_back(s.substr(0, blank));
        if (blank == std::string_view::npos) break;
        s = trim(s.substr(blank));
    }
    return parts;
}

std::optional<uint8_t> parseHexByte(std::string_view text) {
    // from_chars in base 16 takes no 0x prefix, so the prefix is removed first; "0x" alone is kept
    // and fails. "7f" gives 127, and "-1" fails as unsigned.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // An empty text fails, and so does any text with characters after the digits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value > 255) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    // from_chars takes no leading '+', so one is dropped first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> parseKey(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (const auto number = parseNumber(text)) {
        // A plain number must be whole and within 0..127.
        if (*number != std::floor(*number) || *number < 0 || *number > 127) return std::nullopt;
        return static_cast<int>(*number);
    }
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    // Or-ing with 0x20 lowercases an ASCII letter, so "c4" and "C4" match.
    const char letter = static_cast<char>(text[0] | 0x20);
    if (letter < 'a' || letter > 'g') return std::nullopt;
    // Semitones above C, indexed from 'a'.
    int key = kSemitone[letter - 'a'];
    text.remove_prefix(1);
    // A lowercase 'b' after the letter is a flat, so "Bb3" is B flat.
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        key += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    int octave = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), octave);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (octave < -1 || octave > 9) return std::nullopt;
    // Octave -1 starts at key 0: "C4" is 0 + 5 * 12 = 60, and "F#3" is 5 + 1 + 4 * 12 = 54.
    key += (octave + 1) * 12;
    if (key < 0 || key > 127) return std::nullopt;
    return key;
}

std::optional<Score> parseScore(std::string_view text, std::string& error) {
    Score score;
    bool ended = false;
    double lastTime = 0.0;
    int lineNo = 0;
    const auto fail = [&](const std::string& message) {
        std::ostringstream out;
        out << "line " << lineNo << ": " << message;
        error = out.str();
        return std::nullopt;
    };

    while (!text.empty()) {
        ++lineNo;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        line = trim(line);
        if (line.empty()) continue;
        // Blank and comment lines after 'end' are skipped above; any other line is an error.
        if (ended) return fail("nothing may follow 'end'");

        // head[0] always exists, because the line is not empty here.
        const auto head = split(line, 3);
        const auto time = parseNumber(head[0]);
        if (!time || *time < 0) {
            return fail("expected a time in seconds (0 or more) first, found '" +
                        std::string(head[0]) + "'");
        }
        // Equal times are allowed, so several events can share a sample.
        if (*time < lastTime) return fail("time goes back (events must be in time order)");
        lastTime = *time;
        if (head.size() < 2) return fail("expected a command after the time");

        const std::string_view command = head[1];
        const std::string_view rest = head.size() > 2 ? head[2] : std::string_view{};
        ScoreEvent event;
        event.time = *time;
        event.line = lineNo;

        if (command == "end") {
            if (!rest.empty()) return fail("'end' takes no arguments");
            score.end = *time;
            ended = true;
            continue;
        }
        if (command == "on" || command == "off") {
            const auto args = split(rest, 3);
            const size_t wanted = command == "on" ? 2 : 1;
            // An extra word makes one part too many and fails this count.
            if (args.size() != wanted) {
                return fail(command == "on" ? "usage: <time> on <key> <velocity 0..1>"
                                            : "usage: <time> off <key>");
            }
            const auto key = parseKey(args[0]);
            if (!key)
                return fail("bad key '" + std::string(args[0]) + "' (0..127 or a name like C4)");
            event.kind = command == "on" ? ScoreEvent::Kind::NoteOn : ScoreEvent::Kind::NoteOff;
            event.key = *key;
            if (command == "on") {
                const auto velocity = parseNumber(args[1]);
                if (!velocity || *velocity < 0 || *velocity > 1) {
                    return fail("bad velocity '" + std::string(args[1]) + "' (0..1)");
                }
                event.value = *velocity;
            }
        } else if (command == "pedal") {
            // rest must be a single number; a second word makes parseNumber fail.
            const auto value = parseNumber(rest);
            if (!value || *value < 0 || *value > 1) return fail("usage: <time> pedal <value 0..1>");
            event.kind = ScoreEvent::Kind::Pedal;
            event.value = *value;
        } else if (command == "drive" || command == "brakecv") {
            const auto volts = parseNumber(rest);
            // Any finite voltage is accepted, with no range check.
            if (!volts) return fail("usage: <time> " + std::string(command) + " <volts>");
            event.kind =
                command == "drive" ? ScoreEvent::Kind::Drive : ScoreEvent::Kind::BrakeVolts;
            event.value = *volts;
        } else if (command == "set") {
            const auto equals = rest.find('=');
            if (equals == std::string_view::npos) return fail("usage: <time> set <name> = <value>");
            // The name may contain blanks, as in "Spoke Var = 0.6"; it is matched against the
            // plug-in only when rendering.
            const auto name = trim(rest.substr(0, equals));
            const auto value = parseNumber(trim(rest.substr(equals + 1)));
            if (name.empty()) return fail("missing parameter name before '='");
            if (!value) return fail("bad value for '" + std::string(name) + "'");
            event.kind = ScoreEvent::Kind::Set;
            event.name = std::string(name);
            event.value = *value;
        } else if (command == "midi") {
            const auto args = split(rest, 4);
            // Exactly three bytes, e.g. "90 24 7f"; a fourth byte makes four parts and fails.
            if (args.size() != 3) return fail("usage: <time> midi <b0> <b1> <b2> (hex bytes)");
            event.kind = ScoreEvent::Kind::Midi;
            for (int i = 0; i < 3; ++i) {
                const auto byte = parseHexByte(args[i]);
                if (!byte) return fail("bad MIDI byte '" + std::string(args[i]) + "'");
                event.midi[i] = *byte;
            }
        } else {
            return fail("unknown command '" + std::string(command) +
                        "' (on, off, pedal, set, midi, drive, brakecv, end)");
        }
        score.events.push_back(std::move(event));
    }
    if (!ended) {
        // The error names the line after the last one.
        ++lineNo;
        return fail("the score has no 'end' line");
    }
    return score;
}

} // namespace trovane::render
