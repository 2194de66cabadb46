#include "editor/presets.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "editor/param_view.h"
#include "support/c_locale.h"
#include "support/native_path.h"

namespace trovane {
namespace {

#if !defined(_WIN32)
// A variable that is set and not empty.
const char* nonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}
#endif

// APPDATA wins whenever it is set, even empty (an empty base is the current folder). Without
// it a Linux user keeps presets in their own data folder: the temporary folder is wiped at
// reboot and shared by every user, so it is only the last resort.
std::optional<std::string> baseFolder() {
    if (std::optional<std::string> appData = environmentText("APPDATA")) return appData;
#if !defined(_WIN32)
    if (const char* xdg = nonEmptyVariable("XDG_DATA_HOME")) {
        if (xdg[0] == '/') return std::string(xdg); // relative values are invalid for it
    }
    if (const char* home = nonEmptyVariable("HOME"))
        return joinPath(joinPath(home, ".local"), "share");
#endif
    return temporaryFolder();
}

// <dir>/<name>.qzp; empty when there is no folder.
std::string presetFile(const std::string& name) {
    const std::string folder = Presets::dir();
    if (folder.empty()) return {};
    return joinPath(folder, name + Presets::kExtension);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The numbers of a preset are read as a C++ stream in the C locale reads them: white space
// skipped, then the longest text of the number's form; false (and the reading ends) when
// there is none or the value does not fit.
bool readId(const char*& p, unsigned int& id) {
    while (isSpace(*p)) ++p;
    const char* q = p;
    const bool negative = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (!isDigit(*q)) return false;
    unsigned long long value = 0;
    for (; isDigit(*q); ++q) {
        value = value * 10 + static_cast<unsigned>(*q - '0');
        if (value > UINT_MAX) return false;
    }
    id = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    p = q;
    return true;
}

bool readValue(const char*& p, double& value) {
    while (isSpace(*p)) ++p;
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    bool mantissa = false;
    for (; isDigit(*q); ++q) mantissa = true;
    if (*q == '.') {
        ++q;
        for (; isDigit(*q); ++q) mantissa = true;
    }
    if (mantissa && (*q == 'e' || *q == 'E')) {
        ++q;
        if (*q == '+' || *q == '-') ++q;
        for (; isDigit(*q); ++q) {
        }
    }
    // What the form took must be a whole number: "1e" or "." is not.
    const std::string text(p, q);
    char* end = nullptr;
    const double v = parseDoubleC(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return false;
    if (std::isinf(v)) return false; // out of range for a double
    value = v;
    p = q;
    return true;
}

} // namespace

std::string Presets::dir() {
    const std::optional<std::string> base = baseFolder();
    if (!base) return {};
    const std::string folder =
        joinPath(joinPath(joinPath(*base, "kelmoray"), "trovane"), "presets");
    makeFolders(folder);
    return folder;
}

bool Presets::isPlainName(const std::string& name) {
    if (name.empty()) return false;
#if defined(_WIN32)
    // A drive letter would make the path leave the folder ("C:x" replaces it when appended).
    if (name.find(':') != std::string::npos) return false;
#endif
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool Presets::isDeviceName(const std::string& name) {
    // Windows reads a device name from the part before the first dot (the extension does not
    // matter) without the blanks at its end, in any case. It keeps leading blanks (" AUX" is a
    // file there); dropping them too is a deliberate margin, so that no preset is a device name
    // once a tool or a user trims its blanks on the way to another machine. The superscript
    // digits count as digits; the console's own names as devices.
    std::string base = name.substr(0, name.find_first_of(".:"));
    const size_t first = base.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    base = base.substr(first, base.find_last_not_of(' ') + 1 - first);
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device) return true;
    if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
    const std::string number = base.substr(std::min<size_t>(3, base.size()));
    return (number.size() == 1 && isDigit(number[0])) || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool Presets::save(const std::string& name, const Params& params) {
    if (!isPlainName(name) || isDeviceName(name)) return false;
    const std::string file = presetFile(name);
    if (file.empty()) return false;

    std::string text = kHeader;
    text += '\n';
    char line[64];
    for (uint32_t id = 0; id < kParamCount; ++id) {
        if (isExcluded(id)) continue;
        // %g is the stream's default form for a double: six significant digits.
        formatC(line, sizeof line, "%u %g\n", id, params.values[id].load());
        text += line;
    }
    return replaceFile(file, text);
}

bool Presets::load(const std::string& name, const EventSink& sink) {
    if (!isPlainName(name) || !sink) return false;
    const std::string file = presetFile(name);
    if (file.empty()) return false;
    const std::optional<std::string> text = readFile(file);
    if (!text) return false;

    const size_t lineEnd = std::min(text->find('\n'), text->size());
    constexpr size_t kTagLength = 14; // "trovane preset"; the version is not examined
    if (lineEnd < kTagLength || text->compare(0, kTagLength, kHeader, kTagLength) != 0)
        return false;

    // A zero byte ends the reading as any other character that is not part of a number.
    const char* p = text->c_str() + std::min(lineEnd + 1, text->size());
    unsigned int id = 0;
    double value = 0.0;
    while (readId(p, id) && readValue(p, value)) {
        if (id >= kParamCount || isExcluded(id)) continue;
        const ParamDesc& desc = kParamDescs[id];
        sendClickEdit(&sink, id, std::clamp(value, desc.min, desc.max));
    }
    return true;
}

std::vector<std::string> Presets::names() {
    std::vector<std::string> result;
    const std::string folder = dir();
    if (folder.empty()) return result;
    const std::string extension = kExtension;
    for (const std::string& entry : folderEntries(folder)) {
        // A name's extension starts at its last dot, unless that is its first character.
        const size_t dot = entry.rfind('.');
        if (dot == std::string::npos || dot == 0 ||
            entry.compare(dot, std::string::npos, extension) != 0)
            continue;
        result.push_back(entry.substr(0, dot));
    }
    // char_traits<char> compares as unsigned char: byte order, "B" before "a".
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace trovane
