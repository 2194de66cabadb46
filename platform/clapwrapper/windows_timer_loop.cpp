/*
 * Implements a run loop whose only service is timers, driven by WM_TIMER messages sent to a
 * message-only window. The window's user data points to its loop, so the shared window procedure
 * can find the loop and fire the matching handler. A loop holds a reference on each handler until
 * that handler is unregistered or the loop dies. All loops share one window class counted by its
 * users, and a window is destroyed directly only on the thread that made it.
 */
#include "clapwrapper/windows_timer_loop.h"

#include "clapwrapper/com.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <new>
#include <vector>

namespace clapwrapper {
namespace {

// Finds the handle of the module holding this code from one of its own addresses. The reference
// count is left unchanged, so nothing has to free the handle.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

class TimerLoop final : public Linux::IRunLoop {
public:
    bool open();

    tresult queryInterface(const TUID iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        if (answerAs<Linux::IRunLoop>(this, iid, obj) || answerAs<FUnknown>(this, iid, obj))
            return kResultOk;
        return noInterface(obj);
    }
    uint32 addRef() override { return _refs.add(); }
    uint32 release() override {
        return _refs.release([this] { delete this; });
    }

    tresult registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override {
        return kNotImplemented;
    }
    tresult unregisterEventHandler(Linux::IEventHandler*) override { return kNotImplemented; }
    tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override;
    tresult unregisterTimer(Linux::ITimerHandler* handler) override;

private:
    struct Timer {
        UINT_PTR id;
        Linux::ITimerHandler* handler; // referenced
    };

    ~TimerLoop();
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);
    void fire(UINT_PTR id);

    RefCount _refs;
    HWND _window = nullptr;
    std::vector<Timer> _timers;
    UINT_PTR _nextId = 1;
};

// The window class lives while any loop does; a module unloaded with it registered would leave
// the class pointing at code that is gone.
int gClassUsers = 0;
ATOM gClass = 0;

// Built once from the module handle, so copies of this module loaded at different addresses
// register distinct classes.
const wchar_t* className() {
    static wchar_t name[64] = {};
    if (name[0] == 0)
        std::swprintf(
            name, 64, L"clapwrapper.timers.%llx",
            static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(thisModule())));
    return name;
}

// Only the first user registers the class; later users share its result. Each call counts a user
// even on failure, so every call must be paired with releaseClass.
bool acquireClass(WNDPROC procedure) {
    if (gClassUsers++ > 0) return gClass != 0;
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = thisModule();
    description.lpszClassName = className();
    gClass = RegisterClassExW(&description);
    // A class left behind by an earlier load of this module at the same address is replaced.
    if (gClass == 0 && GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        UnregisterClassW(className(), thisModule());
        gClass = RegisterClassExW(&description);
    }
    return gClass != 0;
}

void releaseClass() {
    if (--gClassUsers > 0) return;
    if (gClass != 0) UnregisterClassW(className(), thisModule());
    gClass = 0;
}

// Each failure path gives back its class use and leaves _window null, so the destructor then does
// nothing.
bool TimerLoop::open() {
    if (!acquireClass(&TimerLoop::procedure)) {
        releaseClass();
        return false;
    }
    _window = CreateWindowExW(0, className(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              thisModule(), nullptr);
    if (_window == nullptr) {
        releaseClass();
        return false;
    }
    SetWindowLongPtrW(_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

TimerLoop::~TimerLoop() {
    if (_window == nullptr) return;
    for (Timer& t : _timers) {
        KillTimer(_window, t.id);
        t.handler->release();
    }
    // Cleared first, so a WM_TIMER still queued finds no loop and falls through to DefWindowProcW.
    SetWindowLongPtrW(_window, GWLP_USERDATA, 0);
    if (GetWindowThreadProcessId(_window, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(_window);
        releaseClass();
    } else {
        // Only the thread that made a window may destroy it; a host that terminates elsewhere
        // gets it closed there (the class stays registered while the window may live).
        PostMessageW(_window, WM_CLOSE, 0, 0);
    }
}

// Clamps the period to the range SetTimer takes. Ids only grow and are never reused, and the
// handler is referenced only once its timer is set.
tresult TimerLoop::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) {
    if (handler == nullptr) return kInvalidArgument;
    const UINT period = ms < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM
                        : ms > 0x7FFFFFFF       ? 0x7FFFFFFF
                                                : static_cast<UINT>(ms);
    const UINT_PTR id = _nextId++;
    if (SetTimer(_window, id, period, nullptr) == 0) return kInternalError;
    handler->addRef();
    _timers.push_back({id, handler});
    return kResultOk;
}

// Removes the first timer registered for this handler and releases the handler after it is out of
// the list.
tresult TimerLoop::unregisterTimer(Linux::ITimerHandler* handler) {
    for (auto it = _timers.begin(); it != _timers.end(); ++it)
        if (it->handler == handler) {
            KillTimer(_window, it->id);
            Linux::ITimerHandler* gone = it->handler;
            _timers.erase(it);
            gone->release();
            return kResultOk;
        }
    return kInvalidArgument;
}

// Returns right after the handler runs, so the loop never walks a vector the handler may have
// changed.
void TimerLoop::fire(UINT_PTR id) {
    for (const Timer& t : _timers)
        if (t.id == id) {
            // The handler may unregister itself, or the last reference to this loop may go,
            // while it runs.
            Linux::ITimerHandler* handler = t.handler;
            handler->addRef();
            addRef();
            handler->onTimer();
            handler->release();
            release();
            return;
        }
}

LRESULT CALLBACK TimerLoop::procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_TIMER) {
        if (auto* self = reinterpret_cast<TimerLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            self->fire(static_cast<UINT_PTR>(w));
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, w, l);
}

} // namespace

// When open fails, the release deletes the loop; its destructor does nothing because no window
// exists.
Linux::IRunLoop* createWindowsTimerLoop() {
    auto* loop = new (std::nothrow) TimerLoop;
    if (loop == nullptr) return nullptr;
    if (!loop->open()) {
        loop->release();
        return nullptr;
    }
    return loop;
}

} // namespace clapwrapper
