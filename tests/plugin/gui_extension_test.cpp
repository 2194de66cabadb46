// The GUI operations of the plug-in object itself, without the base that normally stands in
// front of them: what each answers with and without an editor window.

#include "plugin/trovane_plugin.h"
#include "fake_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#if TROVANE_WITH_EDITOR
#include "editor/editor.h"
#endif

namespace trovane {
namespace {

using testing::FakeHost;

// The embedded window system of the platform the library is built for.
#if defined(_WIN32)
constexpr const char* kOwnApi = CLAP_WINDOW_API_WIN32;
constexpr const char* kOtherApi = CLAP_WINDOW_API_X11;
#else
constexpr const char* kOwnApi = CLAP_WINDOW_API_X11;
constexpr const char* kOtherApi = CLAP_WINDOW_API_WIN32;
#endif

class GuiExtension : public ::testing::Test {
protected:
    GuiExtension() { plugin->clapPlugin()->init(plugin->clapPlugin()); }

    FakeHost host;
    std::unique_ptr<TrovanePlugin> plugin = std::make_unique<TrovanePlugin>(host.clap());
};

TEST_F(GuiExtension, OnlyTheEmbeddedWindowOfThePlatformIsSupported) {
    struct Case {
        const char* api;
        bool floating;
        bool supported;
    };
    const Case cases[] = {
        {kOwnApi, false, true},
        {kOwnApi, true, false},
        {kOtherApi, false, false},
        {kOtherApi, true, false},
        {CLAP_WINDOW_API_COCOA, false, false},
        {CLAP_WINDOW_API_WAYLAND, false, false},
        {"X11", false, false},
        {"", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugin->guiIsApiSupported(c.api, c.floating), c.supported)
            << (c.api ? c.api : "(null)") << (c.floating ? " floating" : " embedded");
}

TEST_F(GuiExtension, AFloatingWindowIsNeverCreated) {
    for (const char* api : {kOwnApi, kOtherApi, "", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(plugin->guiCreate(api, true));
        EXPECT_EQ(plugin->editor, nullptr);
    }
}

TEST_F(GuiExtension, WithoutAWindowEveryWindowCallAnswersFalseAndWritesNothing) {
    std::uint32_t width = 7;
    std::uint32_t height = 9;
    clap_gui_resize_hints untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    clap_gui_resize_hints hints = untouched;
    clap_window parent{};
    parent.api = kOwnApi;
    parent.ptr = reinterpret_cast<void*>(std::uintptr_t{0x1234});

    EXPECT_FALSE(plugin->guiGetSize(&width, &height));
    EXPECT_FALSE(plugin->guiGetResizeHints(&hints));
    EXPECT_FALSE(plugin->guiAdjustSize(&width, &height));
    EXPECT_FALSE(plugin->guiSetSize(980, 714));
    EXPECT_FALSE(plugin->guiSetParent(&parent));
    EXPECT_FALSE(plugin->guiSetScale(2.0));
    EXPECT_TRUE(plugin->guiCanResize());
    EXPECT_EQ(width, 7u);
    EXPECT_EQ(height, 9u);
    EXPECT_EQ(std::memcmp(&hints, &untouched, sizeof hints), 0);

    // Nothing to destroy, twice over.
    plugin->guiDestroy();
    plugin->guiDestroy();
    EXPECT_EQ(plugin->editor, nullptr);
}

#if TROVANE_WITH_EDITOR
TEST_F(GuiExtension, CreateLeavesTheApiToTheSupportQueryAndKeepsAnExistingWindow) {
    // The host asks guiIsApiSupported first; create itself does not look at the text.
    ASSERT_TRUE(plugin->guiCreate(CLAP_WINDOW_API_COCOA, false));
    Window* first = plugin->editor.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(plugin->guiCreate(kOwnApi, false));
    EXPECT_EQ(plugin->editor.get(), first);

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(plugin->guiGetSize(&width, &height));
    EXPECT_EQ(static_cast<int>(width), first->nativeWidth());
    EXPECT_EQ(static_cast<int>(height), first->nativeHeight());

    clap_gui_resize_hints hints{};
    ASSERT_TRUE(plugin->guiGetResizeHints(&hints));
    EXPECT_TRUE(hints.can_resize_horizontally);
    EXPECT_TRUE(hints.can_resize_vertically);
    EXPECT_TRUE(hints.preserve_aspect_ratio);
    EXPECT_EQ(hints.aspect_ratio_width, 980u);
    EXPECT_EQ(hints.aspect_ratio_height, 714u);
    EXPECT_FALSE(plugin->guiSetScale(1.5));

    plugin->guiDestroy();
    EXPECT_EQ(plugin->editor, nullptr);
    plugin->guiDestroy();
    EXPECT_EQ(plugin->editor, nullptr);
    EXPECT_FALSE(plugin->guiGetSize(&width, &height));
}
#endif

} // namespace
} // namespace trovane
