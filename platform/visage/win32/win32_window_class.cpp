#include "visage/win32/win32_window_class.h"

#include <cstdint>
#include <cwchar>

namespace visage {

namespace {

// Lives as long as the module: its destructor runs when the module is unloaded (or the program
// ends), after the last window of the class should be gone.
struct ClassRegistration {
    std::wstring name;
    HINSTANCE module = nullptr;
    ATOM atom = 0;

    ~ClassRegistration() {
        if (atom) UnregisterClassW(name.c_str(), module);
    }
};

ClassRegistration& registration() {
    static ClassRegistration entry;
    return entry;
}

} // namespace

HINSTANCE currentModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&currentModule), &module);
    return module;
}

std::wstring windowClassName(HINSTANCE module) {
    wchar_t name[64];
    std::swprintf(name, sizeof(name) / sizeof(name[0]), L"visage.window.%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(module)));
    return name;
}

const wchar_t* registeredWindowClass(WNDPROC procedure) {
    ClassRegistration& entry = registration();
    if (entry.atom) return entry.name.c_str();
    entry.module = currentModule();
    entry.name = windowClassName(entry.module);
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    // No CS_DBLCLKS: the kit counts repeated clicks itself, and a second press must arrive as a
    // press. CS_OWNDC: the window paints every frame, and a device context of its own is set up
    // once instead of being taken from the shared cache and reset for each frame.
    description.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    description.lpfnWndProc = procedure;
    description.hInstance = entry.module;
    description.hCursor = nullptr; // set per window on WM_SETCURSOR
    description.lpszClassName = entry.name.c_str();
    entry.atom = RegisterClassExW(&description);
    // A class left behind by an earlier load of this module at the same address is replaced.
    if (!entry.atom && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        UnregisterClassW(entry.name.c_str(), entry.module);
        entry.atom = RegisterClassExW(&description);
    }
    return entry.atom ? entry.name.c_str() : nullptr;
}

} // namespace visage
