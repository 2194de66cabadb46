/*
 * Turns DPI into a scale relative to 96, using GetDpiForWindow and GetDpiForSystem where user32
 * has them and otherwise the screen device context's horizontal DPI.
 */
#include "visage/win32/win32_dpi.h"

namespace visage {

namespace {

constexpr unsigned kBaseDpi = 96;

// Looked up at run time: a direct import would keep the library from loading on systems older
// than the calls.
template <typename Function> Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

unsigned screenDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return kBaseDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // A failed query gives 0 or less, which is taken as 96.
    return dpi > 0 ? static_cast<unsigned>(dpi) : kBaseDpi;
}

} // namespace

// Example: 144 DPI gives 1.5; a DPI of 0 gives 1.
float dpiScaleFromDpi(unsigned dpi) {
    return dpi > 0 ? static_cast<float>(dpi) / static_cast<float>(kBaseDpi) : 1.0f;
}

float windowDpiScale(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto get_dpi = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (window && get_dpi) {
        // A zero answer, as for an invalid window, falls through to the system scale.
        if (const UINT dpi = get_dpi(window)) return dpiScaleFromDpi(dpi);
    }
    return systemDpiScale();
}

float systemDpiScale() {
    using GetDpiForSystemFunction = UINT(WINAPI*)();
    // Looked up once per process; where it is absent, screenDpi answers instead.
    static const auto get_dpi = user32Function<GetDpiForSystemFunction>("GetDpiForSystem");
    return dpiScaleFromDpi(get_dpi ? get_dpi() : screenDpi());
}

} // namespace visage
