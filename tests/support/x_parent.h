#pragma once

// A host's top-level X window to embed the editor in, on the server named by DISPLAY. Xlib
// stays inside x_parent.cpp: its macros clash with test frameworks.

#include <memory>

namespace trovane::testing {

class XParent {
public:
    XParent(int width, int height);
    ~XParent();
    XParent(const XParent&) = delete;
    XParent& operator=(const XParent&) = delete;

    bool ok() const { return window != 0; }
    unsigned long id() const { return window; }
    // As a host resizes its window; returns once the server has done it.
    void resize(int width, int height);

private:
    void* display = nullptr;
    unsigned long window = 0;
};

} // namespace trovane::testing
