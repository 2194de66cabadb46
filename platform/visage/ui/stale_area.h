#pragma once

#include "visage/ui/geometry.h"

#include <vector>

namespace visage {

// The parts of a frame's cached picture that a pending redraw would change, in logical pixels
// of the frame: all of it, some rectangles, or nothing.
class StaleArea {
public:
    void addAll() { all_ = true; }
    void add(const Bounds& part) {
        if (part.width() > 0.0f && part.height() > 0.0f) parts_.push_back(part);
    }
    bool isAll() const { return all_; }
    bool isEmpty() const { return !all_ && parts_.empty(); }
    const std::vector<Bounds>& parts() const { return parts_; }
    void clear() {
        all_ = false;
        parts_.clear();
    }

private:
    bool all_ = false;
    std::vector<Bounds> parts_;
};

} // namespace visage
