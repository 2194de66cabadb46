#include "visage/ui/frame_renderer.h"

#include "visage/ui/frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace visage {

namespace {

// Past this many separate areas, walking the tree for each costs more than the pixels a union
// adds.
constexpr std::size_t kMaxDirtyAreas = 8;

IRect toRect(const IBounds& b) {
    return {b.x(), b.y(), b.width(), b.height()};
}

bool pictureFits(const Frame& frame) {
    const FramePicture& picture = frame.picture();
    return picture.valid && picture.pixels.width == frame.nativeWidth() &&
           picture.pixels.height == frame.nativeHeight();
}

// A part's pixels before it is drawn again. Drawing runs on the UI thread only; one buffer
// serves every window (a thread_local one would pin a Windows plug-in in memory).
std::vector<std::uint32_t>& scratchPixels() {
    static std::vector<std::uint32_t> pixels;
    return pixels;
}

// The smallest rectangle of area holding every pixel of picture that differs from before (the
// area's old pixels, row by row); empty when none does.
IRect changedArea(const PixelBuffer& picture, const IRect& area, const std::uint32_t* before) {
    const std::size_t row = static_cast<std::size_t>(area.width);
    int top = -1;
    int bottom = -1;
    int left = area.width;
    int right = -1;
    for (int y = 0; y < area.height; ++y) {
        const std::uint32_t* now = picture.row(area.y + y) + area.x;
        const std::uint32_t* old = before + row * y;
        if (std::memcmp(now, old, row * sizeof(std::uint32_t)) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int l = 0;
        while (now[l] == old[l]) ++l;
        int r = area.width - 1;
        while (now[r] == old[r]) --r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (top < 0) return {};
    return {area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

long long pixelCount(const IRect& r) {
    return static_cast<long long>(r.width) * r.height;
}

bool touches(const IRect& a, const IRect& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

} // namespace

void FrameRenderer::requestRedraw(Frame* frame) {
    if (frame->redraw_pending_) return;
    frame->redraw_pending_ = true;
    pending_.push_back(frame);
}

void FrameRenderer::cancelRedraw(Frame* frame) {
    frame->redraw_pending_ = false;
}

void FrameRenderer::forget(Frame* frame) {
    auto gone = [frame](Frame* f) { return f && (f == frame || frame->isAncestorOf(f)); };
    std::erase_if(pending_, gone);
    std::erase_if(next_tick_, gone);
    // A draw may remove frames that are still waiting in the batch being drawn.
    for (Frame*& f : batch_)
        if (gone(f)) f = nullptr;
}

void FrameRenderer::invalidate(const IBounds& native_area) {
    if (whole_ || native_area.isEmpty()) return;
    IRect area = toRect(native_area);
    // Fold the new area into any it touches where their union has no more pixels than the two
    // apart, repeatedly, so the list stays short. Areas that only meet at an edge or a corner
    // (the turning wheel and its striker) stay apart: their union would be composited and sent
    // to the window system whole, corners nobody changed included.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (touches(*it, area) &&
                pixelCount(area.united(*it)) <= pixelCount(area) + pixelCount(*it)) {
                area = area.united(*it);
                dirty_.erase(it);
                merged = true;
                break;
            }
        }
    }
    dirty_.push_back(area);
    // Past the limit, the two areas whose union adds the fewest pixels become one: many small
    // areas far apart (read-outs, marks along a scale) stay small.
    while (dirty_.size() > kMaxDirtyAreas) {
        std::size_t best_a = 0, best_b = 1;
        long long best_extra = -1;
        for (std::size_t a = 0; a < dirty_.size(); ++a) {
            for (std::size_t b = a + 1; b < dirty_.size(); ++b) {
                const long long extra = pixelCount(dirty_[a].united(dirty_[b])) -
                                        pixelCount(dirty_[a]) - pixelCount(dirty_[b]);
                if (best_extra < 0 || extra < best_extra) {
                    best_extra = extra;
                    best_a = a;
                    best_b = b;
                }
            }
        }
        dirty_[best_a] = dirty_[best_a].united(dirty_[best_b]);
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(best_b));
    }
}

bool FrameRenderer::hasPendingRedraws() const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [](const Frame* f) { return f->redraw_pending_; });
}

