// The saved state: a short ASCII text of our own, written and read exactly as the C locale
// would, whatever locale the host set.
//
//   trovane v1
//   <id> <value %.17g>      one line per parameter, ids 0..61
//   seq <w0> ... <w15>      the sixteen step words, unsigned decimal
//   arp <mask>              the arpeggiator chord mask
//
// %.17g gives every double back bit for bit. Main thread; fixed buffers on the stack.

#include "plugin/trovane_plugin.h"

#include "support/c_locale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trovane {
namespace {

constexpr char kHeader[] = "trovane v1";
constexpr std::size_t kHeaderLength = sizeof kHeader - 1;

// Appends formatted text; a text that would not fit leaves the length beyond the buffer so
// that the caller sees the overflow.
template <typename... Args>
void append(char* buffer, std::size_t size, std::size_t& length, const char* format,
            Args... args) noexcept {
    const std::size_t room = length < size ? size - length : 0;
    const int n = formatC(buffer + length, room, format, args...);
    if (n > 0) length += static_cast<std::size_t>(n);
}

bool startsWith(const char* text, const char* prefix) noexcept {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

std::size_t TrovanePlugin::formatState(char* buffer, std::size_t size) const noexcept {
    std::size_t length = 0;
    append(buffer, size, length, "%s\n", kHeader);
    for (std::uint32_t id = 0; id < kParamCount; ++id)
        append(buffer, size, length, "%u %.17g\n", id, params.values[id].load());
    append(buffer, size, length, "%s", "seq");
    for (const auto& word : guiState.seqSteps)
        append(buffer, size, length, " %u", static_cast<unsigned>(word.load()));
    append(buffer, size, length, "%s", "\n");
    append(buffer, size, length, "arp %u\n", static_cast<unsigned>(guiState.arpChordMask.load()));
    return length;
}

bool TrovanePlugin::stateSave(const clap_ostream* stream) noexcept {
    if (stream == nullptr || stream->write == nullptr) return false;
    char text[kStateSaveSize];
    const std::size_t length = formatState(text, sizeof text);
    if (length >= sizeof text) return false; // cannot happen: the longest text is under 2000

    std::size_t written = 0;
    while (written < length) {
        const std::int64_t n = stream->write(stream, text + written, length - written);
        if (n <= 0) break; // the stream stopped accepting bytes
        written += std::min<std::size_t>(static_cast<std::size_t>(n), length - written);
    }
    return written == length;
}

bool TrovanePlugin::stateLoad(const clap_istream* stream) noexcept {
    if (stream == nullptr || stream->read == nullptr) return false;
    char text[kStateLoadSize] = {};
    const std::size_t capacity = sizeof text - 1; // the last byte stays the terminator
    std::size_t length = 0;
    while (length < capacity) {
        const std::int64_t n = stream->read(stream, text + length, capacity - length);
        if (n < 0) return false;
        if (n == 0) break;
        length += std::min<std::size_t>(static_cast<std::size_t>(n), capacity - length);
    }
    double before[kParamCount];
    for (std::uint32_t id = 0; id < kParamCount; ++id) before[id] = params.values[id].load();
    if (!applyState(text)) return false;
    bool changed = false;
    for (std::uint32_t id = 0; id < kParamCount; ++id)
        changed = changed || params.values[id].load() != before[id];
    // Changed values are announced from the callback, never from inside the load: a host that
    // restores values of its own right after a load would take a rescan found then for the
    // user's edits and count a session just opened as modified. Such a host runs the callback
    // later or never.
    if (changed && _host.canUseParams()) {
        rescanAfterLoad = true;
        _host.requestCallback();
    }
    return true;
}

void TrovanePlugin::onMainThread() noexcept {
    if (!rescanAfterLoad) return;
    rescanAfterLoad = false;
    _host.paramsRescan(CLAP_PARAM_RESCAN_VALUES);
}

bool TrovanePlugin::applyState(const char* text) noexcept {
    const char* lineEnd = std::strchr(text, '\n');
    if (lineEnd == nullptr || std::strncmp(text, kHeader, kHeaderLength) != 0) return false;

    // The lines start after the first line end, whatever else the first line holds.
    for (const char* line = lineEnd + 1; *line != '\0';) {
        char* end = nullptr;
        if (startsWith(line, "arp ")) {
            const unsigned long mask = parseUnsignedC(line + 4, &end);
            if (end != line + 4) guiState.arpChordMask = static_cast<std::uint32_t>(mask);
        } else if (startsWith(line, "seq ")) {
            // The numbers may run on into the following lines; the first non-number ends them.
            const char* p = line + 3;
            for (auto& word : guiState.seqSteps) {
                const unsigned long value = parseUnsignedC(p, &end);
                if (end == p) break;
                word = static_cast<std::uint32_t>(value);
                p = end;
            }
        } else {
            const unsigned long id = parseUnsignedC(line, &end);
            if (end != line) {
                const char* valueText = end;
                const double value = parseDoubleC(valueText, &end);
                if (end != valueText && id < kParamCount && !std::isnan(value))
                    params.store(static_cast<std::uint32_t>(id), value);
            }
        }
        const char* next = std::strchr(line, '\n');
        if (next == nullptr) break;
        line = next + 1;
    }
    return true;
}

} // namespace trovane
