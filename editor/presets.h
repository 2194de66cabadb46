#pragma once

#include <string>
#include <vector>

#include "params/params.h"
#include "shared/gui_event.h"

namespace trovane {

// Preset files: one small text file per preset in the user's data folder. Stateless; every
// call looks at the file system again. Main thread only. Every failure is silent (false or an
// empty list).
class Presets {
public:
    // The preset folder, created with its parents if missing (errors ignored):
    // <base>/kelmoray/trovane/presets. The base is APPDATA when that variable is set (even
    // empty); otherwise the user's data folder ($XDG_DATA_HOME, else ~/.local/share); the
    // temporary folder only when neither can be found. Empty (and nothing is read or written)
    // when no base can be found. UTF-8, as every name here.
    static std::string dir();

    // Writes every parameter but Theme, Page and Sync to <dir>/<name>.qzp, replacing the file
    // in one step. False when the name is not a plain file name or names a device, or when
    // the file cannot be written whole; the old preset of that name is then as it was.
    static bool save(const std::string& name, const Params& params);

    // Reads <dir>/<name>.qzp and sends each value it holds through sink as gesture begin,
    // value (clamped to its row), gesture end. False when the file cannot be opened or does not
    // start with "trovane preset"; a value that cannot be read ends the load early.
    static bool load(const std::string& name, const EventSink& sink);

    // Names of the .qzp entries of the folder (exact, case-sensitive extension), sorted by byte.
    static std::vector<std::string> names();

    // A name that stays one file name inside the folder: not empty, no path separator, no
    // zero byte.
    static bool isPlainName(const std::string& name);

    // A name Windows takes for a device in every folder (CON, PRN, AUX, NUL, COM0 to COM9,
    // LPT0 to LPT9, ...): its file would never be listed there. Such names are refused on
    // every system alike, so that presets move between machines.
    static bool isDeviceName(const std::string& name);

    // Theme, Page and Sync: editor and host settings, never part of a preset.
    static bool isExcluded(uint32_t id) { return id == kTheme || id == kPage || id == kSync; }

    static constexpr const char* kExtension = ".qzp";
    static constexpr const char* kHeader = "trovane preset 1";
};

} // namespace trovane
