// The CLAP GUI extension: creates, places, sizes and destroys the editor window. Main thread.
// A build without the editor offers no GUI extension at all.

#include "plugin/trovane_plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "shared/design_size.h"

#if TROVANE_WITH_EDITOR
#include "editor/editor.h"
#endif

namespace trovane {
namespace {

// The platform's own embedded window system; floating windows are not offered.
#if defined(_WIN32)
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
#else
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
#endif

[[maybe_unused]] constexpr std::uint32_t kFramePeriodMs = 16;

} // namespace

EditorSize conformEditorSize(std::uint32_t width, std::uint32_t height, double scale) noexcept {
    // The design's aspect in lowest terms.
    constexpr std::uint64_t kW = kDesignWidth / std::gcd(kDesignWidth, kDesignHeight);
    constexpr std::uint64_t kH = kDesignHeight / std::gcd(kDesignWidth, kDesignHeight);
    if (!(scale >= 0.25 && scale <= 16)) scale = 1;
    const auto minWidth = static_cast<std::uint64_t>(std::ceil(kMinEditorWidth * scale));
    const auto maxWidth = static_cast<std::uint64_t>(kMaxEditorWidth);
    // The widest width that fits both asked sides; the height rounded up from it never
    // exceeds the asked height, and conforming the result again gives it back unchanged.
    std::uint64_t w = std::min<std::uint64_t>(width, std::uint64_t{height} * kW / kH);
    w = std::clamp(w, minWidth, maxWidth);
    const std::uint64_t h = (w * kH + kW - 1) / kW;
    return {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

#if TROVANE_WITH_EDITOR

void WindowDeleter::operator()(Window* window) const noexcept {
    delete window;
}

bool TrovanePlugin::implementsGui() const noexcept {
    return true;
}

bool TrovanePlugin::guiCreate(const char*, bool isFloating) noexcept {
    if (isFloating) return false;
    if (!editor) {
        editor.reset(createEditor(params, guiState, makeEventSink()).release());
        if (!editor) return false;
        // Only a size the editor chose itself goes to the host. One the host set, or one the
        // editor took from the host's window, never comes back as a request: window events
        // arrive late, and asking for the sizes they carry would bounce stale sizes for ever.
        editor->onContentsResized().set([this] {
            if (!settingHostSize && !editor->isFollowingWindow()) requestEditorResize();
        });
    }
    return true;
}

void TrovanePlugin::requestEditorResize() noexcept {
    const int width = editor ? editor->nativeWidth() : 0;
    const int height = editor ? editor->nativeHeight() : 0;
    // The proxy reports a call off the main thread and skips a host without the GUI extension.
    _host.guiRequestResize(static_cast<std::uint32_t>(width > 0 ? width : 0),
                           static_cast<std::uint32_t>(height > 0 ? height : 0));
}

void TrovanePlugin::guiDestroy() noexcept {
    if (!editor) return;
    stopEditorPump();
    editor->close();
    editor.reset();
}

bool TrovanePlugin::guiGetSize(std::uint32_t* width, std::uint32_t* height) noexcept {
    if (!editor || width == nullptr || height == nullptr) return false;
    *width = static_cast<std::uint32_t>(editor->nativeWidth());
    *height = static_cast<std::uint32_t>(editor->nativeHeight());
    return true;
}

bool TrovanePlugin::guiGetResizeHints(clap_gui_resize_hints* hints) noexcept {
    if (!editor || hints == nullptr) return false;
    hints->can_resize_horizontally = true;
    hints->can_resize_vertically = true;
    hints->preserve_aspect_ratio = true;
    hints->aspect_ratio_width = kDesignWidth;
    hints->aspect_ratio_height = kDesignHeight;
    return true;
}

bool TrovanePlugin::guiAdjustSize(std::uint32_t* width, std::uint32_t* height) noexcept {
    if (!editor || width == nullptr || height == nullptr) return false;
    // The window itself keeps no proportions; the host is given the largest size of ours
    // that fits in what it asked, so that nothing is cut off and no empty band shows.
    const EditorSize size = conformEditorSize(*width, *height, editor->dpiScale());
    *width = size.width;
    *height = size.height;
    return true;
}

bool TrovanePlugin::guiSetSize(std::uint32_t width, std::uint32_t height) noexcept {
    if (!editor) return false;
    // A size that was not adjusted is conformed all the same and reported as not applied; the
    // host reads the size taken with get_size. Nothing is asked of the host from here.
    const EditorSize size = conformEditorSize(width, height, editor->dpiScale());
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    settingHostSize = true;
    editor->setNativeBounds(editor->nativeBounds().x(), editor->nativeBounds().y(), w, h);
    if (editor->window() != nullptr) editor->window()->setNativeWindowSize(w, h);
    settingHostSize = false;
    return size.width == width && size.height == height;
}

bool TrovanePlugin::guiSetParent(const clap_window* window) noexcept {
    if (!editor || window == nullptr) return false;
    // A record of another window system, or no window at all, would hand the native layer a
    // handle it cannot use.
    if (window->api != nullptr && std::strcmp(window->api, kWindowApi) != 0) return false;
#if defined(_WIN32)
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>(window->x11);
#endif
    if (parent == nullptr) return false;
    editor->show(parent);
    startEditorPump();
    return true;
}

bool TrovanePlugin::implementsTimerSupport() const noexcept {
    return true;
}
bool TrovanePlugin::implementsPosixFdSupport() const noexcept {
    return true;
}

void TrovanePlugin::startEditorPump() noexcept {
    stopEditorPump(); // a second set-parent makes a new native window with a new connection
    if (editor == nullptr || editor->window() == nullptr) return;
    const int fd = editor->window()->eventFileDescriptor();
    if (fd >= 0 && _host.posixFdSupportRegister(fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
        editorFd = fd;
    editor->window()->setEventDescriptorWatched(editorFd >= 0);
    // A window with a frame timer of its own needs none from the host.
    if (editor->window()->pacesItself()) return;
    clap_id timer = CLAP_INVALID_ID;
    if (_host.timerSupportRegister(kFramePeriodMs, &timer)) editorTimer = timer;
}

void TrovanePlugin::stopEditorPump() noexcept {
    if (editorFd >= 0) _host.posixFdSupportUnregister(editorFd);
    if (editorTimer != CLAP_INVALID_ID) _host.timerSupportUnregister(editorTimer);
    if (editorFd >= 0 && editor && editor->window() != nullptr)
        editor->window()->setEventDescriptorWatched(false);
    editorFd = -1;
    editorTimer = CLAP_INVALID_ID;
}

void TrovanePlugin::onTimer(clap_id timerId) noexcept {
    if (timerId != editorTimer || !editor || editor->window() == nullptr) return;
    // The window decides how often a tick reads its connection, from what it was told of the
    // descriptor.
    editor->window()->processEventsAtTick();
    if (editor && editor->window() != nullptr) editor->window()->onTimer();
}

void TrovanePlugin::onPosixFd(int fd, clap_posix_fd_flags_t) noexcept {
    if (fd != editorFd || !editor || editor->window() == nullptr) return;
    editor->window()->processEvents();
}

#else

// Without the editor there is never a window to delete.
void WindowDeleter::operator()(Window*) const noexcept {}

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

bool TrovanePlugin::implementsTimerSupport() const noexcept {
    return false;
}
bool TrovanePlugin::implementsPosixFdSupport() const noexcept {
    return false;
}
void TrovanePlugin::startEditorPump() noexcept {}
void TrovanePlugin::stopEditorPump() noexcept {}
void TrovanePlugin::onTimer(clap_id) noexcept {}
void TrovanePlugin::onPosixFd(int, clap_posix_fd_flags_t) noexcept {}

#endif

bool TrovanePlugin::guiIsApiSupported(const char* api, bool isFloating) noexcept {
    return !isFloating && api != nullptr && std::strcmp(api, kWindowApi) == 0;
}

bool TrovanePlugin::guiSetScale(double) noexcept {
    return false;
}

bool TrovanePlugin::guiCanResize() const noexcept {
    return true;
}

} // namespace trovane
