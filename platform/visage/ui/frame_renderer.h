#pragma once

#include "visage/graphics/canvas.h"
#include "visage/graphics/pixel_buffer.h"
#include "visage/ui/geometry.h"
#include "visage/ui/stale_area.h"

#include <vector>

namespace visage {

class Frame;

// Retained painting of a frame tree. Frames that asked for a redraw run draw() into their own
// cached picture (only over the parts they say are stale); the window buffer is then
// re-composited from the cached pictures, only over the areas that changed. UI thread only.
class FrameRenderer {
public:
    void requestRedraw(Frame* frame);
    void cancelRedraw(Frame* frame);
    // Drops every reference to the frame and its subtree.
    void forget(Frame* frame);
    void invalidate(const IBounds& native_area);
    void invalidateAll() { whole_ = true; }

    bool hasPendingRedraws() const;
    bool hasDirtyAreas() const { return whole_ || !dirty_.empty(); }

    // Runs draw() for the frames that asked. A frame that asks again from inside its own draw is
    // drawn on the next call; one asked for by another frame's draw is drawn in this call.
    void drawStaleFrames(int window_native_width, int window_native_height);
    // Blends the cached pictures of the tree under root into target over the stale areas and
    // answers those areas (clipped to target).
    std::vector<IRect> composite(Frame& root, const PixelView& target);

private:
    void drawFrame(Frame* frame, int window_width, int window_height);
    void drawParts(Frame* frame, int window_width, int window_height);
    void paintTree(Frame* frame, int parent_x, int parent_y, const IRect& clip,
                   const PixelView& target);
    std::vector<IRect> takeDirtyAreas(const IRect& target_bounds);
    // The stale parts of a frame in its native pixels, rounded out to whole pixels; parts that
    // overlap become one where that draws no more pixels than drawing them apart.
    void collectParts(const Frame& frame);

    struct Part {
        IRect area;
        bool compared = true;
    };

    std::vector<Frame*> pending_;
    std::vector<Frame*> batch_;
    std::vector<Frame*> next_tick_;
    std::vector<IRect> dirty_;
    StaleArea stale_;
    std::vector<Part> parts_;
    bool whole_ = false;
    int pass_ = 0;
    IRect current_area_;      // the stale area being painted
    bool area_clear_ = false; // nothing composited into it yet
    Canvas canvas_;
};

} // namespace visage
