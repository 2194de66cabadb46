#pragma once

#include "visage/ui/geometry.h"
#include "visage/ui/mouse_event.h"

namespace visage {

class Frame;

// What a frame tree needs from the editor at its root: a queue of redraw requests, a record of
// window areas to composite again, and the keyboard focus. Frames reach it through the pointer
// their parent hands down in addChild.
class FrameHost {
public:
    virtual ~FrameHost() = default;

    virtual void requestRedraw(Frame* frame) = 0;
    virtual void cancelRedraw(Frame* frame) = 0;
    // An area of the window, in native pixels, whose composite is stale.
    virtual void invalidateArea(const IBounds& native_window_area) = 0;
    // The frame and its subtree leave the tree: forget every reference to them, silently.
    virtual void frameDetached(Frame* frame) = 0;
    virtual void requestKeyboardFocus(Frame* frame) = 0;
    virtual Frame* keyboardFocus() const = 0;
    // The pointer's look while it is over the window.
    virtual void setMouseCursor(MouseCursor cursor) = 0;
};

} // namespace visage
