// Opens and closes one top-level window with a child, as a host embedding the editor does.
// Exit status 0 when that works; otherwise 1 with the reason.

#include <windows.h>

#include <cstdio>

namespace {

// Every message goes to the default handler; the check needs only that windows can be created.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(window, message, w, l);
}

// Reads GetLastError when it is called, so it must be called straight after the failing call. It
// always returns 1, which main passes on as the exit status.
int fail(const char* what) {
    std::fprintf(stderr,
                 "%s failed with error %lu: wine cannot open windows here (is DISPLAY "
                 "an X server wine can reach?)\n",
                 what, GetLastError());
    return 1;
}

} // namespace

int main() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"trovane-window-check";
    if (RegisterClassW(&windowClass) == 0) return fail("RegisterClassW");
    HWND top = CreateWindowExW(0, windowClass.lpszClassName, L"check", WS_OVERLAPPEDWINDOW, 0, 0,
                               200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (top == nullptr) return fail("CreateWindowExW (top-level)");
    // WS_CHILD needs a parent, so the child is created under the top-level window.
    HWND child = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50,
                                 50, top, nullptr, windowClass.hInstance, nullptr);
    if (child == nullptr) return fail("CreateWindowExW (child)");
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    // Destroying the parent also destroys its child, so the child is not destroyed separately.
    DestroyWindow(top);
    // Runs after the windows are gone, because a class cannot be unregistered while windows of it
    // exist.
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    std::printf("wine opened a window\n");
    return 0;
}
