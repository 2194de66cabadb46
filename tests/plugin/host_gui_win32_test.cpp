// The editor of the built Windows library embedded in a host's window, driven through the
// host's message loop and timer as a Windows host would: its picture is read back from the
// window, a drag sent to the window reaches the host as a gesture, and a name typed into the
// save box becomes a preset file.

#include "clap_host/host.h"
#include "editor/presets.h"
#include "loaded_plugin.h"
#include "test_support/editor_spots.h"
#include "test_support/win32_parent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace trovane {
namespace {

using claphost::Host;
using claphost::OutputEvents;
using claphost::PluginLibrary;
using namespace testing::editor_spots;
using testing::Win32Parent;

// The SAVE button of the preset bar, in the editor's logical pixels.
constexpr double kSaveX = 802.0;
constexpr double kSaveY = 37.0;
// The dark theme's header face, which the top-left corner shows.
constexpr unsigned int kHeaderFace = 0x1f2125;

class HostGuiWin32 : public testing::LoadedEditor {
protected:
    // Creates and embeds the editor; answers its window.
    HWND embed() {
        if (!gui->create(p, CLAP_WINDOW_API_WIN32, false)) return nullptr;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!gui->get_size(p, &width, &height) || width == 0) return nullptr;
        scale = width / kLogicalWidth;
        parent = std::make_unique<Win32Parent>(static_cast<int>(width), static_cast<int>(height));
        if (!parent->ok()) return nullptr;
        clap_window window{};
        window.api = CLAP_WINDOW_API_WIN32;
        window.win32 = parent->hwnd;
        if (!gui->set_parent(p, &window)) return nullptr;
        return parent->child();
    }

    bool pump(const std::function<bool()>& done, int maxMs = 5000) {
        return testing::pumpMessages(
            done, [this] { host.fireAllTimers(); }, maxMs);
    }
    void settle() {
        pump([] { return false; }, 50);
    }

    int sx(double x) const { return static_cast<int>(std::lround(x * scale)); }
    int sy(double y) const { return static_cast<int>(std::lround(y * scale)); }

    void postKey(HWND to, WPARAM vk) {
        PostMessageW(to, WM_KEYDOWN, vk, 1);
        PostMessageW(to, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
    }

    int edits() const { return host.paramsFlushRequests.load(); }

    std::unique_ptr<Win32Parent> parent;
    double scale = 1.0;
};

TEST_F(HostGuiWin32, OnlyTheWin32WindowIsSupported) {
    EXPECT_TRUE(gui->is_api_supported(p, CLAP_WINDOW_API_WIN32, false));
    EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_WIN32, true));
    EXPECT_FALSE(gui->is_api_supported(p, CLAP_WINDOW_API_X11, false));
}

TEST_F(HostGuiWin32, TheEditorIsAChildOfTheHostsWindowAndPaintsIt) {
    const HWND child = embed();
    ASSERT_NE(child, nullptr) << "no editor window (is DISPLAY set for wine?)";
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(gui->get_size(p, &width, &height));
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, static_cast<LONG>(width));
    EXPECT_EQ(client.bottom, static_cast<LONG>(height));

    ASSERT_TRUE(pump([&] { return testing::windowPixel(child, 3, 3) == kHeaderFace; }))
        << std::hex << testing::windowPixel(child, 3, 3);
    // A real picture: many colours along a line through the wheel and the knobs.
    const std::vector<unsigned int> line =
        testing::windowPixels(child, 0, sy(kKickY), static_cast<int>(width), 1);
    const std::set<unsigned int> colours(line.begin(), line.end());
    EXPECT_GT(colours.size(), 8u);

    // The host resizes: the window follows and is painted at the new size.
    std::uint32_t w = width * 3 / 2;
    std::uint32_t h = height * 3 / 2;
    ASSERT_TRUE(gui->adjust_size(p, &w, &h));
    SetWindowPos(parent->hwnd, nullptr, 0, 0, static_cast<int>(w), static_cast<int>(h),
                 SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(gui->set_size(p, w, h));
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, static_cast<LONG>(w));
    EXPECT_TRUE(pump(
        [&] { return testing::windowPixel(child, static_cast<int>(w) - 3, 3) == kHeaderFace; }));

    gui->destroy(p);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(host.timers().empty());
}

