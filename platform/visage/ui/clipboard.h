#pragma once

#include <string>

namespace visage {

// Where copied text goes: a window backend may offer the system's clipboard; without one the
// text stays inside the process. UI thread only.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& utf8) = 0;
};

// The most recently added backend serves; removing it falls back to the one before.
void addClipboardBackend(ClipboardBackend* backend);
void removeClipboardBackend(ClipboardBackend* backend);

std::string readClipboardText();
void writeClipboardText(const std::string& utf8);

} // namespace visage