void FrameRenderer::drawStaleFrames(int window_width, int window_height) {
    ++pass_;
    next_tick_.clear();
    while (!pending_.empty()) {
        batch_.clear();
        batch_.swap(pending_);
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            Frame* frame = batch_[i];
            if (!frame || !frame->redraw_pending_) continue;
            if (frame->drawn_in_pass_ == pass_) {
                next_tick_.push_back(frame);
                continue;
            }
            frame->redraw_pending_ = false;
            if (!frame->isDrawing()) continue;
            stale_.clear();
            frame->findStaleArea(stale_);
            if (!pictureFits(*frame)) stale_.addAll();
            if (stale_.isEmpty()) {
                // Nothing new to show: asked again at the next tick, without drawing.
                if (!frame->redraw_pending_) {
                    frame->redraw_pending_ = true;
                    next_tick_.push_back(frame);
                }
                continue;
            }
            frame->drawn_in_pass_ = pass_;
            if (stale_.isAll())
                drawFrame(frame, window_width, window_height);
            else
                drawParts(frame, window_width, window_height);
        }
    }
    batch_.clear();
    pending_.swap(next_tick_);
}

void FrameRenderer::drawFrame(Frame* frame, int window_width, int window_height) {
    if (!frame->isDrawing()) return;
    FramePicture& picture = frame->picture_;
    const int w = frame->nativeWidth();
    const int h = frame->nativeHeight();
    if (w <= 0 || h <= 0) {
        picture.pixels.resize(0, 0);
        picture.valid = false;
        return;
    }
    picture.pixels.resize(w, h);
    picture.pixels.clear(0);
    canvas_.setTarget(picture.pixels.view(), frame->dpiScale());
    canvas_.setNativeSize(window_width, window_height);
    canvas_.beginDraw();
    frame->onDraw().callback(canvas_);
    picture.valid = true;
    // Stops at the first painted pixel, so only frames that draw nothing pay for the whole scan.
    const auto& px = picture.pixels.pixels;
    picture.empty = std::all_of(px.begin(), px.end(), [](std::uint32_t p) { return p == 0; });
    invalidate(frame->visibleNativeWindowArea());
}

void FrameRenderer::collectParts(const Frame& frame) {
    parts_.clear();
    const float dpi = frame.dpiScale();
    const IRect local{0, 0, frame.nativeWidth(), frame.nativeHeight()};
    for (std::size_t i = 0; i < stale_.parts().size(); ++i) {
        const Bounds& part = stale_.parts()[i];
        // Rounded out to whole native pixels: every pixel the part touches is drawn again.
        const int x0 = static_cast<int>(std::floor(part.x() * dpi));
        const int y0 = static_cast<int>(std::floor(part.y() * dpi));
        const int x1 = static_cast<int>(std::ceil(part.right() * dpi));
        const int y1 = static_cast<int>(std::ceil(part.bottom() * dpi));
        Part next{IRect{x0, y0, x1 - x0, y1 - y0}.intersection(local), stale_.isCompared(i)};
        if (next.area.isEmpty()) continue;
        // Each draw walks the frame's whole paint, and overlapping parts (marks moving along a
        // scale side by side) draw their shared pixels twice. Folded repeatedly, as a union
        // can reach parts it did not before.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = parts_.begin(); it != parts_.end(); ++it) {
                if (it->compared != next.compared || !touches(it->area, next.area)) continue;
                const IRect both = it->area.united(next.area);
                if (pixelCount(both) > pixelCount(it->area) + pixelCount(next.area)) continue;
                next.area = both;
                parts_.erase(it);
                merged = true;
                break;
            }
        }
        parts_.push_back(next);
    }
}

