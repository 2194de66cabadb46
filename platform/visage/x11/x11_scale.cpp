/*
 * Finds the monitor under the pointer and a UI scale for it. x11MonitorUnderPointer reads the
 * pointer's root position and first tries RandR's connected outputs. Failing that, it falls back
 * to the whole default screen, taking its DPI from the Xft.dpi resource or else from the screen's
 * physical width. Every DPI value passes through x11ScaleFromDpi. The RandR entry points are
 * looked up once through dlopen into a function-local static that all calls share.
 */
#include "visage/x11/x11_scale.h"

#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <string_view>

namespace visage {

namespace {

// RandR is loaded at run time so that the library works on systems without it.
struct RandR {
    decltype(&XRRGetScreenResourcesCurrent) getResources = nullptr;
    decltype(&XRRFreeScreenResources) freeResources = nullptr;
    decltype(&XRRGetOutputInfo) getOutput = nullptr;
    decltype(&XRRFreeOutputInfo) freeOutput = nullptr;
    decltype(&XRRGetCrtcInfo) getCrtc = nullptr;
    decltype(&XRRFreeCrtcInfo) freeCrtc = nullptr;
    bool ok = false;

    // If the library or any one symbol is missing, ok stays false and monitorFromRandR reports
    // failure. The handle is never closed, so the function pointers stay valid for the life of the
    // process.
    RandR() {
        void* lib = dlopen("libXrandr.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return;
        getResources =
            reinterpret_cast<decltype(getResources)>(dlsym(lib, "XRRGetScreenResourcesCurrent"));
        freeResources =
            reinterpret_cast<decltype(freeResources)>(dlsym(lib, "XRRFreeScreenResources"));
        getOutput = reinterpret_cast<decltype(getOutput)>(dlsym(lib, "XRRGetOutputInfo"));
        freeOutput = reinterpret_cast<decltype(freeOutput)>(dlsym(lib, "XRRFreeOutputInfo"));
        getCrtc = reinterpret_cast<decltype(getCrtc)>(dlsym(lib, "XRRGetCrtcInfo"));
        freeCrtc = reinterpret_cast<decltype(freeCrtc)>(dlsym(lib, "XRRFreeCrtcInfo"));
        ok = getResources && freeResources && getOutput && freeOutput && getCrtc && freeCrtc;
    }
};

// The static is built on first use; since C++11 its initialisation is thread-safe.
const RandR& randr() {
    static const RandR instance;
    return instance;
}

// Walks the outputs in order, considering only connected outputs that have a CRTC. It remembers
// the first such one as a fallback and stops at the first whose area contains the pointer. It
// returns false when RandR is absent, when nothing usable is found, or when the chosen monitor has
// zero size.
bool monitorFromRandR(Display* display, int pointer_x, int pointer_y, X11Monitor& result) {
    const RandR& rr = randr();
    if (!rr.ok) return false;
    XRRScreenResources* resources = rr.getResources(display, DefaultRootWindow(display));
    if (!resources) return false;
    bool found = false;
    X11Monitor first;
    bool have_first = false;
    // The !found test runs at the start of the next pass, so the output matched in this pass is
    // still freed below.
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = rr.getOutput(display, resources, resources->outputs[i]);
        if (!output) continue;
        if (output->connection == RR_Connected && output->crtc != 0) {
            XRRCrtcInfo* crtc = rr.getCrtc(display, resources, output->crtc);
            if (crtc) {
                X11Monitor m;
                m.x = crtc->x;
                m.y = crtc->y;
                m.width = static_cast<int>(crtc->width);
                m.height = static_cast<int>(crtc->height);
                // A 90 or 270 degree rotation swaps which physical side lies along the CRTC's
                // pixel width, so mm_height is paired with the width.
                const bool rotated = crtc->rotation & (RR_Rotate_90 | RR_Rotate_270);
                const unsigned long mm = rotated ? output->mm_height : output->mm_width;
                // Here dpi = pixels / (mm / 25.4). For example, 3840 px across 600 mm is about
                // 23.6 in, which gives about 162.6 dpi and a scale of 1.75.
                m.scale = mm > 0 ? x11ScaleFromDpi(m.width / (mm / 25.4)) : 1.0f;
                if (!have_first) {
                    first = m;
                    have_first = true;
                }
                // The ranges are half-open, so a pointer on a shared edge belongs to the
                // right-hand or lower monitor.
                if (pointer_x >= m.x && pointer_x < m.x + m.width && pointer_y >= m.y &&
                    pointer_y < m.y + m.height) {
                    result = m;
                    found = true;
                }
                rr.freeCrtc(crtc);
            }
        }
        rr.freeOutput(output);
    }
    rr.freeResources(resources);
    // A pointer outside every monitor falls back to the first connected one.
    if (!found && have_first) {
        result = first;
        found = true;
    }
    return found && result.width > 0 && result.height > 0;
}

} // namespace

// Rounds to the nearest multiple of 24, then divides by 96. For example, 130 / 24 ≈ 5.42 rounds to
// 5, giving 120 and a scale of 1.25; 144 gives 1.5. NaN, infinity, anything below 24 and anything
// above 1000 give 1.
float x11ScaleFromDpi(double dpi) {
    if (!std::isfinite(dpi) || dpi < 24.0 || dpi > 1000.0) return 1.0f;
    const double stepped = std::round(dpi / 24.0) * 24.0;
    return static_cast<float>(stepped / 96.0);
}

// Accepts the key only at the start of the text or right after a newline, so "Foo.Xft.dpi:" is
// skipped. In "Xcursor.size: 24\nXft.dpi:\t192\n", strtod skips the tab and reads 192. The first
// match at a line start decides the result, and an unparsable value there gives 0.
double xftDpiFromResources(const char* resources) {
    if (resources == nullptr) return 0.0;
    const std::string_view text(resources);
    constexpr std::string_view kKey = "Xft.dpi:";
    for (std::size_t at = text.find(kKey); at != std::string_view::npos;
         at = text.find(kKey, at + 1)) {
        if (at != 0 && text[at - 1] != '\n') continue;
        // Copies at most 32 characters into a NUL-terminated string so strtod cannot run past the
        // value; substr clamps at the end of the text.
        const std::string value(text.substr(at + kKey.size(), 32));
        char* end = nullptr;
        const double dpi = std::strtod(value.c_str(), &end);
        return end != value.c_str() && dpi > 0.0 ? dpi : 0.0;
    }
    return 0.0;
}

// A null display gives a 0x0 monitor at scale 1.
X11Monitor x11MonitorUnderPointer(Display* display) {
    X11Monitor monitor;
    if (!display) return monitor;
    const int screen = DefaultScreen(display);
    ::Window root_return = 0;
    ::Window child_return = 0;
    int px = 0;
    int py = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root_return, &child_return, &px, &py, &wx,
                  &wy, &mask);
    if (monitorFromRandR(display, px, py, monitor)) return monitor;

    // The fallback covers the whole default screen, with x and y left at 0.
    monitor.width = DisplayWidth(display, screen);
    monitor.height = DisplayHeight(display, screen);
    // When Xft.dpi is set, it wins over the physical size.
    const double xft_dpi = xftDpiFromResources(XResourceManagerString(display));
    if (xft_dpi > 0.0) {
        monitor.scale = x11ScaleFromDpi(xft_dpi);
        return monitor;
    }
    // For example, 1920 px over 508 mm is 20 in, which gives 96 dpi and a scale of 1.
    const int mm = DisplayWidthMM(display, screen);
    monitor.scale = mm > 0 ? x11ScaleFromDpi(monitor.width / (mm / 25.4)) : 1.0f;
    return monitor;
}

} // namespace visage
