#pragma once

// A VST3 module loaded as a strict host loads it: the bundle's library by the platform's path
// rule, the exported entry points (ModuleEntry/ModuleExit on Linux, InitDll/ExitDll when
// present on Windows, GetPluginFactory), the factory adopted with the reference it comes with,
// and on Linux a host context with a run loop given to IPluginFactory3. Destroying it releases
// the factory, calls the exit function and unloads the library.

#include <memory>
#include <string>

#include <vst3/vst3.h>

#include "vst3_host/host_object.h"

namespace trovane::vst3host {

class Module {
public:
    // Null with *error set when any step fails.
    static std::unique_ptr<Module> load(const std::string& bundle, std::string* error);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The library file inside the bundle.
    static std::string libraryPath(const std::string& bundle);

    IPluginFactory* factory() const { return _factory.get(); }
    Ptr<IPluginFactory2> factory2() const { return query<IPluginFactory2>(_factory.get()); }
    Ptr<IPluginFactory3> factory3() const { return query<IPluginFactory3>(_factory.get()); }
    // An exported symbol of the library, or null.
    void* symbol(const char* name) const;
    // Class info through the richest factory interface, as hosts read it.
    bool classInfo(int32 index, PClassInfoW& info) const;

private:
    Module() = default;

    void* _handle = nullptr;
    bool _entered = false; // ModuleEntry or InitDll succeeded
    Ptr<IPluginFactory> _factory;
    Ptr<FUnknown> _context;
};

} // namespace trovane::vst3host
