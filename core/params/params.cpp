/*
 * Sets every entry to its row's default and writes only through the store rule, which keeps
 * entries in range.
 */
#include "params/params.h"

#include <cmath>

namespace trovane {

Params::Params() noexcept {
    for (uint32_t id = 0; id < kParamCount; ++id) values[id] = kParamDescs[id].defaultValue;
}

bool Params::store(uint32_t id, double value) noexcept {
    if (id >= kParamCount || std::isnan(value)) return false;
    values[id] = conformValue(id, value);
    return true;
}

} // namespace trovane
