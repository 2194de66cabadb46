/*
 * Loads modules on Windows: the UTF-8 path is widened for LoadLibraryW, and a failure reports
 * GetLastError's code as text.
 */
#include "clap_host/module.h"

#include <windows.h>

namespace trovane::claphost {

namespace {

// Uses two passes of MultiByteToWideChar: the first, with no output buffer, measures the wide
// length; the second fills a string of that size. A failed conversion or empty input gives an
// empty string.
std::wstring wideFromUtf8(const std::string& text) {
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

} // namespace

void* openModule(const std::string& path, std::string& error) {
    const std::wstring widePath = wideFromUtf8(path);
    HMODULE module = widePath.empty() ? nullptr : LoadLibraryW(widePath.c_str());
    if (!module) error = "LoadLibraryW failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}

void* moduleSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void closeModule(void* module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

} // namespace trovane::claphost
