#pragma once

#include <memory>

#include <visage/app.h>

#include "editor/panel.h"
#include "params/params.h"
#include "shared/gui_event.h"
#include "shared/gui_state.h"

namespace trovane {

// The editor's root window: holds the event function and the Panel, which fills it. The
// plug-in shows, sizes and closes it through the platform base (show, close, setNativeBounds,
// adjustWindowDimensions, window()->setNativeWindowSize, onWindowContentsResized). Main thread.
class Window : public visage::ApplicationWindow {
public:
    Window(Params& params, GuiState& guiState, EventSink eventSink);
    ~Window() override;

    void resized() override;

    // The contents-resized callbacks, under the name the plug-in uses.
    auto& onContentsResized() { return onWindowContentsResized(); }

    // Declared before the Panel: the Panel keeps a pointer to it.
    EventSink eventSink;
    Panel panel;
};

// Makes the editor window at its default size, the design size in logical pixels. The parameters
// and the shared state must outlive it; the caller owns and deletes it.
std::unique_ptr<Window> createEditor(Params& params, GuiState& guiState, EventSink eventSink);

} // namespace trovane
