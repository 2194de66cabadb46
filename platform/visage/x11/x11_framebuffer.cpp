#include "visage/x11/x11_framebuffer.h"

#include "visage/x11/x11_errors.h"

#include <X11/Xlib-xcb.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace visage {

namespace {

// Whether a sequence number is the given request's or a later one's (they wrap at 32 bits).
bool atOrAfter(uint32_t sequence, unsigned long request) {
    return static_cast<int32_t>(sequence - static_cast<uint32_t>(request)) >= 0;
}

} // namespace

X11Framebuffer::X11Framebuffer(Display* events_display, ::Window window) : window_(window) {
    display_ = XOpenDisplay(DisplayString(events_display));
    own_display_ = display_ != nullptr;
    if (own_display_) {
        registerX11Display(display_);
        // Before anything is read from it: from now on xcb queues the events the server sends
        // here, errors of requests without a reply included, and Xlib never reads them.
        XSetEventQueueOwner(display_, XCBOwnsEventQueue);
        connection_ = XGetXCBConnection(display_);
    } else {
        display_ = events_display;
    }
    const int screen = DefaultScreen(display_);
    visual_ = DefaultVisual(display_, screen);
    depth_ = DefaultDepth(display_, screen);
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
    shm_available_ = XShmQueryExtension(display_);
    if (shm_available_) shm_completion_type_ = XShmGetEventBase(display_) + ShmCompletion;
}

X11Framebuffer::~X11Framebuffer() {
    {
        X11ErrorTrap trap(display_);
        destroyImage();
        if (gc_) XFreeGC(display_, gc_);
        (void)trap.failed();
    }
    if (own_display_) {
        unregisterX11Display(display_);
        XCloseDisplay(display_);
    }
}

void X11Framebuffer::resize(int width, int height) {
    destroyImage();
    width = std::max(1, width);
    height = std::max(1, height);
    if (shm_available_) {
        X11ErrorTrap trap(display_);
        drainEvents(false); // the trap has synced: what came before the attach
        const int errors_before = errors_;
        shm_image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap,
                                     nullptr, &shm_info_, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height));
        if (shm_image_ && shm_image_->bits_per_pixel == 32) {
            shm_info_.shmid =
                shmget(IPC_PRIVATE, static_cast<size_t>(shm_image_->bytes_per_line) * height,
                       IPC_CREAT | 0600);
            if (shm_info_.shmid >= 0) {
                shm_info_.shmaddr = static_cast<char*>(shmat(shm_info_.shmid, nullptr, 0));
                shm_image_->data = shm_info_.shmaddr;
                shm_info_.readOnly = False;
                const bool attached = shm_info_.shmaddr != reinterpret_cast<char*>(-1) &&
                                      XShmAttach(display_, &shm_info_);
                // Removed now: the segment lives until both sides detach.
                shmctl(shm_info_.shmid, IPC_RMID, nullptr);
                const bool trapped = trap.failed(); // synced
                // On the own connection the error of a failed attach waits among its events.
                drainEvents(false);
                if (attached && !trapped && errors_ == errors_before) return;
                if (shm_info_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm_info_.shmaddr);
            }
        }
        if (shm_image_) {
            shm_image_->data = nullptr;
            XDestroyImage(shm_image_);
            shm_image_ = nullptr;
        }
        // A remote server, or no shared memory: fall back to plain images for good.
        shm_available_ = false;
    }
    plain_pixels_.resize(width, height);
    plain_image_ =
        XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                     reinterpret_cast<char*>(plain_pixels_.pixels.data()),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
}

void X11Framebuffer::destroyImage() {
    if (shm_image_) {
        XShmDetach(display_, &shm_info_);
        XSync(display_, False);
        drainEvents(false);
        reading_ = false;
        shmdt(shm_info_.shmaddr);
        shm_image_->data = nullptr;
        XDestroyImage(shm_image_);
        shm_image_ = nullptr;
    }
    if (plain_image_) {
        plain_image_->data = nullptr; // the pixels belong to plain_pixels_
        XDestroyImage(plain_image_);
        plain_image_ = nullptr;
    }
}

PixelView X11Framebuffer::pixels() {
    XImage* image = shm_image_ ? shm_image_ : plain_image_;
    if (!image) return {};
    waitUntilRead();
    return {reinterpret_cast<uint32_t*>(image->data), image->width, image->height,
            image->bytes_per_line / 4};
}

void X11Framebuffer::present(const std::vector<IRect>& areas) {
    const IRect* last = nullptr;
    for (const IRect& r : areas)
        if (!r.isEmpty()) last = &r;
    for (const IRect& r : areas) {
        if (r.isEmpty()) continue;
        const auto w = static_cast<unsigned>(r.width);
        const auto h = static_cast<unsigned>(r.height);
        if (shm_image_) {
            // The last one sets send_event: a completion event says the image has been read.
            last_request_ = NextRequest(display_);
            XShmPutImage(display_, window_, gc_, shm_image_, r.x, r.y, r.x, r.y, w, h,
                         &r == last && own_display_);
            reading_ = true;
        } else if (plain_image_) {
            XPutImage(display_, window_, gc_, plain_image_, r.x, r.y, r.x, r.y, w, h);
        }
    }
    if (reading_ && !own_display_) {
        // The events' connection: waiting here is cheaper than a completion event that wakes
        // its loop.
        XSync(display_, False);
        reading_ = false;
        return;
    }
    XFlush(display_);
}

void X11Framebuffer::waitUntilRead() {
    if (!reading_) return;
    reading_ = false;
    // The completion event normally waits in the socket already.
    if (drainEvents(true)) return;
    // Not yet: XSync's round trip, whose reply comes after the event.
    XSync(display_, False);
    drainEvents(false);
}

void X11Framebuffer::waitUntilShown() {
    XSync(display_, False);
    drainEvents(false);
    reading_ = false;
}

bool X11Framebuffer::drainEvents(bool read) {
    if (!connection_) return false;
    bool read_last = false;
    xcb_generic_event_t* event =
        read ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_);
    for (; event != nullptr; event = xcb_poll_for_queued_event(connection_)) {
        const int type = event->response_type & 0x7f; // without the send_event bit
        if (type == 0) ++errors_;                     // an X error
        if ((type == 0 || type == shm_completion_type_) &&
            atOrAfter(event->full_sequence, last_request_))
            read_last = true;
        std::free(event);
    }
    return read_last;
}

} // namespace visage
