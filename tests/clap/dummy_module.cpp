// A plug-in library with one dummy plug-in, for the loader tests. Besides the plug-in factory
// it answers "org.trovane.test.counters" with its entry call counters.
#include <cstring>

#include <clap/clap.h>

#include "dummy_plugin.h"

namespace {

// Entry-call counts and the path from the last init, handed to loader tests as-is under the custom
// factory id so they can read state from inside the loaded library.
struct Counters {
    int init = 0;
    int deinit = 0;
    char path[1024] = {};
};
Counters counters;

const clap_plugin_factory factory = {
    [](const clap_plugin_factory*) -> uint32_t { return 1; },
    [](const clap_plugin_factory*, uint32_t index) -> const clap_plugin_descriptor* {
        return index == 0 ? &trovane::test::kDummyDescriptor : nullptr;
    },
    [](const clap_plugin_factory*, const clap_host* host, const char* id) -> const clap_plugin* {
        if (!id || std::strcmp(id, trovane::test::kDummyId) != 0) return nullptr;
        // The plug-in is created on the heap and returned as the CLAP record embedded in its
        // helper base, whose destroy call deletes it.
        return (new trovane::test::DummyPlugin(host))->clapPlugin();
    }};

bool entryInit(const char* path) {
    ++counters.init;
    // Copying one byte less than the buffer leaves the final byte as its zero from initialization,
    // so a long path is cut but stays terminated; a null path is stored as an empty one.
    std::strncpy(counters.path, path ? path : "", sizeof counters.path - 1);
    return true;
}

void entryDeinit() {
    ++counters.deinit;
}

const void* entryGetFactory(const char* id) {
    if (!id) return nullptr;
    if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &factory;
    // The raw address of the counters record is returned; only a caller that knows this id knows
    // how to read it.
    if (std::strcmp(id, "org.trovane.test.counters") == 0) return &counters;
    return nullptr;
}

} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry clap_entry = {CLAP_VERSION_INIT, entryInit,
                                                             entryDeinit, entryGetFactory};
