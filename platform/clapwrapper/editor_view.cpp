#include "clapwrapper/editor_view.h"

#include "clapwrapper/component.h"
#include "clapwrapper/thread_roles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace clapwrapper {
namespace {

// The largest side a host window may ask for or be given.
constexpr int64_t kMaxSide = 65535;

// A side of a host's rectangle, from its edges in 64 bits: 0 when they are the wrong way
// round, kMaxSide at most.
uint32_t side(int32 from, int32 to) {
    return static_cast<uint32_t>(std::clamp(int64_t{to} - from, int64_t{0}, kMaxSide));
}

// Places a side of the given length at `from`, moving it back where its far edge would pass
// the largest coordinate.
void place(int32& from, int32& to, uint32_t length) {
    const int64_t n = std::min<int64_t>(length, kMaxSide);
    const int64_t start = std::min<int64_t>(from, INT32_MAX - n);
    from = static_cast<int32>(start);
    to = static_cast<int32>(start + n);
}

} // namespace

EditorView::EditorView(Component& owner) : _owner(&owner) {
    _owner->addRef();
}

EditorView::~EditorView() {
    if (_owner != nullptr) {
        destroyGui();
#if !defined(_WIN32)
        _owner->runLoop().attach(nullptr); // the frame's loop goes with the view
#endif
        _owner->viewGone(this);
        _owner->release();
    }
}

tresult EditorView::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (answerAs<IPlugView>(this, iid, obj) ||
        answerAs<IPlugViewContentScaleSupport>(this, iid, obj) ||
        answerAs<FUnknown>(static_cast<IPlugView*>(this), iid, obj))
        return kResultOk;
    return noInterface(obj);
}

uint32 EditorView::release() {
    return _refs.release([this] { delete this; });
}

bool EditorView::ensureCreated() noexcept {
    if (_created) return true;
    if (_owner == nullptr || _owner->gui() == nullptr) return false;
    RoleScope main(ThreadRole::Main);
    _created = _owner->gui()->create(_owner->plugin(), kWindowApi, false);
    return _created;
}

void EditorView::destroyGui() noexcept {
    if (!_created || _owner == nullptr || _owner->gui() == nullptr) return;
    RoleScope main(ThreadRole::Main);
    _owner->gui()->destroy(_owner->plugin());
    _created = false;
    _attached = false;
}

void EditorView::ownerTerminating() noexcept {
    destroyGui();
#if !defined(_WIN32)
    _owner->runLoop().attach(nullptr);
#endif
    _frame.reset();
    // Keeps the reference on the owner; released with the view.
}

tresult EditorView::isPlatformTypeSupported(FIDString type) {
    return type != nullptr && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult EditorView::attached(void* parent, FIDString type) {
    if (parent == nullptr || isPlatformTypeSupported(type) != kResultTrue) return kInvalidArgument;
    if (_attached) return kResultFalse;
    if (!ensureCreated()) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    clap_window window{};
    window.api = kWindowApi;
#if defined(_WIN32)
    window.win32 = parent;
#else
    window.x11 = static_cast<clap_xwnd>(reinterpret_cast<std::uintptr_t>(parent));
#endif
    const clap_plugin_gui* gui = _owner->gui();
    const clap_plugin* plugin = _owner->plugin();
    if (!gui->set_parent(plugin, &window)) return kResultFalse;
    // A host that already sized its window gets the editor at that size.
    if (_rect.right > _rect.left && _rect.bottom > _rect.top && gui->can_resize(plugin)) {
        uint32_t w = static_cast<uint32_t>(_rect.getWidth());
        uint32_t h = static_cast<uint32_t>(_rect.getHeight());
        if (gui->adjust_size(plugin, &w, &h)) gui->set_size(plugin, w, h);
    }
    gui->show(plugin);
    _attached = true;
    return kResultOk;
}

tresult EditorView::removed() {
    if (!_attached) return kResultFalse;
    destroyGui();
    _owner->onIdle(); // edits made just before closing still reach the host
    return kResultOk;
}

tresult EditorView::onWheel(float) {
    return kResultFalse;
}
tresult EditorView::onKeyDown(char16, int16, int16) {
    return kResultFalse;
}
tresult EditorView::onKeyUp(char16, int16, int16) {
    return kResultFalse;
}
tresult EditorView::onFocus(TBool) {
    return kResultOk;
}

tresult EditorView::getSize(ViewRect* size) {
    if (size == nullptr) return kInvalidArgument;
    if (!ensureCreated()) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    uint32_t w = 0, h = 0;
    if (!_owner->gui()->get_size(_owner->plugin(), &w, &h)) return kResultFalse;
    _rect = {0, 0, static_cast<int32>(w), static_cast<int32>(h)};
    *size = _rect;
    return kResultOk;
}

tresult EditorView::onSize(ViewRect* newSize) {
    if (newSize == nullptr) return kInvalidArgument;
    uint32_t w = side(newSize->left, newSize->right);
    uint32_t h = side(newSize->top, newSize->bottom);
    _rect = {0, 0, static_cast<int32>(w), static_cast<int32>(h)};
    if (!_created) return kResultOk; // applied when the GUI is made
    RoleScope main(ThreadRole::Main);
    const clap_plugin_gui* gui = _owner->gui();
    const clap_plugin* plugin = _owner->plugin();
    if (!gui->can_resize(plugin)) return kResultFalse;
    if (!gui->adjust_size(plugin, &w, &h)) return kResultFalse;
    _inResize = true;
    const bool ok = gui->set_size(plugin, w, h);
    _inResize = false;
    return ok ? kResultOk : kResultFalse;
}

tresult EditorView::setFrame(IPlugFrame* frame) {
    _frame.share(frame);
    if (_owner == nullptr) return kResultOk;
#if !defined(_WIN32)
    Linux::IRunLoop* loop = queryAs<Linux::IRunLoop>(frame);
    _owner->runLoop().attach(loop); // keeps a reference of its own
    if (loop != nullptr) loop->release();
#endif
    return kResultOk;
}

tresult EditorView::canResize() {
    if (!ensureCreated()) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    return _owner->gui()->can_resize(_owner->plugin()) ? kResultTrue : kResultFalse;
}

tresult EditorView::checkSizeConstraint(ViewRect* rect) {
    if (rect == nullptr) return kInvalidArgument;
    if (!ensureCreated()) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    uint32_t w = side(rect->left, rect->right);
    uint32_t h = side(rect->top, rect->bottom);
    if (!_owner->gui()->adjust_size(_owner->plugin(), &w, &h)) return kResultFalse;
    // The nearest size the editor takes, at the rectangle's corner where it fits there.
    place(rect->left, rect->right, w);
    place(rect->top, rect->bottom, h);
    return kResultOk;
}

tresult EditorView::setContentScaleFactor(float factor) {
    if (!(factor > 0)) return kInvalidArgument;
    if (!ensureCreated()) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    return _owner->gui()->set_scale(_owner->plugin(), factor) ? kResultOk : kResultFalse;
}

bool EditorView::resizeFromPlugin(uint32_t width, uint32_t height) noexcept {
    if (_inResize) return true; // the size the host is applying right now
    if (!_frame) return false;
    ViewRect rect{0, 0, static_cast<int32>(width), static_cast<int32>(height)};
    _inResize = true;
    const bool ok = _frame->resizeView(this, &rect) == kResultOk;
    _inResize = false;
    if (ok) _rect = rect;
    return ok;
}

} // namespace clapwrapper
