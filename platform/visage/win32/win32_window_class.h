#pragma once

#include <string>
#include <windows.h>

namespace visage {

// The module (DLL or program) this code lives in.
HINSTANCE currentModule();

// The class name of a module's windows. It holds the module's address, so two copies of a
// plug-in loaded into one host never share, replace or unregister each other's class.
std::wstring windowClassName(HINSTANCE module);

// This module's window class with the given procedure, registered on first use and
// unregistered when the module unloads. Null when it cannot be registered.
const wchar_t* registeredWindowClass(WNDPROC procedure);

} // namespace visage
