// The editor in a Windows host's window (under wine in cross builds): after every frame, what
// the window shows equals a full repaint of the same state. Pixels are read back from the
// window.

#include "stale_picture.h"
#include "test_support/win32_parent.h"

#include <visage/win32/window_win32.h>

#include <gtest/gtest.h>

#include <memory>

namespace trovane {
namespace {

class Win32Screen : public testing::EditorScreen {
public:
    Win32Screen() : parent(980, 714) {}

    void frame() override {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        window->onTimer();
    }
    std::vector<uint32_t> pixels() override {
        const std::vector<unsigned int> read = testing::windowPixels(
            window->hwnd(), 0, 0, window->clientWidth(), window->clientHeight());
        return {read.begin(), read.end()};
    }
    void pointerTo(int x, int y) override {
        testing::postMouse(window->hwnd(), WM_MOUSEMOVE, 0, x, y);
        frame();
    }
    void click(int x, int y) override {
        pointerTo(x, y);
        testing::postMouse(window->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        testing::postMouse(window->hwnd(), WM_LBUTTONUP, 0, x, y);
        frame();
    }
    void press(Key key) override {
        const WPARAM vk = key == Key::Escape ? VK_ESCAPE : VK_RETURN;
        PostMessageW(window->hwnd(), WM_KEYDOWN, vk, 1);
        PostMessageW(window->hwnd(), WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
        frame();
    }
    void resize(int width, int height) override {
        // The host makes room, then sizes the editor, as the plug-in's set_size does.
        SetWindowPos(parent.hwnd, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        window->setNativeWindowSize(width, height);
    }
    void* parentHandle() override { return parent.hwnd; }
    void attach(visage::Window* editorWindow) override {
        window = static_cast<visage::WindowWin32*>(editorWindow);
    }

    testing::Win32Parent parent;
    visage::WindowWin32* window = nullptr;
};

TEST(EditorPictureWin32, EveryFrameShowsWhatAFullRepaintDraws) {
    Win32Screen screen;
    ASSERT_TRUE(screen.parent.ok());
    testing::expectPicturesNeverStale(screen);
}

} // namespace
} // namespace trovane
