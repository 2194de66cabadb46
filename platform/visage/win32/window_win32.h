#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/win32/win32_clipboard.h"
#include "visage/win32/win32_key_hook.h"
#include "visage/win32/win32_text.h"
#include "visage/windowing/frame_pacer.h"
#include "visage/windowing/window.h"

#include <windows.h>

#include <memory>

namespace visage {

// A WS_CHILD window inside a host's window, painted from a CPU image with SetDIBitsToDevice
// (only the areas that changed). Everything runs on the thread that made it, inside the host's
// message loop: the window's own procedure takes input, and a timer on the window paints
// whatever asked for a redraw, so no thread of our own is needed. The window follows its own
// size, which the host or the plug-in sets.
class WindowWin32 : public Window, private KeyHookTarget {
public:
    static constexpr UINT_PTR kFrameTimerId = 1;

    // Null when the parent is not a window or the window cannot be made.
    static std::unique_ptr<WindowWin32> create(HWND parent, int native_width, int native_height);
    ~WindowWin32() override;

    void* nativeHandle() const override { return hwnd_; }
    bool pacesItself() const override { return true; }
    void setMouseCursor(MouseCursor cursor) override;

    HWND hwnd() const { return hwnd_; }
    // The frame timer's period now: longer while the picture has stood still.
    unsigned framePeriodMs() const { return pacer_.periodMs(); }
    HWND parentWindow() const { return parent_; }
    // False once the system destroyed the window (for example with its parent).
    bool isAlive() const { return hwnd_ != nullptr; }

protected:
    PixelView framebuffer() override { return pixels_.view(); }
    void resizeFramebuffer(int width, int height) override { pixels_.resize(width, height); }
    void present(const std::vector<IRect>& areas) override;
    void resizeNativeWindow(int width, int height) override;

private:
    WindowWin32(HWND parent, int width, int height, float dpi_scale);

    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);
    LRESULT handleMessage(UINT message, WPARAM w, LPARAM l);
    void windowDestroyed();

    void paint();
    void blit(HDC dc, const IRect& area);
    void mouseMove(LPARAM l, WPARAM w);
    void mouseButton(UINT message, WPARAM w, LPARAM l);
    bool mouseWheel(UINT message, WPARAM w, LPARAM l);
    bool key(UINT message, WPARAM w, LPARAM l);
    void character(WPARAM w);
    void updateDpiScale();
    bool setCursorShape();
    // Sets the frame timer to the pacer's period.
    void restartFrameTimer();

    HWND keyHookWindow() const override { return hwnd_; }
    bool takeKeyMessage(const MSG& message) override;

    HWND parent_ = nullptr;
    HWND hwnd_ = nullptr;
    PixelBuffer pixels_;
    HCURSOR cursor_ = nullptr;
    bool tracking_leave_ = false;
    bool releasing_capture_ = false;
    Utf16Joiner characters_;
    FramePacer pacer_;
    std::unique_ptr<Win32Clipboard> clipboard_;
    // Expires with the window: a handler that called into the editor checks it before touching
    // the window again, since the host may have ended the editor in between.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace visage
