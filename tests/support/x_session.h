#pragma once

// An X server for tests that press and move the pointer, and the pointer itself. A private
// Xvfb with a screen of known size is preferred: the pointer and the window placement are then
// ours alone (a desktop's window manager or a small screen would move things). Xlib stays
// inside x_session.cpp: its macros clash with test frameworks.

namespace trovane::testing {

// Starts the private server once per program and points DISPLAY at it; without Xvfb, keeps a
// server already named by DISPLAY. False when there is no X server at all.
bool ensureXServer();

// Starts the private server as ensureXServer does; false without one (no Xvfb installed),
// for tests that must not touch a desktop's server.
bool ensurePrivateXServer();

// The process id of the private server, -1 when none runs (benchmarks read its CPU time).
int privateXServerPid();

// Synthetic pointer input through the XTest extension, on its own connection.
class XPointer {
public:
    XPointer();
    ~XPointer();
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool ok() const { return display != nullptr; }

    // Moves to (x, y) in the window's own pixels.
    void moveTo(unsigned long window, int x, int y);
    void press();
    void release();

    // Whether the window has a child that is mapped and viewable and shows something other
    // than black at its centre (it has painted).
    bool childPainted(unsigned long window);

private:
    void* display = nullptr;
};

} // namespace trovane::testing
