#pragma once

#include "visage/ui/clipboard.h"

#include <X11/Xlib.h>

#include <string>

namespace visage {

// The CLIPBOARD selection served from and read into one of our windows. Copying takes the
// selection; other clients' SelectionRequest events are answered from processEvents. Reading
// waits up to kReadTimeoutMs for the owner's SelectionNotify, on the calling (UI) thread.
class X11Clipboard : public ClipboardBackend {
public:
    static constexpr int kReadTimeoutMs = 250;

    X11Clipboard(Display* display, ::Window window);
    ~X11Clipboard() override;

    std::string clipboardText() override;
    void setClipboardText(const std::string& utf8) override;
    // Answers whether the event was a SelectionRequest or SelectionClear of this clipboard.
    bool handleEvent(const XEvent& event);

private:
    void answerRequest(const XSelectionRequestEvent& request);

    Display* display_;
    ::Window window_;
    Atom clipboard_;
    Atom utf8_string_;
    Atom targets_;
    Atom text_;
    Atom property_;
    std::string text_owned_;
    bool owner_ = false;
};

} // namespace visage
