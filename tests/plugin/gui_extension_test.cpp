// The GUI operations of the plug-in object itself, without the base that normally stands in
// front of them: what each answers with and without an editor window.

#include "fake_host.h"
#include "plugin/trovane_plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#if TROVANE_WITH_EDITOR
#include "editor/editor.h"
#include "visage/headless/headless_window.h"
#endif

#include <deque>
#include <utility>
#include <vector>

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

// The host is offered the largest 980:714 size inside the one it asks, in physical pixels,
// never narrower than half the design width (times the display scale) nor wider than any
// screen; conforming that size again leaves it as it is.
TEST(EditorSize, IsTheLargestOfOurProportionsThatFits) {
    struct Case {
        std::uint32_t width, height;
        double scale;
        std::uint32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {980, 714, 1, 980, 714},
        {1960, 1428, 1, 1960, 1428},
        {1470, 1071, 1, 1470, 1071},
        {1400, 900, 1, 1235, 900},
        {700, 700, 1, 700, 510},
        {981, 715, 1, 981, 715},
        {1001, 714, 1, 980, 714},
        {980, 800, 1, 980, 714},
        {686, 500, 1, 686, 500},
        {10, 10, 1, 490, 357},
        {0, 0, 1, 490, 357},
        {5000, 0, 1, 490, 357},
        {10, 10, 2, 980, 714},
        {1200, 600, 1.5, 823, 600},
        {10, 10, std::nan(""), 490, 357},
        {UINT32_MAX, UINT32_MAX, 1, 7840, 5712},
        {UINT32_MAX, 1000, 1, 1372, 1000},
        {100000, UINT32_MAX, 2, 7840, 5712},
    };
    for (const Case& c : cases) {
        const EditorSize size = conformEditorSize(c.width, c.height, c.scale);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << " x " << c.height << " @" << c.scale;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << " x " << c.height << " @" << c.scale;
    }
    for (std::uint32_t w = 300; w < 3000; w += 7) {
        for (const std::uint32_t h : {w / 2, w * 714 / 980, w * 714 / 980 + 1, w}) {
            const EditorSize size = conformEditorSize(w, h, 1);
            const EditorSize again = conformEditorSize(size.width, size.height, 1);
            EXPECT_EQ(again.width, size.width) << w << " x " << h;
            EXPECT_EQ(again.height, size.height) << w << " x " << h;
            if (size.width > 490) { // not raised to the smallest size
                EXPECT_LE(size.width, w);
                EXPECT_LE(size.height, h);
            }
            EXPECT_NEAR(double(size.width) / size.height, 980.0 / 714.0, 2.0 / size.height);
        }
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

using Size = std::pair<std::uint32_t, std::uint32_t>;
using Sizes = std::vector<Size>;

// The editor embedded through set_parent into an off-screen window, for a host that offers its
// GUI extension. Resizing that window stands in for the host's window system, whose news of
// the host's own resizes reach the editor late.
class EditorResize : public ::testing::Test {
protected:
    void SetUp() override {
        visage::setWindowBackend(&backend);
        host.offerGui = true;
        plugin = std::make_unique<TrovanePlugin>(host.clap());
        plugin->clapPlugin()->init(plugin->clapPlugin());
        ASSERT_TRUE(plugin->guiCreate(kOwnApi, false));
        clap_window parent{};
        parent.api = kOwnApi;
        parent.ptr = reinterpret_cast<void*>(std::uintptr_t{0x1234});
        ASSERT_TRUE(plugin->guiSetParent(&parent));
        window = backend.lastWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(size(), Size(980, 714));
    }
    void TearDown() override {
        if (plugin) plugin->guiDestroy();
        plugin.reset();
        visage::setWindowBackend(nullptr);
    }

    // What a host does when its user resizes its window: adjust the size, then set it.
    Size hostSets(std::uint32_t width, std::uint32_t height) {
        EXPECT_TRUE(plugin->guiAdjustSize(&width, &height));
        EXPECT_TRUE(plugin->guiSetSize(width, height));
        return {width, height};
    }
    Size size() {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        EXPECT_TRUE(plugin->guiGetSize(&width, &height));
        return {width, height};
    }

    visage::HeadlessBackend backend{1.0f};
    FakeHost host;
    std::unique_ptr<TrovanePlugin> plugin;
    visage::HeadlessWindow* window = nullptr;
};

// A host window resized to 1300 x 950, then to 400 x 300, as a host sets it and as its window
// system reports it afterwards (each size the window had on the way): the editor takes each,
// and the host is asked for none of them.
TEST_F(EditorResize, SizesTheHostSetOrItsWindowReportsNeverComeBackAsRequests) {
    EXPECT_EQ(hostSets(1300, 950), Size(1300, 948));
    EXPECT_EQ(hostSets(400, 300), Size(490, 357));
    EXPECT_EQ(size(), Size(490, 357));
    for (const auto& [w, h] : Sizes{{1300, 950}, {1300, 948}, {400, 300}, {490, 357}}) {
        window->resizeFromHost(static_cast<int>(w), static_cast<int>(h));
        EXPECT_EQ(size(), Size(w, h));
    }
    EXPECT_FALSE(plugin->guiSetSize(1400, 900)); // not adjusted: conformed, and said so
    EXPECT_EQ(size(), Size(1235, 900));
    window->changeScale(2.0f);
    EXPECT_EQ(size(), Size(1235, 900));
    EXPECT_TRUE(host.resizeRequests.empty());
}

// A size the editor chooses itself (as a zoom of its own would) is asked for, once.
TEST_F(EditorResize, ASizeTheEditorChoosesIsAskedForOnce) {
    plugin->editor->setNativeWindowDimensions(1470, 1071);
    EXPECT_EQ(host.resizeRequests, (Sizes{{1470, 1071}}));
    EXPECT_EQ(size(), Size(1470, 1071));
}

// A host that answers each request by setting an older size of its own, later or from inside
// the request: whatever it sets, nothing more is asked, and the exchange ends at once.
TEST_F(EditorResize, AHostAnsweringWithOlderSizesSettles) {
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "answered inside the request" : "answered later");
        host.resizeRequests.clear();
        host.onResizeRequest = nullptr;
        Sizes history = {hostSets(1300, 950), hostSets(400, 300)};
        std::deque<Size> answers;
        host.onResizeRequest = [&](std::uint32_t, std::uint32_t) {
            const Size older = history[history.size() - 2];
            if (inside)
                history.push_back(hostSets(older.first, older.second));
            else
                answers.push_back(older);
        };
        plugin->editor->setNativeWindowDimensions(1470, 1071);
        int rounds = 0;
        for (; !answers.empty() && rounds < 10; ++rounds) {
            const Size older = answers.front();
            answers.pop_front();
            history.push_back(hostSets(older.first, older.second));
            window->resizeFromHost(static_cast<int>(older.first), static_cast<int>(older.second));
        }
        EXPECT_TRUE(answers.empty());
        EXPECT_LE(rounds, 1);
        EXPECT_EQ(host.resizeRequests, (Sizes{{1470, 1071}}));
        if (!inside) {
            EXPECT_EQ(size(), history.back());
        }
    }
}

