#include "visage/win32/win32_key_hook.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace visage {

namespace {

struct ThreadHook {
    DWORD thread = 0;
    HHOOK hook = nullptr;
    std::vector<KeyHookTarget*> targets;
};

// Each UI thread has its own hook; every access is from the thread itself except the list.
std::mutex g_mutex;
std::vector<ThreadHook> g_hooks;

ThreadHook* hookOf(DWORD thread) {
    for (ThreadHook& entry : g_hooks)
        if (entry.thread == thread) return &entry;
    return nullptr;
}

bool isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
           message == WM_DEADCHAR;
}

KeyHookTarget* targetFor(HWND window) {
    std::lock_guard lock(g_mutex);
    ThreadHook* entry = hookOf(GetCurrentThreadId());
    if (!entry) return nullptr;
    for (KeyHookTarget* target : entry->targets)
        if (target->keyHookWindow() == window) return target;
    return nullptr;
}

HHOOK hookHandle() {
    std::lock_guard lock(g_mutex);
    ThreadHook* entry = hookOf(GetCurrentThreadId());
    return entry ? entry->hook : nullptr;
}

LRESULT CALLBACK getMessageHook(int code, WPARAM remove, LPARAM message_pointer) {
    const HHOOK hook = hookHandle();
    // Only messages leaving the queue: a look with PM_NOREMOVE must not act twice.
    if (code == HC_ACTION && remove == PM_REMOVE) {
        MSG* message = reinterpret_cast<MSG*>(message_pointer);
        if (isKeyMessage(message->message) && message->hwnd) {
            if (KeyHookTarget* target = targetFor(message->hwnd)) {
                if (target->takeKeyMessage(*message)) {
                    message->message = WM_NULL;
                    message->wParam = 0;
                    message->lParam = 0;
                }
            }
        }
    }
    return CallNextHookEx(hook, code, remove, message_pointer);
}

} // namespace

void addKeyHookTarget(KeyHookTarget* target) {
    if (!target) return;
    const DWORD thread = GetCurrentThreadId();
    std::lock_guard lock(g_mutex);
    ThreadHook* entry = hookOf(thread);
    if (!entry) {
        // A hook on a thread of this process takes no module: one would pin the library in
        // memory until the hook goes.
        const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &getMessageHook, nullptr, thread);
        // Without the hook keys still arrive through the host's loop, as far as it passes them.
        g_hooks.push_back({thread, hook, {}});
        entry = &g_hooks.back();
    }
    if (std::find(entry->targets.begin(), entry->targets.end(), target) == entry->targets.end())
        entry->targets.push_back(target);
}

void removeKeyHookTarget(KeyHookTarget* target) {
    std::lock_guard lock(g_mutex);
    for (auto it = g_hooks.begin(); it != g_hooks.end(); ++it) {
        std::erase(it->targets, target);
        if (it->targets.empty()) {
            if (it->hook) UnhookWindowsHookEx(it->hook);
            g_hooks.erase(it);
            return;
        }
    }
}

} // namespace visage
