/*
 * Opens modules with dlopen, resolving every symbol at load (RTLD_NOW) and keeping them out of the
 * global namespace (RTLD_LOCAL); dlerror's text becomes the error.
 */
#include "clap_host/module.h"

#include <dlfcn.h>

namespace trovane::claphost {

void* openModule(const std::string& path, std::string& error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = why ? why : "unknown error";
    }
    return module;
}

void* moduleSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

void closeModule(void* module) {
    dlclose(module);
}

} // namespace trovane::claphost
