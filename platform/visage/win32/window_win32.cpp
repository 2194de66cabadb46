#include "visage/win32/window_win32.h"

#include "visage/win32/win32_dpi.h"
#include "visage/win32/win32_input.h"
#include "visage/win32/win32_window_class.h"

#include <algorithm>
#include <chrono>

namespace visage {

namespace {

constexpr float kWheelNotch = WHEEL_DELTA;

// When a press is handled. The message's own time is not used: it is stale for a message sent
// straight to the window, and two presses would look simultaneous.
double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

WindowWin32* windowOf(HWND hwnd) {
    return reinterpret_cast<WindowWin32*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Input and changes of size or scale: the picture is about to change, so frames come at the
// full rate again.
bool bringsActivity(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSEHWHEEL ||
           (message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_MOUSELEAVE ||
           message == WM_SIZE || message == WM_DPICHANGED || message == WM_DPICHANGED_AFTERPARENT ||
           message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_CAPTURECHANGED;
}

HCURSOR systemCursor(MouseCursor cursor) {
    LPCSTR id = IDC_ARROW;
    switch (cursor) {
    case MouseCursor::Arrow:
        id = IDC_ARROW;
        break;
    case MouseCursor::IBeam:
        id = IDC_IBEAM;
        break;
    case MouseCursor::Crosshair:
        id = IDC_CROSS;
        break;
    case MouseCursor::Pointing:
        id = IDC_HAND;
        break;
    case MouseCursor::Dragging:
        id = IDC_SIZEALL;
        break;
    case MouseCursor::HorizontalResize:
        id = IDC_SIZEWE;
        break;
    case MouseCursor::VerticalResize:
        id = IDC_SIZENS;
        break;
    }
    // The ids are numbers in pointer form, the same for the narrow and the wide call.
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(id));
}

} // namespace

std::unique_ptr<WindowWin32> WindowWin32::create(HWND parent, int native_width, int native_height) {
    if (!parent || !IsWindow(parent) || native_width <= 0 || native_height <= 0) return nullptr;
    const wchar_t* window_class = registeredWindowClass(&WindowWin32::windowProcedure);
    if (!window_class) return nullptr;
    std::unique_ptr<WindowWin32> window(
        new WindowWin32(parent, native_width, native_height, windowDpiScale(parent)));
    // WM_NCCREATE stores the window in its user data and sets hwnd_.
    const HWND made = CreateWindowExW(
        0, window_class, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
        native_width, native_height, parent, nullptr, currentModule(), window.get());
    if (!made || !window->hwnd_) return nullptr;
    window->updateDpiScale();
    window->clipboard_ = std::make_unique<Win32Clipboard>(made);
    window->restartFrameTimer();
    return window;
}

WindowWin32::WindowWin32(HWND parent, int width, int height, float dpi_scale)
    : Window(width, height, dpi_scale), parent_(parent), cursor_(systemCursor(MouseCursor::Arrow)) {
    pixels_.resize(width, height);
}

WindowWin32::~WindowWin32() {
    detachContents();
    removeKeyHookTarget(this);
    clipboard_.reset();
    if (hwnd_) {
        const HWND hwnd = hwnd_;
        // From here on the procedure no longer reaches this object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        KillTimer(hwnd, kFrameTimerId);
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
}

LRESULT CALLBACK WindowWin32::windowProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* window =
            static_cast<WindowWin32*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
        if (window) window->hwnd_ = hwnd;
        return DefWindowProcW(hwnd, message, w, l);
    }
    WindowWin32* window = windowOf(hwnd);
    if (!window || window->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, w, l);
    return window->handleMessage(message, w, l);
}

// The host destroyed the window (usually with its own): keep the object, drop the handle.
void WindowWin32::windowDestroyed() {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    tracking_leave_ = false;
    removeKeyHookTarget(this);
}

LRESULT WindowWin32::handleMessage(UINT message, WPARAM w, LPARAM l) {
    const HWND hwnd = hwnd_;
    if (bringsActivity(message) && pacer_.activity()) restartFrameTimer();
    switch (message) {
    case WM_NCDESTROY:
        windowDestroyed();
        return DefWindowProcW(hwnd, message, w, l);
    case WM_TIMER: {
        if (w != kFrameTimerId) break;
        const std::weak_ptr<int> alive = alive_;
        const bool drew = drawFrame();
        if (!alive.expired() && pacer_.frameDone(drew)) restartFrameTimer();
        return 0;
    }
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the image covers everything
    case WM_SIZE:
        if (w == SIZE_MINIMIZED) break;
        updateDpiScale();
        if (hwnd_) handleResized(LOWORD(l), HIWORD(l));
        return 0;
    case WM_DPICHANGED:
    case WM_DPICHANGED_AFTERPARENT:
        updateDpiScale();
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(w) == hwnd && LOWORD(l) == HTCLIENT && setCursorShape())
            return TRUE;
        break;
    case WM_MOUSEMOVE:
        mouseMove(l, w);
        return 0;
    case WM_MOUSELEAVE:
        tracking_leave_ = false;
        // A drag keeps going outside the window; the release settles hover.
        if (GetCapture() != hwnd) handleMouseExitWindow();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        mouseButton(message, w, l);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (mouseWheel(message, w, l)) return 0;
        break; // unused: the default procedure hands it to the parent
    case WM_CAPTURECHANGED:
        // Another window took the pointer in the middle of a drag: end it as a focus loss does.
        if (!releasing_capture_ && reinterpret_cast<HWND>(l) != hwnd) handleFocusLost();
        return 0;
    case WM_SETFOCUS:
        // Keys come to the window only while it has the focus, so only then does it need first
        // look at them: a hook runs on every message the thread takes from its queue.
        addKeyHookTarget(this);
        return 0;
    case WM_KILLFOCUS:
        removeKeyHookTarget(this);
        handleFocusLost();
        return 0;
    case WM_GETDLGCODE:
        // A host that runs dialog navigation leaves the keys to a focused text field.
        if (wantsTextInput()) return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Keys nobody used go back to the host, as if its own window had them.
        if (!key(message, w, l) && IsWindow(parent_)) PostMessageW(parent_, message, w, l);
        return 0;
    case WM_CHAR:
        character(w);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, w, l);
}

