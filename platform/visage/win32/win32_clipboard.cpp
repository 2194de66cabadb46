#include "visage/win32/win32_clipboard.h"

#include "visage/win32/win32_text.h"

#include <cstring>

namespace visage {

namespace {

// Another program may hold the clipboard for a moment.
constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenRetryMs = 10;

} // namespace

Win32Clipboard::Win32Clipboard(HWND owner) : owner_(owner) {
    addClipboardBackend(this);
}

Win32Clipboard::~Win32Clipboard() {
    removeClipboardBackend(this);
}

bool Win32Clipboard::open() {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // A window that is gone cannot own the clipboard; null opens it for the task.
        if (OpenClipboard(IsWindow(owner_) ? owner_ : nullptr)) return true;
        Sleep(kOpenRetryMs);
    }
    return false;
}

std::string Win32Clipboard::clipboardText() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !open()) return {};
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            // The text ends at its zero, but never beyond the memory block.
            const size_t capacity = GlobalSize(data) / sizeof(char16_t);
            size_t length = 0;
            while (length < capacity && units[length] != 0) ++length;
            text = utf16ToUtf8(std::u16string_view(units, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Win32Clipboard::setClipboardText(const std::string& utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    const size_t bytes = (units.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return;
    }
    std::memcpy(target, units.c_str(), bytes);
    GlobalUnlock(memory);
    if (!open()) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    // On success the system owns the memory.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    CloseClipboard();
}

} // namespace visage