void FrameRenderer::drawParts(Frame* frame, int window_width, int window_height) {
    FramePicture& picture = frame->picture_;
    const float dpi = frame->dpiScale();
    const IPoint origin = frame->nativePositionInWindow();
    const IBounds visible = frame->visibleNativeWindowArea();
    collectParts(*frame);
    for (const Part& part : parts_) {
        const IRect& area = part.area;
        // What the window shows there now, to tell it only about the pixels that change.
        const bool compared = part.compared;
        const std::size_t row = static_cast<std::size_t>(area.width);
        // Grown only: a shrink and regrow each frame would clear the pixels it regains.
        std::vector<std::uint32_t>& before = scratchPixels();
        if (compared) {
            const std::size_t needed = row * static_cast<std::size_t>(area.height);
            if (before.size() < needed) before.resize(needed);
            for (int y = 0; y < area.height; ++y)
                std::memcpy(before.data() + row * y, picture.pixels.row(area.y + y) + area.x,
                            row * sizeof(std::uint32_t));
        }
        if (!frame->isOpaque()) fillPixels(picture.pixels.view(), area, 0);
        canvas_.setTarget(picture.pixels.view(), dpi);
        canvas_.setNativeSize(window_width, window_height);
        canvas_.beginDraw(0.0f, 0.0f, area);
        frame->onDraw().callback(canvas_);
        const IRect changed = compared ? changedArea(picture.pixels, area, before.data()) : area;
        if (changed.isEmpty()) continue;
        const IBounds shown =
            IBounds(origin.x + changed.x, origin.y + changed.y, changed.width, changed.height)
                .intersection(visible);
        if (!shown.isEmpty()) invalidate(shown);
    }
    const auto& px = picture.pixels.pixels;
    picture.empty = std::all_of(px.begin(), px.end(), [](std::uint32_t p) { return p == 0; });
}

std::vector<IRect> FrameRenderer::takeDirtyAreas(const IRect& target_bounds) {
    std::vector<IRect> areas;
    if (whole_) {
        areas.push_back(target_bounds);
    } else {
        for (const IRect& r : dirty_) {
            const IRect clipped = r.intersection(target_bounds);
            if (!clipped.isEmpty()) areas.push_back(clipped);
        }
    }
    whole_ = false;
    dirty_.clear();
    return areas;
}

std::vector<IRect> FrameRenderer::composite(Frame& root, const PixelView& target) {
    std::vector<IRect> areas = takeDirtyAreas(target.bounds());
    for (const IRect& area : areas) {
        area_clear_ = true;
        current_area_ = area;
        paintTree(&root, 0, 0, area, target);
        if (area_clear_) fillPixels(target, area, 0);
    }
    return areas;
}

void FrameRenderer::paintTree(Frame* frame, int parent_x, int parent_y, const IRect& clip,
                              const PixelView& target) {
    if (!frame->isVisible()) return;
    const int x = parent_x + frame->nativeX();
    const int y = parent_y + frame->nativeY();
    const IRect area = clip.intersection({x, y, frame->nativeWidth(), frame->nativeHeight()});
    if (area.isEmpty()) return;
    const FramePicture& picture = frame->picture();
    if (picture.valid && !picture.empty) {
        if (area_clear_ && area == current_area_) {
            // The first layer over the whole area: nothing below to blend with.
            copyPixels(target, x, y, picture.pixels.view(), area);
        } else {
            if (area_clear_) fillPixels(target, current_area_, 0);
            ::visage::composite(target, x, y, picture.pixels.view(), area);
        }
        area_clear_ = false;
    }
    for (bool on_top : {false, true})
        for (Frame* child : frame->children())
            if (child->isOnTop() == on_top) paintTree(child, x, y, area, target);
}

} // namespace visage
