/*
 * Keeps a stack of clipboard backends and a process-local copy of the last written text; reads use
 * the top backend, or the local copy when none is registered.
 */
#include "visage/ui/clipboard.h"

#include <algorithm>
#include <vector>

namespace visage {

namespace {

std::vector<ClipboardBackend*>& backends() {
    static std::vector<ClipboardBackend*> list;
    return list;
}

std::string& localText() {
    static std::string text;
    return text;
}

} // namespace

void addClipboardBackend(ClipboardBackend* backend) {
    if (backend) backends().push_back(backend);
}

void removeClipboardBackend(ClipboardBackend* backend) {
    std::erase(backends(), backend);
}

std::string readClipboardText() {
    return backends().empty() ? localText() : backends().back()->clipboardText();
}

void writeClipboardText(const std::string& utf8) {
    // Always updated, so the last written text stays readable after every backend is removed.
    localText() = utf8;
    if (!backends().empty()) backends().back()->setClipboardText(utf8);
}

} // namespace visage
