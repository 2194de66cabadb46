#pragma once

#include "visage/graphics/pixel_buffer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <xcb/xcb.h>

#include <vector>

namespace visage {

// A window's pixels and their way to the server: a shared memory image where the server offers
// MIT-SHM, else a plain image sent with XPutImage.
//
// A shared image must not be written while the server still reads it. The MIT-SHM completion
// event of a frame's last XShmPutImage comes on a connection of this framebuffer's own, which
// no loop waits on: the event waits in its socket until the next frame asks for the pixels,
// instead of waking the host's loop (or keeping the frame waiting) once more per frame. Its
// events and errors are taken straight from xcb: a frame then costs the flush and one read,
// where Xlib's event queue would read the socket again after each flush and once more to find
// it empty. Main thread.
class X11Framebuffer {
public:
    // window must exist on the server already (created and synced on another connection).
    X11Framebuffer(Display* events_display, ::Window window);
    ~X11Framebuffer();
    X11Framebuffer(const X11Framebuffer&) = delete;
    X11Framebuffer& operator=(const X11Framebuffer&) = delete;

    // A new image of the given size (at least 1 x 1); its pixels are undefined.
    void resize(int width, int height);
    // The image's pixels, once the server has read the last frame sent from them.
    PixelView pixels();
    // Sends the areas of the image to the window; returns without waiting for the server.
    void present(const std::vector<IRect>& areas);
    // Waits until the server has shown everything sent so far.
    void waitUntilShown();
    bool usesSharedMemory() const { return shm_image_ != nullptr; }

private:
    void waitUntilRead();
    void destroyImage();
    // Takes the events and errors queued on this framebuffer's own connection, reading its
    // socket once first when read is set. Answers whether the completion event of the last
    // frame's XShmPutImage (or an error of that request or a later one) was among them; counts
    // the errors.
    bool drainEvents(bool read);

    Display* display_ = nullptr; // this framebuffer's connection, or the events' one
    bool own_display_ = false;
    xcb_connection_t* connection_ = nullptr; // the own connection, whose events xcb queues
    int shm_completion_type_ = -1;           // the event type of XShmCompletionEvent
    int errors_ = 0;                         // failed requests on the own connection
    ::Window window_ = 0;
    GC gc_ = nullptr;
    Visual* visual_ = nullptr;
    int depth_ = 0;

    XImage* shm_image_ = nullptr;
    XShmSegmentInfo shm_info_{};
    XImage* plain_image_ = nullptr;
    PixelBuffer plain_pixels_;
    bool shm_available_ = false;
    bool reading_ = false;           // the server may still read the shared image
    unsigned long last_request_ = 0; // the last request that reads it
};

} // namespace visage
