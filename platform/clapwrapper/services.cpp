// The plug-in's clap_host calls, served on the main thread: parameter edits to the host's
// handler, params.request_flush while inactive, request_callback, restarts and resizes.

#include "clapwrapper/component.h"

#include "clapwrapper/editor_view.h"
#include "clapwrapper/thread_roles.h"

namespace clapwrapper {
namespace {

// An input event list that is always empty: size reports zero and get returns null. It is handed
// to params.flush.
uint32_t CLAP_ABI emptySize(const clap_input_events*) {
    return 0;
}
const clap_event_header* CLAP_ABI emptyGet(const clap_input_events*, uint32_t) {
    return nullptr;
}
const clap_input_events kNoEvents = {nullptr, emptySize, emptyGet};

// Upper bound on each side of an editor size the plug-in may request.
constexpr uint32_t kMaxEditorSide = 65535;

} // namespace

// The plug-in passes back the clap_host the wrapper gave it, and its host_data holds the owning
// Component. A null host gives null.
Component* Component::from(const clap_host* host) {
    return host != nullptr ? static_cast<Component*>(host->host_data) : nullptr;
}

// A role set by a RoleScope wins. Only on a thread with no role does the thread id decide,
// compared against the recorded main thread.
bool Component::isMainThread() const noexcept {
    const ThreadRole role = currentRole();
    return role == ThreadRole::Main ||
           (role == ThreadRole::None && std::this_thread::get_id() == _mainThread);
}

bool Component::isAudioThread() const noexcept {
    const ThreadRole role = currentRole();
    return role == ThreadRole::Audio ||
           (role == ThreadRole::None && std::this_thread::get_id() != _mainThread);
}

void Component::hostRequestFlush() noexcept {
    // Active: the next process takes the plug-in's pending edits. Inactive: the idle tick.
    _flushRequested.store(true);
}

void Component::hostRequestCallback() noexcept {
    _callbackRequested.store(true);
}

void Component::hostRequestRestart() noexcept {
    _restartRequested.store(true);
}

void Component::hostLatencyChanged() noexcept {
    _latencyChanged.store(true);
}

// Ignored off the main thread or without a plug-in. Only a full rescan while inactive rebuilds the
// parameter table, keeping its MIDI flag. The resulting restart bits are held back while restarts
// are held, or sent to the handler at once.
void Component::hostRescanParams(clap_param_rescan_flags flags) noexcept {
    if (!isMainThread() || _plugin == nullptr) return;
    int32 restart = 0;
    if ((flags & CLAP_PARAM_RESCAN_ALL) && !_active.load()) {
        const bool midi = _paramTable.hasMidi();
        _paramTable.build(_plugin, _params, midi);
        restart |=
            Vst::kParamTitlesChanged | Vst::kParamValuesChanged | Vst::kMidiCCAssignmentChanged;
    }
    if (flags & CLAP_PARAM_RESCAN_VALUES) restart |= Vst::kParamValuesChanged;
    if (flags & (CLAP_PARAM_RESCAN_INFO | CLAP_PARAM_RESCAN_TEXT))
        restart |= Vst::kParamValuesChanged | Vst::kParamTitlesChanged;
    if (restart == 0) return;
    if (_holdingRestarts)
        _heldRestarts |= restart;
    else if (_handler)
        _handler->restartComponent(restart);
}

void Component::hostMarkDirty() noexcept {
    if (isMainThread() && _handler2) _handler2->setDirty(1);
}

// Zero or oversized sides are refused. Off the main thread the size is packed for the idle tick,
// with the width in the high 32 bits plus one, so zero means none: 800 by 600 packs as (800 << 32
// | 600) + 1. A later request overwrites an unserved one, and true is returned before the view has
// seen it.
bool Component::hostRequestResize(uint32_t width, uint32_t height) noexcept {
    if (width == 0 || height == 0 || width > kMaxEditorSide || height > kMaxEditorSide)
        return false;
    if (!isMainThread()) {
        _pendingResize.store(((uint64_t{width} << 32) | height) + 1);
        return true;
    }
    return _view != nullptr && _view->resizeFromPlugin(width, height);
}

// Forgets the view only if it is the current one, then drains queued edits to the handler.
void Component::viewGone(EditorView* view) noexcept {
    if (_view == view) _view = nullptr;
    drainEdits();
}

// Runs only while inactive and when the params extension has flush. The call runs under the Main
// role so the plug-in's thread checks pass, and its output goes to _outList.
void Component::flushOnMainThread() noexcept {
    if (_plugin == nullptr || _params == nullptr || _params->flush == nullptr || _active.load())
        return;
    RoleScope main(ThreadRole::Main);
    _params->flush(_plugin, &kNoEvents, &_outList);
}

void Component::drainEdits() noexcept {
    Edit edit;
    // Every queued edit is popped even without a handler, so the queue is emptied either way.
    while (_edits.pop(edit)) {
        if (!_handler) continue;
        switch (edit.kind) {
        case Edit::Begin:
            _handler->beginEdit(edit.id);
            break;
        case Edit::Perform:
            _handler->performEdit(edit.id, edit.value);
            break;
        case Edit::End:
            _handler->endEdit(edit.id);
            break;
        }
    }
}

// Each flag is taken with exchange, so each request is served once per setting. A restart request
// means both IO and latency changed, and a pending resize is unpacked by undoing the plus one.
void Component::onIdle() noexcept {
    if (_plugin == nullptr) return;
    RoleScope main(ThreadRole::Main);
    if (!_active.load() && _flushRequested.exchange(false)) flushOnMainThread();
    drainEdits();
    if (_callbackRequested.exchange(false)) _plugin->on_main_thread(_plugin);
    int32 restart = 0;
    if (_restartRequested.exchange(false)) restart |= Vst::kIoChanged | Vst::kLatencyChanged;
    if (_latencyChanged.exchange(false)) restart |= Vst::kLatencyChanged;
    if (restart != 0 && _handler) _handler->restartComponent(restart);
    if (const uint64_t packed = _pendingResize.exchange(0); packed != 0 && _view != nullptr)
        _view->resizeFromPlugin(static_cast<uint32_t>((packed - 1) >> 32),
                                static_cast<uint32_t>((packed - 1) & 0xFFFFFFFF));
}

// Timer and fd callbacks reach the plug-in under the Main role, and are dropped when the plug-in
// or the extension is gone.
void Component::onPluginTimer(clap_id id) noexcept {
    if (_plugin == nullptr || _timerSupport == nullptr) return;
    RoleScope main(ThreadRole::Main);
    _timerSupport->on_timer(_plugin, id);
}

void Component::onPluginFd(int fd, clap_posix_fd_flags_t flags) noexcept {
    if (_plugin == nullptr || _fdSupport == nullptr) return;
    RoleScope main(ThreadRole::Main);
    _fdSupport->on_fd(_plugin, fd, flags);
}

} // namespace clapwrapper
