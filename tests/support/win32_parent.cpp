/*
 * Gives tests a host-like Win32 window to embed an editor in, plus helpers that run the message
 * loop, read pixels back and post mouse input. Each Win32Parent is a child window inside one
 * shared popup, which topLevelWindow creates on first use and never destroys. A parent registers
 * its window class once and passes itself through CreateWindowExW, so procedure can find it and
 * record WM_KEYDOWN codes in keysDown. pumpMessages drains the queue, ticks about every 16 ms and
 * polls done, while windowPixels copies a rectangle through a memory DC into a top-down 32-bit
 * DIB.
 */
#include "test_support/win32_parent.h"

#include <chrono>

namespace trovane::testing {

namespace {

// The function-local static builds the window once per process. If registration or creation fails,
// every later call returns the same null handle, so the Win32Parent constructor leaves hwnd null
// and ok() answers false.
HWND topLevelWindow() {
    static const HWND window = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof(c);
        c.lpfnWndProc = &DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"trovane-test-host-top";
        RegisterClassExW(&c);
        // The 2000 by 1500 popup leaves room for child windows up to that size.
        return CreateWindowExW(0, c.lpszClassName, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 2000, 1500,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }();
    return window;
}

} // namespace

Win32Parent::Win32Parent(int width, int height) {
    // The class is registered once and shared by every parent, because its procedure is the one
    // that records keys.
    static const ATOM atom = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof(c);
        c.lpfnWndProc = &Win32Parent::procedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"trovane-test-host";
        return RegisterClassExW(&c);
    }();
    const HWND top = topLevelWindow();
    if (!top) return;
    // Passing this as the creation parameter lets procedure store the pointer during WM_NCCREATE,
    // before any key message can arrive.
    hwnd = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(MAKEINTATOM(atom)), L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, top,
                           nullptr, GetModuleHandleW(nullptr), this);
}

// Only the child window is destroyed; the shared popup outlives every parent. IsWindow also covers
// a null hwnd left by a failed constructor.
Win32Parent::~Win32Parent() {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

LRESULT CALLBACK Win32Parent::procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    // WM_NCCREATE carries the CREATESTRUCTW, so the pointer is stored here. Messages that arrive
    // before it find no user data, and self is then null.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    auto* self = reinterpret_cast<Win32Parent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The virtual-key code from wParam is recorded, and the message still goes on to
    // DefWindowProcW.
    if (self && message == WM_KEYDOWN) self->keysDown.push_back(static_cast<int>(w));
    return DefWindowProcW(hwnd, message, w, l);
}

// Returns as soon as done() holds after a round of dispatching, or returns done() at the deadline.
// With the default 5000 ms and done never true, tick runs at most about 312 times.
bool pumpMessages(const std::function<bool()>& done, const std::function<void()>& tick, int maxMs) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    // Starting at now makes the first tick run in the first round, before done is checked for the
    // first time.
    auto nextTick = Clock::now();
    while (Clock::now() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        if (Clock::now() >= nextTick) {
            if (tick) tick();
            // The interval is measured from the end of the tick, so a slow tick stretches the gap
            // instead of causing catch-up ticks.
            nextTick = Clock::now() + std::chrono::milliseconds(16);
        }
        if (done()) return true;
        // Sleeps for up to 2 ms or until input arrives, so the loop neither spins nor holds a
        // message back for longer than that.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
    return done();
}

std::vector<unsigned int> windowPixels(HWND hwnd, int x, int y, int width, int height) {
    std::vector<unsigned int> pixels;
    // A non-positive size gives an empty result, as does a DIB section that cannot be created
    // (bits stays null).
    if (width <= 0 || height <= 0) return pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so element 0 is the pixel at (x, y) and rows
    // follow downward.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(hwnd);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    BitBlt(memoryDc, 0, 0, width, height, windowDc, x, y, SRCCOPY);
    // Ensures GDI has finished writing to the bitmap before the bits are read through the pointer.
    GdiFlush();
    if (bits) {
        const auto* read = static_cast<const unsigned int*>(bits);
        pixels.assign(read, read + static_cast<size_t>(width) * height);
        // The top byte of a 32-bit BI_RGB pixel is unused, so it is cleared to leave 0xRRGGBB; for
        // example, a read of 0xff336699 becomes 0x336699.
        for (unsigned int& pixel : pixels) pixel &= 0xffffff;
    }
    SelectObject(memoryDc, old);
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(hwnd, windowDc);
    return pixels;
}

void postMouse(HWND hwnd, UINT message, WPARAM buttons, int x, int y) {
    POINT screen{x, y};
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    // Client coordinates travel in lParam as two 16-bit words, x low and y high; the WORD casts
    // keep negative values as two's complement, so x = -1 becomes 0xffff.
    PostMessageW(hwnd, message, buttons, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

unsigned int windowPixel(HWND hwnd, int x, int y) {
    const std::vector<unsigned int> pixels = windowPixels(hwnd, x, y, 1, 1);
    // A failed read answers 0, the same value as a black pixel.
    return pixels.empty() ? 0 : pixels[0];
}

} // namespace trovane::testing
