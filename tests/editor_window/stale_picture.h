#pragma once

// What a window shows after each frame must be what a full repaint of the same state draws,
// however little the editor repaints. The steps below move the state the ways a session does;
// each window system's test supplies the window (EditorScreen) and runs them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"

namespace trovane::testing {

// The editor embedded in a host's window, driven as that host would.
class EditorScreen {
public:
    virtual ~EditorScreen() = default;
    // One tick of the host's loop: the window's pending events, then a frame.
    virtual void frame() = 0;
    // The window's pixels as the window system shows them, 0xRRGGBB row by row.
    virtual std::vector<uint32_t> pixels() = 0;
    // Moves the pointer to (x, y), native pixels of the window, and lets the editor see it.
    virtual void pointerTo(int x, int y) = 0;
    // A press and release of the first button at (x, y), native pixels of the window, with the
    // pointer left there; the editor sees both.
    virtual void click(int x, int y) = 0;
    // A key pressed and released where the editor's keyboard focus is; the editor sees both.
    enum class Key { Escape, Enter };
    virtual void press(Key key) = 0;
    // The host gives the editor another size (native pixels).
    virtual void resize(int width, int height) = 0;
    // The host's window the editor is shown in, as show() takes it.
    virtual void* parentHandle() = 0;
    // The editor's own window, once shown in that parent.
    virtual void attach(visage::Window* window) = 0;
};

struct PictureStep {
    std::string name;
    int frames;
    // Called before each of the step's frames with the frame's index.
    std::function<void(Params&, GuiState&, EditorScreen&, int)> change;
    // When given, the popover open after each frame ("" none), so that a press that missed
    // does not pass unseen.
    std::vector<std::string> open = {};
};

std::vector<PictureStep> pictureSteps();

// Opens an editor in the screen's host window, with presets in a folder of its own, and runs
// every step; after each frame the window's pixels must equal those a full repaint of every
// frame of the editor gives (checked with gtest expectations).
void expectPicturesNeverStale(EditorScreen& screen);

} // namespace trovane::testing
