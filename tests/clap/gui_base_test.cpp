// The base's handling of the GUI extension: life order, reports, and the size check.
#include "fixture.h"

namespace trovane::test {
namespace {

// Fixture that starts an initialised dummy plug-in and keeps its GUI extension table, so each test
// calls the C entry points directly and passes plugin() as the first argument.
class GuiBase : public DummyFixture {
protected:
    // SetUp runs before every test, and the ASSERT_NE ends the test early if no GUI extension is
    // offered, because every test dereferences gui.
    void SetUp() override {
        start();
        gui = instance->gui();
        ASSERT_NE(gui, nullptr);
    }
    const clap_plugin_gui* gui = nullptr;
};

TEST_F(GuiBase, CallsBeforeCreateAreRefusedWithTheirNames) {
    uint32_t w = 1, h = 1;
    clap_gui_resize_hints hints{};
    clap_window window{CLAP_WINDOW_API_X11, {nullptr}};
    // Each case pairs the name that the report must contain with the call. The loop expects every
    // call to fail and to leave exactly one misbehaving entry naming it; get_size is reported
    // under the name "size".
    struct Case {
        const char* name;
        std::function<bool()> call;
    };
    const Case cases[] = {
        {"set_scale", [&] { return gui->set_scale(plugin(), 2.0); }},
        {"size", [&] { return gui->get_size(plugin(), &w, &h); }},
        {"can_resize", [&] { return gui->can_resize(plugin()); }},
        {"get_resize_hints", [&] { return gui->get_resize_hints(plugin(), &hints); }},
        {"adjust_size", [&] { return gui->adjust_size(plugin(), &w, &h); }},
        {"set_size", [&] { return gui->set_size(plugin(), 400, 300); }},
        {"set_parent", [&] { return gui->set_parent(plugin(), &window); }},
        {"set_transient", [&] { return gui->set_transient(plugin(), &window); }},
        {"show", [&] { return gui->show(plugin()); }},
        {"hide", [&] { return gui->hide(plugin()); }},
    };
    for (const Case& c : cases) {
        // Logs are cleared before each call so that the single-entry check applies to that call
        // alone.
        host.clearLogs();
        EXPECT_FALSE(c.call()) << c.name;
        const std::string expected = std::string("clap_plugin_gui.") + c.name +
                                     "() was called without a prior call to "
                                     "clap_plugin_gui.create()";
        ASSERT_EQ(host.logs().size(), 1u) << c.name;
        EXPECT_EQ(host.logs()[0].severity, CLAP_LOG_HOST_MISBEHAVING);
        EXPECT_EQ(host.logs()[0].message, expected);
    }
    // w still being 1 shows that the refused get_size and adjust_size wrote nothing, and the empty
    // guiSetSize shows that set_size never reached the dummy.
    EXPECT_EQ(w, 1u);
    EXPECT_TRUE(calls.guiSetSize.empty());
}

// These two queries are answered before create and log nothing; the dummy accepts embedded X11 but
// not floating X11.
TEST_F(GuiBase, ApiQueriesNeedNoGui) {
    EXPECT_TRUE(gui->is_api_supported(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(gui->is_api_supported(plugin(), CLAP_WINDOW_API_X11, true));
    const char* api = nullptr;
    bool floating = false;
    EXPECT_FALSE(gui->get_preferred_api(plugin(), &api, &floating));
    EXPECT_TRUE(host.logs().empty());
}

TEST_F(GuiBase, CreateOnceThenEverythingWorks) {
    ASSERT_TRUE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE(dummy->guiCreated());
    // A second create is refused and reported without reaching the dummy, so guiCreate stays at 1.
    EXPECT_FALSE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(calls.guiCreate, 1);
    EXPECT_EQ(misbehaving("already created"), 1);

    uint32_t w = 0, h = 0;
    EXPECT_TRUE(gui->get_size(plugin(), &w, &h));
    EXPECT_EQ(w, 400u);
    EXPECT_EQ(h, 300u);

    // Logs are cleared so that the report counted below can only come from the second destroy,
    // which is treated like a destroy without a create.
    host.clearLogs();
    gui->destroy(plugin());
    EXPECT_FALSE(dummy->guiCreated());
    gui->destroy(plugin());
    EXPECT_EQ(calls.guiDestroy, 1);
    EXPECT_EQ(misbehaving("clap_plugin_gui.destroy() was called without a prior call to "
                          "clap_plugin_gui.create()"),
              1);
}

// A null api is refused only for an embedded window; with floating set to true, the same null api
// reaches the dummy.
TEST_F(GuiBase, CreateNeedsAnApiForAnEmbeddedWindow) {
    EXPECT_FALSE(gui->create(plugin(), nullptr, false));
    EXPECT_EQ(calls.guiCreate, 0);
    EXPECT_EQ(misbehaving("null api"), 1);
    EXPECT_TRUE(gui->create(plugin(), nullptr, true));
    EXPECT_EQ(calls.guiCreate, 1);
}

TEST_F(GuiBase, UnadjustedSizeIsReportedButPassedOn) {
    ASSERT_TRUE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE(gui->set_size(plugin(), 640, 480));
    // 640x480 passes without a report, while 645x480 is reported. The call is still handed on, as
    // guiSetSize shows below.
    EXPECT_EQ(misbehaving(), 0);
    EXPECT_TRUE(gui->set_size(plugin(), 645, 480));
    EXPECT_EQ(misbehaving("clap_plugin_gui.set_size() was called with a size which was not "
                          "adjusted by clap_plugin_gui.adjust_size(): "),
              1);
    EXPECT_EQ(calls.guiSetSize,
              (std::vector<std::pair<uint32_t, uint32_t>>{{640, 480}, {645, 480}}));
}

// The base closes the GUI first and then deactivates, and logs one report for each; the indexes
// fix that order.
TEST_F(GuiBase, DestroyWithOpenGuiClosesItFirst) {
    ASSERT_TRUE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(instance->activate());
    instance->destroy();
    const auto logs = host.logs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].severity, CLAP_LOG_HOST_MISBEHAVING);
    EXPECT_EQ(logs[0].message, "host forgot to destroy the gui");
    EXPECT_EQ(logs[1].severity, CLAP_LOG_HOST_MISBEHAVING);
    EXPECT_EQ(logs[1].message, "host forgot to deactivate the plugin before destroying it");
    EXPECT_EQ(calls.guiDestroy, 1);
    EXPECT_EQ(calls.deactivate, 1);
    EXPECT_TRUE(calls.destroyed);
}

TEST_F(GuiBase, GuiCallsFromTheAudioThreadAreReported) {
    // With automatic roles off, the Audio role set here stays in force. GUI calls on that thread
    // are reported but still carried out, because both return true.
    host.autoThreadRoles = false;
    host.setThreadRole(ThreadRole::Audio);
    EXPECT_TRUE(gui->create(plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_EQ(misbehaving("clap_plugin_gui.create() from a thread other than the main thread"), 1);
    uint32_t w, h;
    EXPECT_TRUE(gui->get_size(plugin(), &w, &h));
    EXPECT_EQ(misbehaving("clap_plugin_gui.size() from a thread other than the main thread"), 1);
}

} // namespace
} // namespace trovane::test
