/*
 * Loads a VST3 bundle's library, resolves its entry points and factory, and ties all of them to
 * one Module's lifetime. load builds the path with libraryPath and stem, opens the library, runs
 * the platform entry function, and adopts the factory. On Linux, when the factory offers
 * IPluginFactory3, load also hands it a PlugFrame as host context. If any step fails, load returns
 * null, and the destructor tears down whatever was already acquired.
 */
#include "vst3_host/module.h"

#include "vst3_host/plug_frame.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/utsname.h>
#endif

namespace trovane::vst3host {
namespace {

using ModuleEntryFn = bool (*)(void*);
using ModuleExitFn = bool (*)();
using InitDllFn = bool (*)();
using GetFactoryFn = IPluginFactory* (*)();

// Reduces a bundle path to its bare name by stripping trailing separators, then the folder part,
// then the last extension. For example, "/plugins/Foo.vst3/" gives "Foo", and a name with no dot
// is returned whole.
std::string stem(const std::string& bundle) {
    std::string name = bundle;
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// The library sits in the bundle's Contents folder, under a subfolder named for the architecture.
// On Windows, "C:/p/Foo.vst3" becomes "C:\p\Foo.vst3\Contents\x86_64-win\Foo.vst3". On Linux the
// machine name comes from uname, giving for example "/p/Foo.vst3/Contents/x86_64-linux/Foo.so".
std::string Module::libraryPath(const std::string& bundle) {
#if defined(_WIN32)
    // A Windows path names folders with backslashes only.
    std::string path = bundle + "\\Contents\\x86_64-win\\" + stem(bundle) + ".vst3";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
#else
    utsname u{};
    uname(&u);
    return bundle + "/Contents/" + u.machine + "-linux/" + stem(bundle) + ".so";
#endif
}

void* Module::symbol(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(_handle), name));
#else
    return dlsym(_handle, name);
#endif
}

std::unique_ptr<Module> Module::load(const std::string& bundle, std::string* error) {
    // Returning through fail destroys m, so the destructor undoes every step completed so far,
    // including the exit call once _entered is set.
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    std::unique_ptr<Module> m(new Module);
    const std::string path = libraryPath(bundle);
#if defined(_WIN32)
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), wideSize);
    m->_handle = LoadLibraryW(wide.c_str());
    if (m->_handle == nullptr)
        return fail("cannot load " + path + " (error " + std::to_string(GetLastError()) + ")");
    auto getFactory = reinterpret_cast<GetFactoryFn>(m->symbol("GetPluginFactory"));
    if (getFactory == nullptr) return fail("no GetPluginFactory");
    // InitDll is optional on Windows; when exported it runs before anything else.
    if (auto init = reinterpret_cast<InitDllFn>(m->symbol("InitDll")); init != nullptr) {
        if (!init()) return fail("InitDll failed");
        m->_entered = true;
    }
#else
    m->_handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (m->_handle == nullptr) return fail(std::string("cannot load ") + path + ": " + dlerror());
    // All three symbols are resolved before ModuleEntry runs, so a library missing any of them is
    // unloaded without ever being entered.
    auto entry = reinterpret_cast<ModuleEntryFn>(m->symbol("ModuleEntry"));
    auto exit = reinterpret_cast<ModuleExitFn>(m->symbol("ModuleExit"));
    auto getFactory = reinterpret_cast<GetFactoryFn>(m->symbol("GetPluginFactory"));
    if (entry == nullptr) return fail("no ModuleEntry");
    if (exit == nullptr) return fail("no ModuleExit");
    if (getFactory == nullptr) return fail("no GetPluginFactory");
    if (!entry(m->_handle)) return fail("ModuleEntry failed");
    m->_entered = true;
#endif
    m->_factory = Ptr<IPluginFactory>(getFactory()); // adopts the caller's reference
    if (!m->_factory) return fail("GetPluginFactory returned null");
#if !defined(_WIN32)
    // Only IPluginFactory3 accepts a host context. The frame is held in _context, which the
    // destructor releases right after the factory.
    if (auto f3 = m->factory3()) {
        auto* loop = new PlugFrame;
        m->_context = Ptr<FUnknown>(loop->identity());
        f3->setHostContext(m->_context.get());
    }
#endif
    return m;
}

// The factory and context are released while the library's code is still loaded, and the exit
// function runs before the library is unloaded.
Module::~Module() {
    _factory.reset();
    _context.reset();
    if (_handle == nullptr) return;
        // The exit function pairs a successful entry only.
#if defined(_WIN32)
    if (auto exit = reinterpret_cast<InitDllFn>(symbol("ExitDll")); exit != nullptr && _entered)
        exit();
    FreeLibrary(static_cast<HMODULE>(_handle));
#else
    if (auto exit = reinterpret_cast<ModuleExitFn>(symbol("ModuleExit"));
        exit != nullptr && _entered)
        exit();
    dlclose(_handle);
#endif
}

bool Module::classInfo(int32 index, PClassInfoW& info) const {
    std::memset(&info, 0, sizeof info);
    if (auto f3 = factory3()) return f3->getClassInfoUnicode(index, &info) == kResultOk;
    if (auto f2 = factory2()) {
        PClassInfo2 i2{};
        if (f2->getClassInfo2(index, &i2) != kResultOk) return false;
        std::memcpy(info.cid, i2.cid, 16);
        std::memcpy(info.category, i2.category, sizeof info.category);
        // Each byte of the older name is widened to char16, stopping at the first null or after 64
        // characters; the earlier memset leaves the rest zeroed.
        for (int k = 0; k < 64 && i2.name[k] != 0; ++k)
            info.name[k] = static_cast<char16>(i2.name[k]);
        return true;
    }
    PClassInfo i1{};
    if (_factory->getClassInfo(index, &i1) != kResultOk) return false;
    std::memcpy(info.cid, i1.cid, 16);
    std::memcpy(info.category, i1.category, sizeof info.category);
    for (int k = 0; k < 64 && i1.name[k] != 0; ++k) info.name[k] = static_cast<char16>(i1.name[k]);
    return true;
}

} // namespace trovane::vst3host
