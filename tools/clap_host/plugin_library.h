#pragma once

#include <memory>
#include <string>

#include <clap/clap.h>

#include "clap_host/plugin_instance.h"

namespace trovane::claphost {

class Host;

// A plug-in library opened by path and reached only through its exported clap_entry: init on
// load, deinit and close on destruction. Instances must be destroyed before their library.
class PluginLibrary {
public:
    // Never throws: check the result with operator bool and error().
    static PluginLibrary load(const std::string& path);

    PluginLibrary() = default;
    PluginLibrary(PluginLibrary&& other) noexcept;
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;
    ~PluginLibrary();

    explicit operator bool() const { return _entry != nullptr; }
    const std::string& error() const { return _error; }
    void unload(); // deinit and close now

    const clap_plugin_entry* entry() const { return _entry; }
    const void* getFactory(const char* id) const;
    const clap_plugin_factory* pluginFactory() const;
    uint32_t pluginCount() const;
    const clap_plugin_descriptor* descriptor(uint32_t index) const;

    // create_plugin with the host's record, then (when init is true) clap_plugin.init. Null when
    // the factory refuses; an instance whose init fails is destroyed and null is returned.
    std::unique_ptr<PluginInstance> create(Host& host, const char* pluginId,
                                           bool init = true) const;

private:
    void* _handle = nullptr;
    const clap_plugin_entry* _entry = nullptr;
    std::string _error;
};

} // namespace trovane::claphost