void WindowWin32::restartFrameTimer() {
    // The same id replaces the running timer.
    if (hwnd_) SetTimer(hwnd_, kFrameTimerId, pacer_.periodMs(), nullptr);
}

void WindowWin32::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!dc) return;
    const IRect area = IRect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                             ps.rcPaint.bottom - ps.rcPaint.top}
                           .intersection(pixels_.bounds());
    if (!area.isEmpty()) blit(dc, area);
    EndPaint(hwnd_, &ps);
}

void WindowWin32::blit(HDC dc, const IRect& area) {
    // The rows of the area as a top-down image of their own: its origin is unambiguous.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pixels_.width;
    info.bmiHeader.biHeight = -area.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, area.x, area.y, static_cast<DWORD>(area.width),
                      static_cast<DWORD>(area.height), area.x, 0, 0, static_cast<UINT>(area.height),
                      pixels_.row(area.y), &info, DIB_RGB_COLORS);
}

void WindowWin32::present(const std::vector<IRect>& areas) {
    if (!hwnd_) return;
    HDC dc = GetDC(hwnd_);
    if (!dc) return;
    for (const IRect& r : areas) {
        const IRect area = r.intersection(pixels_.bounds());
        if (!area.isEmpty()) blit(dc, area);
    }
    ReleaseDC(hwnd_, dc);
}

void WindowWin32::resizeNativeWindow(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // WM_SIZE comes back from inside this call; the base ignores it while it resizes.
    if (hwnd_ && width > 0 && height > 0)
        SetWindowPos(hwnd_, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    setClientSize(width, height);
}

void WindowWin32::setMouseCursor(MouseCursor cursor) {
    cursor_ = systemCursor(cursor);
    if (!hwnd_) return;
    // Shown at once when the pointer is over the window; otherwise on its next WM_SETCURSOR.
    POINT pointer;
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == hwnd_) SetCursor(cursor_);
}

