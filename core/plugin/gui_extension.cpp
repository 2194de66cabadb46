// The CLAP GUI extension: creates, places, sizes and destroys the editor window. Main thread.
// A build without the editor offers no GUI extension at all.

#include "core/plugin/trovane_plugin.h"

#include <cstring>

#if TROVANE_WITH_EDITOR
#include "editor/editor.h"
#endif

namespace trovane {
namespace {

// The platform's own embedded window system; floating windows are not offered.
#if defined(_WIN32)
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
#else
// Every non-Windows build embeds into an X11 window.
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
#endif

} // namespace

#if TROVANE_WITH_EDITOR

void WindowDeleter::operator()(Window* window) const noexcept {
    delete window;
}

bool TrovanePlugin::implementsGui() const noexcept {
    return true;
}

bool TrovanePlugin::guiCreate(const char*, bool isFloating) noexcept {
    // Floating windows are refused, as guiIsApiSupported also reports.
    if (isFloating) return false;
    // A second create keeps the existing editor and its callback instead of building another.
    if (!editor) {
        // The editor gets the shared parameters, the shared GUI state and an event sink, which is
        // its only way to send edits to the host.
        editor.reset(createEditor(params, guiState, makeEventSink()).release());
        // The callback holds this; guiDestroy resets the editor on which the callback is set.
        editor->onContentsResized().set([this] { requestEditorResize(); });
    }
    return true;
}

void TrovanePlugin::requestEditorResize() noexcept {
    // Without an editor the request is 0 x 0.
    const std::uint32_t width = editor ? editor->nativeWidth() : 0;
    const std::uint32_t height = editor ? editor->nativeHeight() : 0;
    // The request goes out only when the host offered the GUI support that canUseGui checks.
    if (_host.canUseGui()) _host.guiRequestResize(width, height);
}

void TrovanePlugin::guiDestroy() noexcept {
    if (!editor) return;
    // Closed first, then destroyed; a second call finds no editor and returns.
    editor->close();
    editor.reset();
}

bool TrovanePlugin::guiGetSize(std::uint32_t* width, std::uint32_t* height) noexcept {
    if (!editor || width == nullptr || height == nullptr) return false;
    *width = editor->nativeWidth();
    *height = editor->nativeHeight();
    return true;
}

bool TrovanePlugin::guiGetResizeHints(clap_gui_resize_hints* hints) noexcept {
    if (!editor || hints == nullptr) return false;
    hints->can_resize_horizontally = true;
    hints->can_resize_vertically = true;
    // While resizing in either direction, the host keeps the 980 x 714 ratio of the editor's
    // design size.
    hints->preserve_aspect_ratio = true;
    hints->aspect_ratio_width = 980;
    hints->aspect_ratio_height = 714;
    return true;
}

bool TrovanePlugin::guiAdjustSize(std::uint32_t* width, std::uint32_t* height) noexcept {
    if (!editor || width == nullptr || height == nullptr) return false;
    // The editor adjusts the host's proposed size in place through the two pointers.
    editor->adjustWindowDimensions(width, height, true, true);
    return true;
}

bool TrovanePlugin::guiSetSize(std::uint32_t width, std::uint32_t height) noexcept {
    if (!editor) return false;
    // Only the size changes: the editor keeps its current position, and the native window follows
    // when one exists.
    editor->setNativeBounds(editor->nativeX(), editor->nativeY(), width, height);
    if (editor->window() != nullptr) editor->window()->setNativeWindowSize(width, height);
    return true;
}

bool TrovanePlugin::guiSetParent(const clap_window* window) noexcept {
    if (!editor || window == nullptr) return false;
    editor->show(reinterpret_cast<void*>(window->x11));
    return true;
}

#else

// Without the editor there is never a window to delete.
void WindowDeleter::operator()(Window*) const noexcept {}

// Without the editor, every GUI call declines or does nothing, so the host never opens a window.
bool TrovanePlugin::implementsGui() const noexcept {
    return false;
}

bool TrovanePlugin::guiCreate(const char*, bool) noexcept {
    return false;
}
void TrovanePlugin::requestEditorResize() noexcept {}
void TrovanePlugin::guiDestroy() noexcept {}
bool TrovanePlugin::guiGetSize(std::uint32_t*, std::uint32_t*) noexcept {
    return false;
}
bool TrovanePlugin::guiGetResizeHints(clap_gui_resize_hints*) noexcept {
    return false;
}
bool TrovanePlugin::guiAdjustSize(std::uint32_t*, std::uint32_t*) noexcept {
    return false;
}
bool TrovanePlugin::guiSetSize(std::uint32_t, std::uint32_t) noexcept {
    return false;
}
bool TrovanePlugin::guiSetParent(const clap_window*) noexcept {
    return false;
}

#endif

// Shared by both builds: only an embedded window of this platform's API passes, for example "x11"
// on Linux, and never a floating one.
bool TrovanePlugin::guiIsApiSupported(const char* api, bool isFloating) noexcept {
    return !isFloating && api != nullptr && std::strcmp(api, kWindowApi) == 0;
}

// Every scale factor is declined.
bool TrovanePlugin::guiSetScale(double) noexcept {
    return false;
}

// Reports resizable in both builds, although without the editor no size call succeeds.
bool TrovanePlugin::guiCanResize() const noexcept {
    return true;
}

} // namespace trovane
