#include "editor/presets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <optional>
#include <system_error>

#include "editor/param_view.h"
#include "support/c_locale.h"
#include "support/native_path.h"

namespace trovane {
namespace {

namespace fs = std::filesystem;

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
std::optional<fs::path> baseFolder() {
    if (std::optional<fs::path> appData = environmentPath("APPDATA")) return *appData;
#if !defined(_WIN32)
    if (const char* xdg = nonEmptyVariable("XDG_DATA_HOME")) {
        fs::path p(xdg);
        if (p.is_absolute()) return p; // relative values are invalid for this variable
    }
    if (const char* home = nonEmptyVariable("HOME")) return fs::path(home) / ".local" / "share";
#endif
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return std::nullopt;
    return temp;
}

// <dir>/<name>.qzp, the name taken as UTF-8; empty when there is no folder or the name cannot
// be a file name on this system.
fs::path presetFile(const std::string& name) {
    const fs::path file = pathFromUtf8(name + Presets::kExtension);
    if (file.empty()) return {};
    const fs::path folder = Presets::dir();
    if (folder.empty()) return {};
    return folder / file;
}

} // namespace

fs::path Presets::dir() {
    const std::optional<fs::path> base = baseFolder();
    if (!base) return {};
    fs::path folder = *base / "kelmoray" / "trovane" / "presets";
    std::error_code ec;
    fs::create_directories(folder, ec);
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

bool Presets::save(const std::string& name, const Params& params) {
    if (!isPlainName(name)) return false;
    const fs::path file = presetFile(name);
    if (file.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.good()) return false;

    std::string text = kHeader;
    text += '\n';
    char line[64];
    for (uint32_t id = 0; id < kParamCount; ++id) {
        if (isExcluded(id)) continue;
        // %g is the stream's default form for a double: six significant digits.
        formatC(line, sizeof line, "%u %g\n", id, params.values[id].load());
        text += line;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return true;
}

bool Presets::load(const std::string& name, const EventSink& sink) {
    if (!isPlainName(name) || !sink) return false;
    const fs::path file = presetFile(name);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in.good()) return false;
    in.imbue(std::locale::classic()); // numbers read as the C locale writes them

    std::string header;
    std::getline(in, header);
    constexpr size_t kTagLength = 14; // "trovane preset"; the version is not examined
    if (header.size() < kTagLength || header.compare(0, kTagLength, kHeader, kTagLength) != 0)
        return false;

    unsigned int id = 0;
    double value = 0.0;
    while (in >> id >> value) {
        if (id >= kParamCount || isExcluded(id)) continue;
        const ParamDesc& desc = kParamDescs[id];
        sendClickEdit(&sink, id, std::clamp(value, desc.min, desc.max));
    }
    return true;
}

std::vector<std::string> Presets::names() {
    std::vector<std::string> result;
    const fs::path folder = dir();
    if (folder.empty()) return result;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return result;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == kExtension) result.push_back(utf8FromPath(p.stem()));
    }
    // char_traits<char> compares as unsigned char: byte order, "B" before "a".
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace trovane
