#pragma once

#include "visage/graphics/pixel_buffer.h"
#include "visage/windowing/window.h"
#include "visage/windowing/window_backend.h"

#include <memory>
#include <string>
#include <vector>

namespace visage {

// An off-screen window: it paints into an image and takes synthetic input, for tests and
// snapshots. Input positions are logical pixels of the client area; each event advances a
// virtual clock by a few milliseconds (advanceTime() makes longer pauses).
class HeadlessWindow : public Window {
public:
    static constexpr double kEventSpacingMs = 10.0;

    HeadlessWindow(int native_width, int native_height, float dpi_scale = 1.0f);

    void* nativeHandle() const override { return nullptr; }

    // Paints pending frames; answers whether anything changed.
    bool paint() { return drawFrame(); }
    const PixelBuffer& image() const { return image_; }
    // Straight (not premultiplied) 0xAARRGGBB at native pixel (x, y); 0 outside.
    unsigned int pixel(int x, int y) const;
    // Writes the image as a PNG file; answers false when it could not.
    bool savePng(const std::string& path) const;
    // How many times present() ran, and the native area it last showed: all of it, and the
    // areas it was shown in.
    int presentCount() const { return present_count_; }
    IRect lastPresentedArea() const { return last_presented_; }
    const std::vector<IRect>& lastPresentedAreas() const { return last_presented_areas_; }

    void setMouseCursor(MouseCursor cursor) override { cursor_ = cursor; }
    MouseCursor mouseCursor() const { return cursor_; }

    void advanceTime(double ms) { time_ms_ += ms; }
    void mouseMove(float x, float y, int modifiers = 0);
    void mouseDown(float x, float y, int button = kMouseButtonLeft, int modifiers = 0);
    void mouseUp(float x, float y, int button = kMouseButtonLeft, int modifiers = 0);
    void click(float x, float y, int button = kMouseButtonLeft, int modifiers = 0);
    void drag(float from_x, float from_y, float to_x, float to_y, int steps = 4);
    bool mouseWheel(float x, float y, float delta_x, float delta_y, int modifiers = 0);
    void mouseLeave();
    bool keyPress(KeyCode key, int modifiers = 0);
    bool keyRelease(KeyCode key, int modifiers = 0);
    // Typed characters, as a text-input event.
    bool typeText(const std::string& utf8);
    // The host resized the window.
    void resizeFromHost(int native_width, int native_height) {
        handleResized(native_width, native_height);
    }
    // The window moved to a display of another scale.
    void changeScale(float dpi_scale) { handleScaleChanged(dpi_scale); }

protected:
    PixelView framebuffer() override { return image_.view(); }
    void resizeFramebuffer(int width, int height) override { image_.resize(width, height); }
    void present(const std::vector<IRect>& areas) override;
    void resizeNativeWindow(int width, int height) override { setClientSize(width, height); }

private:
    double tick() { return time_ms_ += kEventSpacingMs; }

    PixelBuffer image_;
    int button_state_ = 0;
    double time_ms_ = 1000.0;
    int present_count_ = 0;
    MouseCursor cursor_ = MouseCursor::Arrow;
    IRect last_presented_;
    std::vector<IRect> last_presented_areas_;
};

// Makes headless windows for ApplicationWindow::show (set it with setWindowBackend).
class HeadlessBackend : public WindowBackend {
public:
    explicit HeadlessBackend(float dpi_scale = 1.0f) : dpi_scale_(dpi_scale) {}

    std::unique_ptr<Window> createPluginWindow(void* parent_handle, int native_width,
                                               int native_height) override;
    float defaultDpiScale() override { return dpi_scale_; }
    HeadlessWindow* lastWindow() const { return last_; }
    int windowsMade() const { return made_; }

private:
    float dpi_scale_;
    HeadlessWindow* last_ = nullptr;
    int made_ = 0;
};

} // namespace visage
