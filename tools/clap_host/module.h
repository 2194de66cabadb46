#pragma once

#include <string>

namespace trovane::claphost {

// The platform's dynamic loader, as hosts use it: dlopen and dlsym on Linux, LoadLibraryW and
// GetProcAddress on Windows (the path given as UTF-8).

// The opened module, or null with a message in error.
void* openModule(const std::string& path, std::string& error);
// The address of an exported symbol, or null.
void* moduleSymbol(void* module, const char* name);
void closeModule(void* module);

} // namespace trovane::claphost
