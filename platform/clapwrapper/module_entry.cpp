// The module's exported entry points. The CLAP plug-in is found through the "clap_entry"
// symbol of this very module, so the VST3 library needs nothing beside itself; the limits its
// plug-in sets are the module's kModulePluginLimits.

#include "clapwrapper/factory.h"

#include <mutex>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#define CLAPWRAPPER_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define CLAPWRAPPER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

std::mutex gMutex;
clapwrapper::Factory* gFactory = nullptr; // not a reference: cleared when the factory goes
int gModuleEntries = 0;

void forgetFactory(clapwrapper::Factory* factory) {
    // Runs inside the last release, with or without the lock held by GetPluginFactory.
    if (gFactory == factory) gFactory = nullptr;
}

// This module's clap_entry and file path, looked up by name as any host would.
const clap_plugin_entry* ownClapEntry(std::string& path) {
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownClapEntry), &module))
        return nullptr;
    wchar_t wide[32768];
    const DWORD n = GetModuleFileNameW(module, wide, 32768);
    if (n > 0 && n < 32768) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0,
                                              nullptr, nullptr);
        path.assign(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), path.data(), bytes, nullptr,
                            nullptr);
    }
    return reinterpret_cast<const clap_plugin_entry*>(
        reinterpret_cast<void*>(GetProcAddress(module, "clap_entry")));
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownClapEntry), &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    path = info.dli_fname;
    void* self = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (self == nullptr) return nullptr;
    const auto* entry = static_cast<const clap_plugin_entry*>(dlsym(self, "clap_entry"));
    dlclose(self); // only drops the count dlopen added
    return entry;
#endif
}

} // namespace

CLAPWRAPPER_EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gFactory != nullptr) {
        gFactory->addRef();
        return gFactory;
    }
    std::string path;
    const clap_plugin_entry* entry = ownClapEntry(path);
    gFactory = clapwrapper::Factory::create(entry, path.c_str(), clapwrapper::kModulePluginLimits);
    if (gFactory != nullptr) gFactory->setOnDestroyed(forgetFactory);
    return gFactory; // the caller owns the first reference
}

#if defined(_WIN32)
CLAPWRAPPER_EXPORT bool InitDll() {
    std::lock_guard<std::mutex> lock(gMutex);
    ++gModuleEntries;
    return true;
}

CLAPWRAPPER_EXPORT bool ExitDll() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gModuleEntries > 0) --gModuleEntries;
    return true;
}
#else
CLAPWRAPPER_EXPORT bool ModuleEntry(void*) {
    std::lock_guard<std::mutex> lock(gMutex);
    ++gModuleEntries;
    return true;
}

CLAPWRAPPER_EXPORT bool ModuleExit() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gModuleEntries > 0) --gModuleEntries;
    return true;
}
#endif
