#pragma once

#include "visage/ui/clipboard.h"

#include <windows.h>

namespace visage {

// The system clipboard's Unicode text, opened on behalf of one of our windows. It serves the
// kit's clipboard from construction to destruction. UI thread only.
class Win32Clipboard : public ClipboardBackend {
public:
    explicit Win32Clipboard(HWND owner);
    ~Win32Clipboard() override;

    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;

    std::string clipboardText() override;
    void setClipboardText(const std::string& utf8) override;

private:
    bool open();

    HWND owner_;
};

} // namespace visage