bool WindowWin32::setCursorShape() {
    if (!cursor_) return false;
    SetCursor(cursor_);
    return true;
}

void WindowWin32::mouseMove(LPARAM l, WPARAM w) {
    if (!tracking_leave_) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = hwnd_;
        tracking_leave_ = TrackMouseEvent(&track) != FALSE;
    }
    const POINT p = clientPointFromLParam(l);
    handleMouseMove(static_cast<float>(p.x), static_cast<float>(p.y), buttonsFromMouseWParam(w),
                    modifiersFromMouseWParam(w));
}

void WindowWin32::mouseButton(UINT message, WPARAM w, LPARAM l) {
    const POINT p = clientPointFromLParam(l);
    const int button = buttonFromMessage(message);
    const int buttons = buttonsFromMouseWParam(w);
    const int modifiers = modifiersFromMouseWParam(w);
    const std::weak_ptr<int> alive = alive_;
    if (isButtonDown(message)) {
        // Drags go on outside the window until the last button is up.
        if (GetCapture() != hwnd_) SetCapture(hwnd_);
        handleMouseDown(static_cast<float>(p.x), static_cast<float>(p.y), button, buttons | button,
                        modifiers, nowMs());
    } else {
        const int remaining = buttons & ~button;
        handleMouseUp(static_cast<float>(p.x), static_cast<float>(p.y), button, remaining,
                      modifiers);
        if (alive.expired() || !hwnd_) return;
        if (remaining == 0 && GetCapture() == hwnd_) {
            releasing_capture_ = true;
            ReleaseCapture();
            releasing_capture_ = false;
        }
    }
    if (alive.expired() || !hwnd_) return;
    // Keys come to the editor only once a click has put a text field in charge (clicked, or
    // opened by the click); otherwise they stay with the host.
    if (wantsTextInput() && GetFocus() != hwnd_) SetFocus(hwnd_);
}

bool WindowWin32::mouseWheel(UINT message, WPARAM w, LPARAM l) {
    // Wheel messages carry screen coordinates.
    POINT p = clientPointFromLParam(l);
    ScreenToClient(hwnd_, &p);
    if (p.x < 0 || p.y < 0 || p.x >= clientWidth() || p.y >= clientHeight()) return false;
    const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(w)) / kWheelNotch;
    const float dx = message == WM_MOUSEHWHEEL ? notches : 0.0f;
    const float dy = message == WM_MOUSEWHEEL ? notches : 0.0f;
    return handleMouseWheel(static_cast<float>(p.x), static_cast<float>(p.y), dx, dy,
                            modifiersFromMouseWParam(GET_KEYSTATE_WPARAM(w)));
}

bool WindowWin32::key(UINT message, WPARAM w, LPARAM l) {
    const bool down = message == WM_KEYDOWN;
    const bool repeat = down && (l & (1 << 30)) != 0;
    const KeyEvent event(keyCodeFromVirtualKey(w, l), currentModifiers(), down, repeat);
    const std::weak_ptr<int> alive = alive_;
    const bool used = down ? handleKeyDown(event) : handleKeyUp(event);
    return used || alive.expired();
}

void WindowWin32::character(WPARAM w) {
    const std::string text = characters_.add(static_cast<char16_t>(w));
    // Control characters (Enter, Escape, Backspace, Ctrl+letters) already came as keys.
    if (text.empty() || static_cast<unsigned char>(text[0]) < 32 || text[0] == 127) return;
    if (wantsTextInput()) handleTextInput(text);
}

bool WindowWin32::takeKeyMessage(const MSG& message) {
    if (!wantsTextInput()) return false;
    if (message.message == WM_KEYDOWN) {
        // The characters this key makes are queued now and come through the hook as well.
        TranslateMessage(&message);
    }
    handleMessage(message.message, message.wParam, message.lParam);
    return true;
}

void WindowWin32::updateDpiScale() {
    if (!hwnd_) return;
    const float scale = windowDpiScale(hwnd_);
    if (scale != dpiScale()) handleScaleChanged(scale);
}

} // namespace visage
