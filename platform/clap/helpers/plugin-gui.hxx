/*
 * Routes the host's clap_plugin_gui calls to the plug-in's gui... operations and keeps the
 * window's lifecycle in order. The api queries and create resolve the object with from() and need
 * no window. Every other call goes through guiFrom, which checks the thread and refuses, after a
 * report, while _isGuiCreated is false. clapGuiCreate is the only place that sets that flag, and
 * clapGuiDestroy clears it. Null output and window pointers are reported and refused before the
 * plug-in sees them, and the defaults here refuse every request.
 */
#pragma once

#include <cstdio>

#include "plugin.hh"

// The GUI extension. The base keeps the GUI's life in order: one create at a time, every other
// call (but the api queries) only while a GUI exists, sizes checked against adjust_size.

namespace clap::helpers {

// ---- default operations

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiIsApiSupported(const char*, bool) noexcept {
    // Each default in this group answers false, and suggest_title does nothing. A plug-in that
    // returns true from implementsGui but overrides none of them looks to the host like one that
    // supports no windowing api.
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiGetPreferredApi(const char**, bool*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiCreate(const char*, bool) noexcept {
    // Because create refuses by default, clapGuiCreate never sets _isGuiCreated for such a
    // plug-in, and guiFrom then turns away every later GUI call.
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l> bool Plugin<h, l>::guiSetScale(double) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiGetSize(uint32_t*, uint32_t*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiGetResizeHints(clap_gui_resize_hints*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiAdjustSize(uint32_t*, uint32_t*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiSetSize(uint32_t, uint32_t) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiSetParent(const clap_window*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::guiSetTransient(const clap_window*) noexcept {
    return false;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::guiSuggestTitle(const char*) noexcept {}

// ---- callbacks

template <MisbehaviourHandler h, CheckingLevel l>
Plugin<h, l>* Plugin<h, l>::guiFrom(const clap_plugin* plugin, const char* method) noexcept {
    // Like the other callbacks, this requires clap_plugin.init to have run; a null here has
    // already been reported by from().
    auto* self = from(plugin);
    if (!self) return nullptr;
    // The qualified name is kept short enough for the thread check's message around it.
    char name[128];
    // For example, method "set_scale" becomes "clap_plugin_gui.set_scale", which the thread check
    // wraps as "Host called clap_plugin_gui.set_scale() from ...". snprintf truncates a longer
    // name rather than overflowing.
    std::snprintf(name, sizeof name, "clap_plugin_gui.%s", method);
    // The thread is checked before the GUI state, so a wrong-thread call without a GUI yields two
    // distinct reports.
    self->ensureMainThread(name);
    if (self->_isGuiCreated) return self;
    char msg[256];
    // Embedding the method makes each missing-create message a distinct text, so hostMisbehaving's
    // once-per-kind filter reports destroy and show separately.
    std::snprintf(msg, sizeof msg,
                  "clap_plugin_gui.%s() was called without a prior call to "
                  "clap_plugin_gui.create()",
                  method);
    self->hostMisbehaving(msg);
    // Callers treat null as refusal: bool calls return false and void calls do nothing.
    return nullptr;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiIsApiSupported(const clap_plugin* plugin, const char* api,
                                         bool isFloating) noexcept {
    // There is no guiFrom here because this question comes before any GUI exists, so only the
    // object and the thread are checked.
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_gui.is_api_supported");
    return self->guiIsApiSupported(api, isFloating);
}

// Hosts ask for the preferred api before creating the GUI, so this needs no GUI either.
template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiGetPreferredApi(const clap_plugin* plugin, const char** api,
                                          bool* isFloating) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_gui.get_preferred_api");
    // The plug-in writes both outputs, so a null in either is refused before guiGetPreferredApi
    // could dereference it.
    if (!api || !isFloating) {
        self->hostMisbehaving("clap_plugin_gui.get_preferred_api() was called with null outputs");
        return false;
    }
    return self->guiGetPreferredApi(api, isFloating);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiCreate(const clap_plugin* plugin, const char* api,
                                 bool isFloating) noexcept {
    auto* self = from(plugin);
    if (!self) return false;
    self->ensureMainThread("clap_plugin_gui.create");
    // Only one GUI may exist at a time: a second create is refused and the existing GUI is left
    // untouched.
    if (self->_isGuiCreated) {
        self->hostMisbehaving("clap_plugin_gui.create() was called while the plugin gui was "
                              "already created");
        return false;
    }
    // A null api is let through only for a floating window; an embedded one is refused here before
    // guiCreate sees it.
    if (!api && !isFloating) {
        self->hostMisbehaving("clap_plugin_gui.create() was called with a null api for an "
                              "embedded window");
        return false;
    }
    // A failed guiCreate leaves both flags as they were, so the host may try again with another
    // api while later GUI calls are still refused.
    if (!self->guiCreate(api, isFloating)) return false;
    // This flag is set only after success; it is what lets guiFrom pass the other GUI calls
    // through, and what clapDestroy checks to close a forgotten GUI.
    self->_isGuiCreated = true;
    self->_isGuiFloating = isFloating;
    return true;
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapGuiDestroy(const clap_plugin* plugin) noexcept {
    auto* self = guiFrom(plugin, "destroy");
    if (!self) return;
    // The plug-in tears down first, then the flags clear. Since guiFrom refuses once the flag is
    // false, a second destroy never reaches guiDestroy.
    self->guiDestroy();
    self->_isGuiCreated = false;
    self->_isGuiFloating = false;
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiSetScale(const clap_plugin* plugin, double scale) noexcept {
    auto* self = guiFrom(plugin, "set_scale");
    // This short-circuits: with no GUI the result is false and guiSetScale is not called.
    return self && self->guiSetScale(scale);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiGetSize(const clap_plugin* plugin, uint32_t* width,
                                  uint32_t* height) noexcept {
    auto* self = guiFrom(plugin, "size");
    if (!self) return false;
    // Both are output pointers the plug-in fills, so a null in either is refused.
    if (!width || !height) {
        self->hostMisbehaving("clap_plugin_gui.size() was called with null outputs");
        return false;
    }
    return self->guiGetSize(width, height);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiCanResize(const clap_plugin* plugin) noexcept {
    auto* self = guiFrom(plugin, "can_resize");
    // Without a created GUI the answer is false, as for a window of fixed size.
    return self && self->guiCanResize();
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiGetResizeHints(const clap_plugin* plugin,
                                         clap_gui_resize_hints* hints) noexcept {
    auto* self = guiFrom(plugin, "get_resize_hints");
    if (!self) return false;
    if (!hints) {
        self->hostMisbehaving("clap_plugin_gui.get_resize_hints() was called with null hints");
        return false;
    }
    return self->guiGetResizeHints(hints);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiAdjustSize(const clap_plugin* plugin, uint32_t* width,
                                     uint32_t* height) noexcept {
    auto* self = guiFrom(plugin, "adjust_size");
    if (!self) return false;
    // guiAdjustSize reads and rewrites both values in place, so neither pointer may be null.
    if (!width || !height) {
        self->hostMisbehaving("clap_plugin_gui.adjust_size() was called with null sizes");
        return false;
    }
    return self->guiAdjustSize(width, height);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiSetSize(const clap_plugin* plugin, uint32_t width,
                                  uint32_t height) noexcept {
    auto* self = guiFrom(plugin, "set_size");
    if (!self) return false;
    // From Minimal checking up, the requested size is passed through guiAdjustSize on copies to
    // detect a skipped adjust_size. For example, 801x600 that the plug-in would adjust to 800x600
    // is reported as "801x600 instead of 800x600". Only a resizable GUI whose adjust succeeds is
    // checked.
    if constexpr (l >= CheckingLevel::Minimal) {
        uint32_t adjustedWidth = width, adjustedHeight = height;
        if (self->guiCanResize() && self->guiAdjustSize(&adjustedWidth, &adjustedHeight) &&
            (adjustedWidth != width || adjustedHeight != height)) {
            char msg[256];
            std::snprintf(msg, sizeof msg,
                          "clap_plugin_gui.set_size() was called with a size which was not "
                          "adjusted by clap_plugin_gui.adjust_size(): %ux%u instead of %ux%u",
                          width, height, adjustedWidth, adjustedHeight);
            self->hostMisbehaving(msg);
        }
    }
    // The report does not change the outcome: guiSetSize still gets the host's width and height as
    // given.
    return self->guiSetSize(width, height);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiSetParent(const clap_plugin* plugin, const clap_window* window) noexcept {
    auto* self = guiFrom(plugin, "set_parent");
    if (!self) return false;
    // A null parent window is reported and refused before the plug-in sees it.
    if (!window) {
        self->hostMisbehaving("clap_plugin_gui.set_parent() was called with a null window");
        return false;
    }
    return self->guiSetParent(window);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiSetTransient(const clap_plugin* plugin,
                                       const clap_window* window) noexcept {
    auto* self = guiFrom(plugin, "set_transient");
    if (!self) return false;
    // The same rule as set_parent applies: a null window is reported and refused.
    if (!window) {
        self->hostMisbehaving("clap_plugin_gui.set_transient() was called with a null window");
        return false;
    }
    return self->guiSetTransient(window);
}

template <MisbehaviourHandler h, CheckingLevel l>
void Plugin<h, l>::clapGuiSuggestTitle(const clap_plugin* plugin, const char* title) noexcept {
    auto* self = guiFrom(plugin, "suggest_title");
    // A null title is dropped without a report, so the plug-in only ever sees a non-null title.
    if (self && title) self->guiSuggestTitle(title);
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiShow(const clap_plugin* plugin) noexcept {
    auto* self = guiFrom(plugin, "show");
    // Show and hide reach the plug-in only while a GUI exists; otherwise the host gets false.
    return self && self->guiShow();
}

template <MisbehaviourHandler h, CheckingLevel l>
bool Plugin<h, l>::clapGuiHide(const clap_plugin* plugin) noexcept {
    auto* self = guiFrom(plugin, "hide");
    return self && self->guiHide();
}

template <MisbehaviourHandler h, CheckingLevel l>
const clap_plugin_gui Plugin<h, l>::_pluginGui = {clapGuiIsApiSupported,
                                                  clapGuiGetPreferredApi,
                                                  clapGuiCreate,
                                                  clapGuiDestroy,
                                                  clapGuiSetScale,
                                                  clapGuiGetSize,
                                                  clapGuiCanResize,
                                                  clapGuiGetResizeHints,
                                                  clapGuiAdjustSize,
                                                  clapGuiSetSize,
                                                  clapGuiSetParent,
                                                  clapGuiSetTransient,
                                                  clapGuiSuggestTitle,
                                                  clapGuiShow,
                                                  clapGuiHide};

} // namespace clap::helpers
