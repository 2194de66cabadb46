#pragma once

namespace visage {

// When the host's timer reads an X11 window's events' connection. A host that took the
// connection's descriptor calls for it once anything arrives; from its first call on, the timer
// reads nothing and only handles what other calls already took from the connection. Until then
// the timer stands in for a host that never calls, at every kUnwatchedReadTicks-th tick; while
// no host holds the descriptor, it reads at every tick.
class X11ReadPolicy {
public:
    static constexpr unsigned kUnwatchedReadTicks = 4;

    // The host took the descriptor into its watch (true) or let it go (false): either starts
    // over, as if the host had never called.
    void setDescriptorWatched(bool watched) {
        watched_ = watched;
        called_ = false;
        unwatched_ticks_ = 0;
    }
    // The host called for the descriptor it holds.
    void hostCalled() {
        if (watched_) called_ = true;
    }
    // At each timer tick: whether this tick reads the connection.
    bool readAtTick() {
        if (called_) return false;
        return !watched_ || ++unwatched_ticks_ % kUnwatchedReadTicks == 0;
    }

private:
    bool watched_ = false;
    bool called_ = false;
    unsigned unwatched_ticks_ = 0; // ticks while the host holds the descriptor but never called
};

} // namespace visage