// The window's own frame timer paints it. A host timer as well would paint a second frame in
// each period (both draw whatever moved since the last), doubling the editor's cost.
TEST_F(HostGuiWin32, TheWindowPacesItsFramesAndAsksTheHostForNoTimer) {
    const HWND child = embed();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(host.timers().empty());
    EXPECT_TRUE(testing::pumpMessages(
        [&] { return testing::windowPixel(child, 3, 3) == kHeaderFace; }, nullptr, 5000))
        << std::hex << testing::windowPixel(child, 3, 3);
    gui->destroy(p);
}

TEST_F(HostGuiWin32, AKnobDraggedInTheWindowIsReportedAsAGesture) {
    ASSERT_TRUE(plugin->activate(48000, 1, 256));
    const HWND child = embed();
    ASSERT_NE(child, nullptr);
    settle();
    const int x = sx(kKickX);
    const int y = sy(kKickY);
    testing::postMouse(child, WM_MOUSEMOVE, 0, x, y);
    settle();
    ASSERT_EQ(edits(), 0) << "hovering edits nothing";
    testing::postMouse(child, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    ASSERT_TRUE(pump([&] { return edits() >= 1; })) << "the press began no gesture";
    for (int i = 1; i <= 4; ++i) {
        const int before = edits();
        testing::postMouse(child, WM_MOUSEMOVE, MK_LBUTTON, x, y - i * sy(10));
        ASSERT_TRUE(pump([&] { return edits() > before; })) << "step " << i;
    }
    const int beforeRelease = edits();
    testing::postMouse(child, WM_LBUTTONUP, 0, x, y - 4 * sy(10));
    ASSERT_TRUE(pump([&] { return edits() > beforeRelease; })) << "the release ended nothing";

    plugin->process(64);
    const OutputEvents& out = plugin->output();
    ASSERT_GE(out.size(), 3u);
    const size_t last = out.size() - 1;
    // The pointer's own moves may repeat a position (wine reports them too), so a value may
    // repeat; each of the four steps up turns it further.
    double previous = kKickDefault;
    int rises = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const std::uint16_t expected = i == 0      ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                       : i == last ? CLAP_EVENT_PARAM_GESTURE_END
                                                   : CLAP_EVENT_PARAM_VALUE;
        ASSERT_EQ(out.header(i).type, expected) << i;
        if (expected == CLAP_EVENT_PARAM_VALUE) {
            EXPECT_EQ(out.event(i).paramValue.param_id, kKickId) << i;
            EXPECT_GE(out.event(i).paramValue.value, previous) << "an upward drag turns it up";
            rises += out.event(i).paramValue.value > previous ? 1 : 0;
            previous = out.event(i).paramValue.value;
        } else {
            EXPECT_EQ(out.event(i).gesture.param_id, kKickId) << i;
        }
    }
    EXPECT_EQ(rises, 4);
    EXPECT_DOUBLE_EQ(plugin->paramsValue(kKickId).value_or(-1.0), previous);
    gui->destroy(p);
}

