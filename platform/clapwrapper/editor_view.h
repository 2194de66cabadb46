#pragma once

// The plug-in's editor as a VST3 view: the host's parent window becomes the CLAP GUI's parent,
// sizes go both ways, and on Linux the host's run loop (from the frame) drives the GUI's
// timers and file descriptors. Removing the view destroys the GUI; attaching again creates it.

#include <clap/clap.h>
#include <vst3/view.h>

#include "clapwrapper/com.h"

namespace clapwrapper {

class Component;

class EditorView final : public IPlugView, public IPlugViewContentScaleSupport {
public:
#if defined(_WIN32)
    static constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
    static constexpr const char* kPlatformType = kPlatformTypeHWND;
#else
    static constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
    static constexpr const char* kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif

    explicit EditorView(Component& owner);

    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override {
        return _refs.add();
    }
    uint32 release() override;

    tresult isPlatformTypeSupported(FIDString type) override;
    tresult attached(void* parent, FIDString type) override;
    tresult removed() override;
    tresult onWheel(float distance) override;
    tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult getSize(ViewRect* size) override;
    tresult onSize(ViewRect* newSize) override;
    tresult onFocus(TBool state) override;
    tresult setFrame(IPlugFrame* frame) override;
    tresult canResize() override;
    tresult checkSizeConstraint(ViewRect* rect) override;

    tresult setContentScaleFactor(float factor) override;

    // The plug-in's gui.request_resize: IPlugFrame::resizeView resizes the host window, which
    // then calls onSize. False when resizeView gives no kResultOk or there is no frame.
    bool resizeFromPlugin(uint32_t width, uint32_t height) noexcept;
    // The component is being terminated: the GUI goes, the view stays an empty shell.
    void ownerTerminating() noexcept;

private:
    ~EditorView();
    bool ensureCreated() noexcept;
    void destroyGui() noexcept;

    RefCount _refs;
    Component* _owner; // referenced
    Ref<IPlugFrame> _frame;
    bool _created = false;
    bool _attached = false;
    bool _inResize = false;
    ViewRect _rect{0, 0, 0, 0};
};

} // namespace clapwrapper
