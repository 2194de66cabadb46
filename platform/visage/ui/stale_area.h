#pragma once

#include "visage/ui/geometry.h"

#include <cstddef>
#include <vector>

namespace visage {

// The parts of a frame's cached picture that a pending redraw would change, in logical pixels
// of the frame: all of it, some rectangles, or nothing.
class StaleArea {
public:
    void addAll() { all_ = true; }
    void add(const Bounds& part) { addPart(part, true); }
    // A part whose pixels change for certain, such as a moving picture: it is shown whole,
    // without first finding which of its pixels changed.
    void addChanging(const Bounds& part) { addPart(part, false); }
    bool isAll() const { return all_; }
    bool isEmpty() const { return !all_ && parts_.empty(); }
    const std::vector<Bounds>& parts() const { return parts_; }
    // Whether the renderer looks for the pixels of part i that changed.
    bool isCompared(std::size_t i) const { return compared_[i]; }
    void clear() {
        all_ = false;
        parts_.clear();
        compared_.clear();
    }

private:
    void addPart(const Bounds& part, bool compared) {
        if (!(part.width() > 0.0f && part.height() > 0.0f)) return;
        parts_.push_back(part);
        compared_.push_back(compared);
    }

    bool all_ = false;
    std::vector<Bounds> parts_;
    std::vector<bool> compared_;
};

} // namespace visage
