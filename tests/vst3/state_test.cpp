// The component state is exactly the plug-in's saved state: the same bytes as the CLAP
// library's for the same settings, and a state saved by either library loads in the other.

#include "fixture.h"

#include "clap_host/host.h"

namespace trovane::vst3test {
namespace {

class State : public Vst3Test {
protected:
    void SetUp() override {
        Vst3Test::SetUp();
        plugin = lib.create(host, kPluginId);
        ASSERT_TRUE(plugin);
    }
    void TearDown() override {
        plugin.reset();
        Vst3Test::TearDown();
    }
    // Sets plain values on both sides: through a VST3 block and a CLAP flush.
    void setBoth(std::initializer_list<std::pair<Vst::ParamID, double>> values) {
        Vst::IEditController* c = instance->controller();
        claphost::InputEvents in;
        for (auto [id, plain] : values) {
            const double norm = c->plainParamToNormalized(id, plain);
            instance->inChanges().add(id, 0, norm);
            in.paramValue(0, id, c->normalizedParamToPlain(id, norm));
        }
        ASSERT_TRUE(instance->prepare());
        ASSERT_EQ(instance->process(0), kResultOk); // a flush: parameter changes without audio
        instance->stop();
        claphost::OutputEvents out;
        plugin->paramsFlush(in, out);
    }

    claphost::Host host;
    claphost::PluginLibrary lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    std::unique_ptr<claphost::PluginInstance> plugin;
};

TEST_F(State, TheSameBytesAsTheClapLibraryForTheSameSettings) {
    auto fresh = instance->saveState();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, *plugin->stateSave());
    EXPECT_EQ(std::string(fresh->begin(), fresh->begin() + 11), "trovane v1\n");

    setBoth({{0, 1.25}, {1, 31}, {9, 1234.5}, {21, 3}, {56, 97.5}});
    auto changed = instance->saveState();
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, *fresh);
    EXPECT_EQ(*changed, *plugin->stateSave());
}

TEST_F(State, AStateSavedByEitherLibraryLoadsInTheOther) {
    // CLAP -> VST3.
    claphost::InputEvents in;
    in.paramValue(0, 9, 2222).paramValue(0, 14, 8).paramValue(0, 40, 0.125);
    claphost::OutputEvents out;
    plugin->paramsFlush(in, out);
    const auto clapState = plugin->stateSave();
    ASSERT_TRUE(clapState);
    ASSERT_TRUE(instance->loadState(*clapState));
    EXPECT_EQ(*instance->saveState(), *clapState);
    Vst::IEditController* c = instance->controller();
    EXPECT_DOUBLE_EQ(c->normalizedParamToPlain(9, c->getParamNormalized(9)), 2222);
    // The host is told to read the values again.
    ASSERT_FALSE(instance->handler().restarts.empty());
    EXPECT_TRUE(instance->handler().restarts.back() & Vst::kParamValuesChanged);

    // VST3 -> CLAP.
    std::string error;
    auto other = Instance::create(*module, 0, &error);
    ASSERT_TRUE(other) << error;
    other->inChanges().add(9, 0, 0.5).add(1, 0, 1.0);
    ASSERT_TRUE(other->prepare());
    other->process(0);
    const auto vst3State = other->saveState();
    ASSERT_TRUE(vst3State);
    ASSERT_TRUE(plugin->stateLoad(*vst3State));
    EXPECT_EQ(*plugin->stateSave(), *vst3State);
}

