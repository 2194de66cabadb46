#pragma once

namespace visage {

// How often a window that paces its own painting (the Win32 backend's frame timer) looks for
// frames to draw: every 16 ms while its picture changes or input comes in. Once a second of
// frames has drawn nothing, every 33 ms, until a frame draws or input comes again: a still
// picture wakes the host's thread half as often, and the first frame of a change after a rest
// comes at most one longer period late; from then on the frames come every 16 ms again.
class FramePacer {
public:
    static constexpr unsigned kActivePeriodMs = 16;
    static constexpr unsigned kRestingPeriodMs = 33;
    static constexpr int kStillFramesBeforeResting = 60;

    unsigned periodMs() const { return resting_ ? kRestingPeriodMs : kActivePeriodMs; }
    bool resting() const { return resting_; }

    // After each timed frame, with whether it drew anything: true when the period changed.
    bool frameDone(bool drew) {
        if (drew) return activity();
        if (resting_ || ++still_frames_ < kStillFramesBeforeResting) return false;
        resting_ = true;
        return true;
    }
    // Input, or a change of size or scale: true when the period changed.
    bool activity() {
        still_frames_ = 0;
        const bool was_resting = resting_;
        resting_ = false;
        return was_resting;
    }

private:
    int still_frames_ = 0;
    bool resting_ = false;
};

} // namespace visage
