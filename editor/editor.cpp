/*
 * Builds the editor's root window. The window stores the event sink and hands the Panel its stored
 * sink, then adds the Panel as its child.
 */
#include "editor/editor.h"

#include "shared/design_size.h"

namespace trovane {

Window::Window(Params& params, GuiState& guiState, EventSink sink)
    : eventSink(std::move(sink)), panel(params, guiState, eventSink) {
    addChild(panel, true);
}

Window::~Window() = default;

void Window::resized() {
    // The Panel always takes the window's whole area.
    panel.setBounds(0.0f, 0.0f, width(), height());
}

std::unique_ptr<Window> createEditor(Params& params, GuiState& guiState, EventSink eventSink) {
    auto window = std::make_unique<Window>(params, guiState, std::move(eventSink));
    window->setWindowDimensions(visage::Dimension::logicalPixels(kDesignWidth),
                                visage::Dimension::logicalPixels(kDesignHeight));
    return window;
}

} // namespace trovane