TEST_F(State, StreamsThatGiveOrTakeLittleAtATimeOrFail) {
    const auto reference = *plugin->stateSave();
    Ptr<vst3host::MemoryStream> slow(new vst3host::MemoryStream);
    slow->maxPerCall = 7;
    ASSERT_EQ(instance->component()->getState(slow.get()), kResultOk);
    EXPECT_EQ(slow->data, reference);

    Ptr<vst3host::MemoryStream> trickle(new vst3host::MemoryStream(reference));
    trickle->maxPerCall = 3;
    EXPECT_EQ(instance->component()->setState(trickle.get()), kResultOk);

    Ptr<vst3host::MemoryStream> full(new vst3host::MemoryStream);
    full->failAt = 100;
    EXPECT_NE(instance->component()->getState(full.get()), kResultOk);

    Ptr<vst3host::MemoryStream> garbage(new vst3host::MemoryStream({'n', 'o', 'p', 'e', '\n'}));
    EXPECT_NE(instance->component()->setState(garbage.get()), kResultOk);
    Ptr<vst3host::MemoryStream> empty(new vst3host::MemoryStream);
    EXPECT_NE(instance->component()->setState(empty.get()), kResultOk);
    EXPECT_NE(instance->component()->setState(nullptr), kResultOk);
    EXPECT_NE(instance->component()->getState(nullptr), kResultOk);
    // Nothing of that changed the state.
    EXPECT_EQ(*instance->saveState(), reference);
}

TEST_F(State, AReadErrorOrALyingStreamFailsTheLoadAndChangesNothing) {
    // A state that changes parameters from the first line to the last.
    claphost::InputEvents in;
    for (clap_id id : {0u, 9u, 18u, 30u, 40u, 50u, 56u, 61u}) {
        const double norm = id % 2 == 0 ? 0.8 : 0.3;
        in.paramValue(0, id, instance->controller()->normalizedParamToPlain(id, norm));
    }
    claphost::OutputEvents out;
    plugin->paramsFlush(in, out);
    const auto other = *plugin->stateSave();
    const auto before = *instance->saveState();
    ASSERT_NE(other, before);
    auto values = [&] {
        std::vector<double> v;
        for (Vst::ParamID id = 0; id < static_cast<Vst::ParamID>(kPluginParams); ++id)
            v.push_back(instance->controller()->getParamNormalized(id));
        return v;
    };
    const auto valuesBefore = values();

    const auto size = static_cast<int64>(other.size());
    struct Case {
        int64 failAt;
        int32 maxPerCall;
        int32 overReport;
    };
    const Case cases[] = {
        {0, INT32_MAX, 0},
        {1, INT32_MAX, 0},
        {11, INT32_MAX, 0},
        {100, 7, 0},
        {293, 64, 0},
        {size - 1, INT32_MAX, 0},
        {size, 100, 0},
        {size, INT32_MAX, 0},
        {INT64_MAX, INT32_MAX, 4096},
        {INT64_MAX, 7, 4096},          // more than was asked for
        {INT64_MAX, INT32_MAX, -1000}, // a negative count
    };
    for (const Case& c : cases) {
        Ptr<vst3host::MemoryStream> stream(new vst3host::MemoryStream(other));
        stream->failAt = c.failAt;
        stream->maxPerCall = c.maxPerCall;
        stream->overReport = c.overReport;
        EXPECT_EQ(instance->component()->setState(stream.get()), kResultFalse)
            << "fail at " << c.failAt << ", " << c.maxPerCall << " a call, reporting "
            << c.overReport << " more";
        EXPECT_EQ(values(), valuesBefore) << "fail at " << c.failAt;
        EXPECT_EQ(*instance->saveState(), before) << "fail at " << c.failAt;
    }

    // The same bytes from a stream that works load in full.
    Ptr<vst3host::MemoryStream> good(new vst3host::MemoryStream(other));
    good->maxPerCall = 7;
    EXPECT_EQ(instance->component()->setState(good.get()), kResultOk);
    EXPECT_EQ(*instance->saveState(), other);
}

TEST_F(State, TheControllerHasNoStateOfItsOwn) {
    Ptr<vst3host::MemoryStream> stream(new vst3host::MemoryStream);
    EXPECT_EQ(instance->controller()->getControllerState(stream.get()), kResultOk);
    EXPECT_TRUE(stream->data.empty());
    EXPECT_EQ(instance->controller()->setControllerState(stream.get()), kResultOk);
    Ptr<vst3host::MemoryStream> component(new vst3host::MemoryStream(*plugin->stateSave()));
    EXPECT_EQ(instance->controller()->setComponentState(component.get()), kResultOk);
}

} // namespace
} // namespace trovane::vst3test
