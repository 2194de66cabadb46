/*
 * Serves and fetches the CLIPBOARD selection as UTF-8 text for one window. setClipboardText stores
 * the text and claims the selection. handleEvent sends each SelectionRequest to answerRequest and
 * drops ownership on SelectionClear. clipboardText returns the stored text while owned; otherwise
 * it asks the owner to convert into a property on our window and polls for the SelectionNotify.
 */
#include "visage/x11/x11_clipboard.h"

#include <X11/Xatom.h>

#include <chrono>
#include <poll.h>

namespace visage {

X11Clipboard::X11Clipboard(Display* display, ::Window window) : display_(display), window_(window) {
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    utf8_string_ = XInternAtom(display_, "UTF8_STRING", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    text_ = XInternAtom(display_, "TEXT", False);
    property_ = XInternAtom(display_, "VISAGE_CLIPBOARD", False);
    addClipboardBackend(this);
}

X11Clipboard::~X11Clipboard() {
    removeClipboardBackend(this);
}

void X11Clipboard::setClipboardText(const std::string& utf8) {
    text_owned_ = utf8;
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    // Ownership is read back rather than assumed, since the claim can fail, and answerRequest
    // refuses every request while owner_ is false.
    owner_ = XGetSelectionOwner(display_, clipboard_) == window_;
    XFlush(display_);
}

std::string X11Clipboard::clipboardText() {
    const ::Window owner = XGetSelectionOwner(display_, clipboard_);
    // Another client may have taken the selection without us having read its SelectionClear yet.
    owner_ = owner == window_;
    if (owner_) return text_owned_;
    if (owner == None) return {};
    // Deletes any leftover value so that only the owner's reply fills the property.
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, clipboard_, utf8_string_, property_, window_, CurrentTime);
    XFlush(display_);

    // Other events stay queued for the next processEvents().
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    XEvent event;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < end) {
        if (XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event)) {
            answered = true;
            break;
        }
        // poll sleeps up to 5 ms until the connection has data, so the loop does not spin between
        // checks; the deadline bounds the whole wait.
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    // A property of None means the owner could not convert to UTF8_STRING.
    if (!answered || event.xselection.property == None) return {};

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::string result;
    // The length counts 32-bit units, so up to 4 MiB is read, and the property is deleted in the
    // same call; any type other than 8-bit UTF8_STRING or STRING gives an empty string.
    if (XGetWindowProperty(display_, window_, property_, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) == Success &&
        data != nullptr && format == 8 && (type == utf8_string_ || type == XA_STRING))
        result.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return result;
}

void X11Clipboard::answerRequest(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // A request without a property gets its answer in a property named after the target.
    reply.property = request.property != None ? request.property : request.target;

    if (!owner_ || request.selection != clipboard_) {
        reply.property = None;
    } else if (request.target == targets_) {
        const Atom offered[] = {targets_, utf8_string_, XA_STRING, text_};
        XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (request.target == utf8_string_ || request.target == XA_STRING ||
               request.target == text_) {
        // STRING requests are labelled STRING, and UTF8_STRING and TEXT both get UTF8_STRING; the
        // bytes are the stored UTF-8 text either way.
        const Atom type = request.target == XA_STRING ? XA_STRING : utf8_string_;
        XChangeProperty(display_, request.requestor, reply.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_owned_.data()),
                        static_cast<int>(text_owned_.size()));
    } else {
        reply.property = None;
    }
    XEvent event{};
    event.xselection = reply;
    // With an empty event mask, the server delivers the reply to the client that created the
    // requestor window.
    XSendEvent(display_, request.requestor, False, NoEventMask, &event);
    XFlush(display_);
}

bool X11Clipboard::handleEvent(const XEvent& event) {
    if (event.type == SelectionRequest && event.xselectionrequest.owner == window_) {
        answerRequest(event.xselectionrequest);
        return true;
    }
    if (event.type == SelectionClear && event.xselectionclear.window == window_) {
        // A SelectionClear of another selection on this window still counts as handled, but
        // ownership is left as it is.
        if (event.xselectionclear.selection == clipboard_) owner_ = false;
        return true;
    }
    return false;
}

} // namespace visage
