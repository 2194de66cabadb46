/*
 * Returns the backend set through setWindowBackend while one is set, otherwise the platform's
 * native one.
 */
#include "visage/windowing/window_backend.h"

namespace visage {

namespace {

WindowBackend* g_override = nullptr;

} // namespace

WindowBackend& windowBackend() {
    return g_override ? *g_override : nativeWindowBackend();
}

void setWindowBackend(WindowBackend* backend) {
    g_override = backend;
}

} // namespace visage
