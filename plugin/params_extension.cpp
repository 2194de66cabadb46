// The host's view of the parameters: their table, values and texts. Main thread.

#include "plugin/trovane_plugin.h"

#include <cstdio>

namespace trovane {

std::uint32_t TrovanePlugin::paramsCount() const noexcept {
    return kParamCount;
}

bool TrovanePlugin::paramsInfo(std::uint32_t paramIndex, clap_param_info* info) const noexcept {
    // The row at this index reports its own id field, which the other calls then use as an index.
    if (info == nullptr || paramIndex >= kParamCount) return false;
    const ParamDesc& row = kParamDescs[paramIndex];
    info->id = row.id;
    // Every parameter is automatable; stepped rows also carry the stepped flag.
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    if (row.stepped) info->flags |= CLAP_PARAM_IS_STEPPED;
    info->cookie = nullptr;
    // With %s, snprintf cuts a long name to the host's buffer and always ends it with a
    // terminator.
    std::snprintf(info->name, sizeof info->name, "%s", row.name);
    info->module[0] = '\0';
    info->min_value = row.min;
    info->max_value = row.max;
    info->default_value = row.defaultValue;
    return true;
}

bool TrovanePlugin::paramsValue(clap_id paramId, double* value) noexcept {
    // The id indexes the values array directly, so ids must run from 0 to kParamCount minus 1.
    if (value == nullptr || paramId >= kParamCount) return false;
    *value = params.values[paramId];
    return true;
}

bool TrovanePlugin::paramsValueToText(clap_id paramId, double value, char* display,
                                      std::uint32_t size) noexcept {
    if (display == nullptr || paramId >= kParamCount) return false;
    return Params::valueToText(paramId, value, display, size);
}

bool TrovanePlugin::paramsTextToValue(clap_id paramId, const char* display,
                                      double* value) noexcept {
    // Only the pointers are checked here; the id goes on to Params::textToValue as given.
    if (display == nullptr || value == nullptr) return false;
    return Params::textToValue(paramId, display, value);
}

} // namespace trovane
