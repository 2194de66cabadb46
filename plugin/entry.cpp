// The library's front door: clap_entry, the plug-in factory and the records through which the
// VST3 wrapping layer registers the same plug-in. Everything here is constant and may be read
// from any thread.

#include "plugin/trovane_plugin.h"

#include <clap/clap.h>
#include <clapwrapper/vst3.h>

#include <cstring>
#include <new>

#include "support/version.h"

namespace trovane {
namespace {

constexpr const char* kVendor = "KeLmOrAy DSP";
constexpr const char* kUrl = "https://kelmoray.com/trovane";
constexpr const char* kContact = "support@kelmoray.com";
constexpr const char* kFeatures[] = {"instrument", "audio-effect", nullptr};

uint32_t CLAP_ABI getPluginCount(const clap_plugin_factory*) {
    return 1;
}

const clap_plugin_descriptor* CLAP_ABI getPluginDescriptor(const clap_plugin_factory*,
                                                           uint32_t index) {
    return index == 0 ? &TrovanePlugin::descriptor : nullptr;
}

const clap_plugin* CLAP_ABI createPlugin(const clap_plugin_factory*, const clap_host* host,
                                         const char* pluginId) {
    if (host == nullptr || pluginId == nullptr ||
        std::strcmp(pluginId, TrovanePlugin::descriptor.id) != 0)
        return nullptr;
    // The base's destroy callback deletes the object.
    auto* plugin = new (std::nothrow) TrovanePlugin(host);
    return plugin != nullptr ? plugin->clapPlugin() : nullptr;
}

const clap_plugin_factory* getFactory() noexcept {
    static const clap_plugin_factory factory = {getPluginCount, getPluginDescriptor, createPlugin};
    return &factory;
}

const clap_plugin_info_as_vst3* CLAP_ABI getVst3Info(const clap_plugin_factory_as_vst3*,
                                                     uint32_t index) {
    // Vendor and features null: the wrapping layer takes them from the descriptor.
    static const clap_plugin_info_as_vst3 info = {nullptr, &kComponentId, nullptr};
    return index == 0 ? &info : nullptr;
}

// One record for both revisions of the factory id. No get_vst3_compatibility: no older VST3
// class is replaced.
const clap_plugin_factory_as_vst3* getVst3Factory() noexcept {
    static const clap_plugin_factory_as_vst3 factory = {kVendor, kUrl, kContact, getVst3Info,
                                                        nullptr};
    return &factory;
}

// Nothing to set up or tear down, so repeated init and deinit calls are harmless.
bool CLAP_ABI trovane_entry_init(const char*) {
    return true;
}
void CLAP_ABI trovane_entry_deinit() {}

// Exact comparisons: a get_factory that returned one record for every id would make the
// wrapping layer distrust all its factories.
const void* CLAP_ABI trovane_entry_get_factory(const char* factoryId) {
    if (factoryId == nullptr) return nullptr;
    if (std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) == 0) return getFactory();
    if (std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_INFO_VST3) == 0 ||
        std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_INFO_VST3_V1) == 0)
        return getVst3Factory();
    return nullptr;
}

} // namespace

// uuid5(DNS namespace, "com.kelmoray.trovane") = 85d06936-0424-564c-baa3-82d6418bb5c0,
// with its first three fields little-endian.
const std::uint8_t kComponentId[16] = {0x36, 0x69, 0xD0, 0x85, 0x24, 0x04, 0x4C, 0x56,
                                       0xBA, 0xA3, 0x82, 0xD6, 0x41, 0x8B, 0xB5, 0xC0};

const clap_plugin_descriptor TrovanePlugin::descriptor = {
    CLAP_VERSION_INIT,
    kPluginId,
    "trovane",
    kVendor,
    kUrl,
    "",
    "",
    TROVANE_VERSION,
    "one wheel, one striker, real physics. kick it, brake it, gear it into other wheels.",
    kFeatures,
};

} // namespace trovane

extern "C" {
CLAP_EXPORT extern const clap_plugin_entry clap_entry = {
    CLAP_VERSION_INIT,
    trovane::trovane_entry_init,
    trovane::trovane_entry_deinit,
    trovane::trovane_entry_get_factory,
};
}