// APPDATA pointed at a fresh folder whose name is not ASCII, for one test.
class AppDataFolder {
public:
    AppDataFolder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::filesystem::path(temp) / (L"trovane-gui-\u00dcn\u00efc\u00f6d\u00e9-" +
                                                std::to_wstring(GetCurrentProcessId()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const wchar_t* old = _wgetenv(L"APPDATA");
        if (old) previous = old;
        hadPrevious = old != nullptr;
        set(folder.wstring().c_str());
    }
    ~AppDataFolder() {
        set(hadPrevious ? previous.c_str() : nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path presets() const { return folder / "kelmoray" / "trovane" / "presets"; }

    std::filesystem::path folder;

private:
    // Both the C runtime's copy of the environment and the process's.
    static void set(const wchar_t* value) {
        _wputenv_s(L"APPDATA", value ? value : L"");
        SetEnvironmentVariableW(L"APPDATA", value);
    }
    std::wstring previous;
    bool hadPrevious = false;
};

TEST_F(HostGuiWin32, ANameTypedIntoTheSaveBoxBecomesAPresetFile) {
    AppDataFolder appData;
    const HWND child = embed();
    ASSERT_NE(child, nullptr);
    settle();
    testing::postMouse(child, WM_MOUSEMOVE, 0, sx(kSaveX), sy(kSaveY));
    testing::postMouse(child, WM_LBUTTONDOWN, MK_LBUTTON, sx(kSaveX), sy(kSaveY));
    testing::postMouse(child, WM_LBUTTONUP, 0, sx(kSaveX), sy(kSaveY));
    ASSERT_TRUE(pump([&] { return GetFocus() == child; })) << "the save box took no keys";

    // The box starts with "preset": erase it, type, keep it with Enter.
    for (int i = 0; i < 6; ++i) postKey(child, VK_BACK);
    for (char16_t unit : std::u16string(u"Gr\u00fc\u00dfe \U0001F600"))
        PostMessageW(child, WM_CHAR, unit, 1);
    postKey(child, VK_RETURN);
    // Each byte of a character outside ASCII becomes one underscore in the file name: two for
    // each letter, four for the one beyond the 16-bit plane.
    const std::string saved = "Gr____e ____";
    const std::filesystem::path file = appData.presets() / (saved + ".qzp");
    ASSERT_TRUE(pump([&] { return std::filesystem::exists(file); }))
        << "no preset file in " << appData.presets().string();

    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "trovane preset 1");
    EXPECT_EQ(Presets::names(), std::vector<std::string>{saved});
    gui->destroy(p);
}

TEST_F(HostGuiWin32, AHostThatDestroysItsWindowFirstCrashesNothing) {
    const HWND child = embed();
    ASSERT_NE(child, nullptr);
    settle();
    DestroyWindow(parent->hwnd);
    EXPECT_FALSE(IsWindow(child));
    host.fireAllTimers();
    EXPECT_TRUE(gui->set_size(p, 980, 714));
    settle();
    gui->destroy(p);
    EXPECT_TRUE(host.timers().empty());
}

// The editor window's class name and module, and whether that class is registered now.
struct WindowClass {
    std::wstring name;
    HINSTANCE module = nullptr;
    bool registered() const {
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        return GetClassInfoExW(module, name.c_str(), &info) != FALSE;
    }
};

// Loads a library, embeds its editor and answers the class of the editor's window.
WindowClass embeddedEditorClass(const std::string& path) {
    PluginLibrary library = PluginLibrary::load(path);
    EXPECT_TRUE(library) << library.error();
    if (!library) return {};
    Host host;
    auto plugin = library.create(host, "com.kelmoray.trovane");
    const clap_plugin_gui* gui = plugin ? plugin->gui() : nullptr;
    if (!gui || !gui->create(plugin->clap(), CLAP_WINDOW_API_WIN32, false)) return {};
    Win32Parent parent(400, 300);
    clap_window window{};
    window.api = CLAP_WINDOW_API_WIN32;
    window.win32 = parent.hwnd;
    EXPECT_TRUE(gui->set_parent(plugin->clap(), &window));
    wchar_t name[128] = {};
    GetClassNameW(parent.child(), name, 128);
    WindowClass result{name,
                       reinterpret_cast<HINSTANCE>(GetClassLongPtrW(parent.child(), GCLP_HMODULE))};
    EXPECT_TRUE(result.registered());
    gui->destroy(plugin->clap());
    return result;
}

TEST(HostGuiWin32Modules, TwoCopiesOfTheLibraryKeepTheirOwnWindowClassesUntilUnloaded) {
    if (!Win32Parent(10, 10).ok()) GTEST_SKIP() << "no windows (is DISPLAY set for wine?)";
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path copy =
        std::filesystem::path(temp) /
        (L"trovane-copy-" + std::to_wstring(GetCurrentProcessId()) + L".clap");
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(TROVANE_CLAP_PATH), copy,
                               std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();

    // Both loaded at once, each with its editor open.
    PluginLibrary first = PluginLibrary::load(TROVANE_CLAP_PATH);
    PluginLibrary second = PluginLibrary::load(copy.string());
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(second) << second.error();
    const WindowClass a = embeddedEditorClass(TROVANE_CLAP_PATH);
    const WindowClass b = embeddedEditorClass(copy.string());
    ASSERT_FALSE(a.name.empty());
    ASSERT_FALSE(b.name.empty());
    EXPECT_NE(a.module, b.module);
    EXPECT_NE(a.name, b.name);
    EXPECT_TRUE(a.registered());
    EXPECT_TRUE(b.registered());

    // Unloading one copy takes its class away and leaves the other's.
    second = PluginLibrary();
    EXPECT_FALSE(b.registered());
    EXPECT_TRUE(a.registered());
    first = PluginLibrary();
    EXPECT_FALSE(a.registered());
    std::filesystem::remove(copy, ec);
}

} // namespace
} // namespace trovane
