#include "clapwrapper/run_loop.h"

#include "clapwrapper/component.h"

#include <algorithm>
#include <new>

namespace clapwrapper {

// One timer or descriptor as the run loop sees it. The run loop may keep a reference after
// we unregister it, so it forgets its owner then and does nothing more.
class RunLoopServices::Handler final : public Linux::ITimerHandler, public Linux::IEventHandler {
public:
    enum class Kind { Idle, Timer, Fd };
    Handler(Component* owner, Kind kind, clap_id timer, int fd)
        : _owner(owner), _kind(kind), _timer(timer), _fd(fd) {}

    tresult queryInterface(const TUID iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        if (answerAs<Linux::ITimerHandler>(this, iid, obj) ||
            answerAs<Linux::IEventHandler>(this, iid, obj) ||
            answerAs<FUnknown>(static_cast<Linux::ITimerHandler*>(this), iid, obj))
            return kResultOk;
        return noInterface(obj);
    }
    uint32 addRef() override { return _refs.add(); }
    uint32 release() override {
        return _refs.release([this] { delete this; });
    }

    void onTimer() override {
        if (_owner == nullptr) return;
        if (_kind == Kind::Idle)
            _owner->onIdle();
        else if (_kind == Kind::Timer)
            _owner->onPluginTimer(_timer);
    }
    void onFDIsSet(Linux::FileDescriptor fd) override {
        if (_owner != nullptr && _kind == Kind::Fd && fd == _fd) _owner->onPluginFd(_fd, _flags);
    }

    void forget() { _owner = nullptr; }
    void setFlags(clap_posix_fd_flags_t flags) { _flags = flags; }

private:
    ~Handler() = default;

    RefCount _refs;
    Component* _owner;
    Kind _kind;
    clap_id _timer;
    int _fd;
    clap_posix_fd_flags_t _flags = 0;
};

RunLoopServices::~RunLoopServices() {
    attach(nullptr);
    clear();
}

void RunLoopServices::attach(Linux::IRunLoop* loop) {
    if (loop == _loop.get()) return;
    unregisterAll();
    _loop.share(loop);
    registerAll();
}

void RunLoopServices::registerAll() {
    if (!_loop) return;
    _idle = new (std::nothrow) Handler(&_owner, Handler::Kind::Idle, CLAP_INVALID_ID, -1);
    if (_idle != nullptr) _loop->registerTimer(_idle, kIdlePeriodMs);
    for (Timer& t : _timers) _loop->registerTimer(t.handler, t.periodMs);
    for (Fd& f : _fds) _loop->registerEventHandler(f.handler, f.fd);
}

void RunLoopServices::unregisterAll() {
    if (!_loop) return;
    if (_idle != nullptr) {
        _loop->unregisterTimer(_idle);
        _idle->forget();
        _idle->release();
        _idle = nullptr;
    }
    for (Timer& t : _timers) _loop->unregisterTimer(t.handler);
    for (Fd& f : _fds) _loop->unregisterEventHandler(f.handler);
}

bool RunLoopServices::addTimer(uint32_t periodMs, clap_id* id) {
    if (id == nullptr) return false;
    auto* handler = new (std::nothrow) Handler(&_owner, Handler::Kind::Timer, _nextTimerId, -1);
    if (handler == nullptr) return false;
    const Timer t{_nextTimerId++, std::max<uint32_t>(periodMs, 1), handler};
    _timers.push_back(t);
    if (_loop) _loop->registerTimer(t.handler, t.periodMs);
    *id = t.id;
    return true;
}

bool RunLoopServices::removeTimer(clap_id id) {
    auto it =
        std::find_if(_timers.begin(), _timers.end(), [&](const Timer& t) { return t.id == id; });
    if (it == _timers.end()) return false;
    if (_loop) _loop->unregisterTimer(it->handler);
    it->handler->forget();
    it->handler->release();
    _timers.erase(it);
    return true;
}

bool RunLoopServices::addFd(int fd, clap_posix_fd_flags_t flags) {
    if (fd < 0) return false;
    for (const Fd& f : _fds)
        if (f.fd == fd) return false;
    auto* handler = new (std::nothrow) Handler(&_owner, Handler::Kind::Fd, CLAP_INVALID_ID, fd);
    if (handler == nullptr) return false;
    handler->setFlags(flags);
    _fds.push_back({fd, flags, handler});
    if (_loop) _loop->registerEventHandler(handler, fd);
    return true;
}

bool RunLoopServices::modifyFd(int fd, clap_posix_fd_flags_t flags) {
    for (Fd& f : _fds)
        if (f.fd == fd) {
            f.flags = flags;
            f.handler->setFlags(flags);
            return true;
        }
    return false;
}

bool RunLoopServices::removeFd(int fd) {
    auto it = std::find_if(_fds.begin(), _fds.end(), [&](const Fd& f) { return f.fd == fd; });
    if (it == _fds.end()) return false;
    if (_loop) _loop->unregisterEventHandler(it->handler);
    it->handler->forget();
    it->handler->release();
    _fds.erase(it);
    return true;
}

void RunLoopServices::clear() {
    while (!_timers.empty()) removeTimer(_timers.back().id);
    while (!_fds.empty()) removeFd(_fds.back().fd);
}

} // namespace clapwrapper
