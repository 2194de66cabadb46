#pragma once

// What the factory tells a host about each plug-in of the CLAP library: one VST3 class per
// CLAP descriptor, built from the descriptor and the library's as-VST3 records.

#include <string>
#include <vector>

#include <clap/clap.h>
#include <clapwrapper/vst3.h>
#include <vst3/base.h>

namespace clapwrapper {

struct ClassRecord {
    std::string pluginId;
    std::string name;
    std::string vendor;
    std::string version;
    std::string subCategories;
    Steinberg::Uid cid{};
};

struct FactoryRecord {
    std::string vendor;
    std::string url;
    std::string email;
    std::vector<ClassRecord> classes;
};

// The "|"-separated VST3 subcategories for a null-terminated list of CLAP features, in the
// order the features come, each once; "Fx" when none is known.
std::string subCategoriesFor(const char* const* features);

// A class id from 16 bytes in Windows GUID order, as this platform stores it.
Steinberg::Uid cidFromGuidBytes(const uint8_t bytes[16]) noexcept;
// The name-based (SHA-1, DNS namespace) UUID of a plug-in id, as this platform stores it.
Steinberg::Uid cidFromPluginId(const char* pluginId);
// The 32 upper-case hex digits hosts print for a class id on every platform.
std::string cidText(const Steinberg::Uid& cid);

// Null when the library offers no usable plug-in. asVst3 may be null.
bool buildFactoryRecord(const clap_plugin_factory* factory,
                        const clap_plugin_factory_as_vst3* asVst3, FactoryRecord& out);

} // namespace clapwrapper