// A host whose window system makes the editor's window its own size or scale, not the size the
// editor asked for (as a host's window sized before the editor is attached can).
class HostSizedBackend : public visage::WindowBackend {
public:
    std::unique_ptr<visage::Window> createPluginWindow(void*, int, int) override {
        auto window = std::make_unique<visage::HeadlessWindow>(width, height, scale);
        last = window.get();
        return window;
    }
    float defaultDpiScale() override { return 1.0f; }

    int width = 0;
    int height = 0;
    float scale = 1.0f;
    visage::HeadlessWindow* last = nullptr;
};

// Attached into a window of another size or scale, the editor takes the window's size and asks
// the host for nothing, then or in the frames after.
TEST(EditorAttach, AWindowOfAnotherSizeOrScaleIsFollowedAndNeverAskedBack) {
    struct Row {
        int width, height;
        float scale;
    };
    for (const Row& row :
         {Row{1300, 950, 1.0f}, Row{400, 300, 1.0f}, Row{980, 714, 2.0f}, Row{1470, 1071, 1.5f}}) {
        SCOPED_TRACE(::testing::Message()
                     << row.width << " x " << row.height << " at scale " << row.scale);
        HostSizedBackend backend;
        backend.width = row.width;
        backend.height = row.height;
        backend.scale = row.scale;
        visage::setWindowBackend(&backend);
        FakeHost host;
        host.offerGui = true;
        auto plugin = std::make_unique<TrovanePlugin>(host.clap());
        plugin->clapPlugin()->init(plugin->clapPlugin());
        ASSERT_TRUE(plugin->guiCreate(kOwnApi, false));
        clap_window parent{};
        parent.api = kOwnApi;
        parent.ptr = reinterpret_cast<void*>(std::uintptr_t{0x1234});
        EXPECT_TRUE(plugin->guiSetParent(&parent));
        ASSERT_NE(backend.last, nullptr);
        for (int frame = 0; frame < 4; ++frame) backend.last->paint();
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        EXPECT_TRUE(plugin->guiGetSize(&width, &height));
        EXPECT_EQ(Size(width, height), Size(row.width, row.height));
        EXPECT_EQ(backend.last->clientWidth(), row.width);
        EXPECT_EQ(backend.last->clientHeight(), row.height);
        EXPECT_TRUE(host.resizeRequests.empty());
        plugin->guiDestroy();
        plugin.reset();
        visage::setWindowBackend(nullptr);
    }
}
#endif

} // namespace
} // namespace trovane
