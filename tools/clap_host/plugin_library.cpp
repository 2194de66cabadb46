/*
 * Loads a CLAP library and reaches it only through its clap_entry. load checks the export, version
 * compatibility and the three entry functions before calling init, and keeps _entry only on
 * success. unload calls deinit only when _entry is set, then closes the module. create asks the
 * plug-in factory for an instance and hands it to a PluginInstance that owns its destruction.
 */
#include "clap_host/plugin_library.h"

#include <utility>

#include "clap_host/host.h"
#include "clap_host/module.h"

namespace trovane::claphost {

PluginLibrary PluginLibrary::load(const std::string& path) {
    PluginLibrary lib;
    std::string why;
    lib._handle = openModule(path, why);
    if (!lib._handle) {
        lib._error = "cannot open " + path + ": " + why;
        return lib;
    }
    auto* entry = static_cast<const clap_plugin_entry*>(moduleSymbol(lib._handle, "clap_entry"));
    // Each failed check falls through to closing the module, so a failed load holds neither handle
    // nor entry and its destructor does nothing.
    if (!entry) {
        lib._error = path + " exports no clap_entry";
    } else if (!clap_version_is_compatible(entry->clap_version)) {
        lib._error = path + " was built for an incompatible CLAP version";
    } else if (!entry->init || !entry->deinit || !entry->get_factory) {
        lib._error = path + ": clap_entry lacks init, deinit or get_factory";
    } else if (!entry->init(path.c_str())) {
        lib._error = path + ": clap_entry.init answered false";
    } else {
        lib._entry = entry;
        return lib;
    }
    closeModule(lib._handle);
    lib._handle = nullptr;
    return lib;
}

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : _handle(std::exchange(other._handle, nullptr)), _entry(std::exchange(other._entry, nullptr)),
      _error(std::move(other._error)) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
    if (this != &other) {
        // The current library is deinited and closed before taking over the other one.
        unload();
        _handle = std::exchange(other._handle, nullptr);
        _entry = std::exchange(other._entry, nullptr);
        _error = std::move(other._error);
    }
    return *this;
}

PluginLibrary::~PluginLibrary() {
    unload();
}

void PluginLibrary::unload() {
    // deinit runs before closeModule because the entry's code lives in the module.
    if (_entry) _entry->deinit();
    _entry = nullptr;
    if (_handle) closeModule(_handle);
    _handle = nullptr;
}

const void* PluginLibrary::getFactory(const char* id) const {
    return _entry ? _entry->get_factory(id) : nullptr;
}

const clap_plugin_factory* PluginLibrary::pluginFactory() const {
    return static_cast<const clap_plugin_factory*>(getFactory(CLAP_PLUGIN_FACTORY_ID));
}

uint32_t PluginLibrary::pluginCount() const {
    const clap_plugin_factory* f = pluginFactory();
    return f ? f->get_plugin_count(f) : 0;
}

const clap_plugin_descriptor* PluginLibrary::descriptor(uint32_t index) const {
    const clap_plugin_factory* f = pluginFactory();
    return f ? f->get_plugin_descriptor(f, index) : nullptr;
}

std::unique_ptr<PluginInstance> PluginLibrary::create(Host& host, const char* pluginId,
                                                      bool init) const {
    const clap_plugin_factory* f = pluginFactory();
    if (!f) return nullptr;
    const clap_plugin* plugin = f->create_plugin(f, host.clapHost(), pluginId);
    if (!plugin) return nullptr;
    // The instance attaches itself to the host on construction.
    auto instance = std::make_unique<PluginInstance>(plugin, host);
    if (init && !instance->init()) return nullptr; // the destructor destroys it
    return instance;
}

} // namespace trovane::claphost
