// The component state is exactly the plug-in's saved state: the same bytes as the CLAP
// library's for the same settings, and a state saved by either library loads in the other.

#include "fixture.h"

#include "clap_host/host.h"
#include "vst3_host/plug_frame.h"

#if defined(_WIN32)
#include <windows.h>

#include <cwchar>
#endif

namespace trovane::vst3test {
namespace {

// The layer's main-thread services (its idle tick: pending callbacks, edits, restarts), run
// as a host's UI thread runs them. On Linux they run from the run loop of a view's frame, so
// only a library with the editor has them; on Windows from the layer's own timer window on
// this thread, whose messages run() dispatches until one of its timers fires.
class LayerIdle {
public:
    explicit LayerIdle(Instance& instance) {
#if !defined(_WIN32)
        _view = instance.controller()->createView(ViewType::kEditor);
        if (_view != nullptr) _view->setFrame(_frame.get());
#else
        (void)instance;
#endif
    }
    ~LayerIdle() {
        if (_view == nullptr) return;
        _view->setFrame(nullptr);
        _view->release();
    }
    LayerIdle(const LayerIdle&) = delete;
    LayerIdle& operator=(const LayerIdle&) = delete;

    bool available() const {
#if defined(_WIN32)
        return true;
#else
        return _view != nullptr;
#endif
    }
    // True when the services ran.
    bool run() {
#if defined(_WIN32)
        const UINT_PTR guard = SetTimer(nullptr, 0, 10000, nullptr); // in case they never do
        bool ran = false;
        MSG m;
        while (!ran && GetMessageW(&m, nullptr, 0, 0) > 0) {
            if (m.message == WM_TIMER && m.hwnd == nullptr && m.wParam == guard) break;
            wchar_t name[64] = {};
            ran = m.message == WM_TIMER && m.hwnd != nullptr &&
                  GetClassNameW(m.hwnd, name, 64) > 0 &&
                  std::wcsncmp(name, L"clapwrapper.timers.", 19) == 0;
            DispatchMessageW(&m);
        }
        KillTimer(nullptr, guard);
        return ran;
#else
        return _frame->fireTimers() > 0;
#endif
    }

private:
    IPlugView* _view = nullptr;
    Ptr<vst3host::PlugFrame> _frame{new vst3host::PlugFrame};
};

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

// How a stream tells the end of its data: a short count (kResultOk), kResultFalse with the
// bytes that were left, or kResultFalse with nothing left after reads that answered kResultOk.
enum class End { ShortCount, FalseWithTheRest, FalseWithNothing };

void endWith(vst3host::MemoryStream& stream, End end) {
    stream.shortAtEnd = end == End::FalseWithTheRest ? kResultFalse : kResultOk;
    stream.emptyAtEnd = end == End::ShortCount ? kResultOk : kResultFalse;
}

const char* name(End end) {
    switch (end) {
    case End::ShortCount:
        return "a short count";
    case End::FalseWithTheRest:
        return "kResultFalse with the rest";
    case End::FalseWithNothing:
        return "kResultFalse with nothing left";
    }
    return "";
}

class StateStreams : public State {
protected:
    void SetUp() override {
        State::SetUp();
        // A state that changes parameters from the first line to the last.
        claphost::InputEvents in;
        for (clap_id id : {0u, 9u, 18u, 30u, 40u, 50u, 56u, 61u}) {
            const double norm = id % 2 == 0 ? 0.8 : 0.3;
            in.paramValue(0, id, instance->controller()->normalizedParamToPlain(id, norm));
        }
        claphost::OutputEvents out;
        plugin->paramsFlush(in, out);
        other = *plugin->stateSave();
        before = *instance->saveState();
        ASSERT_NE(other, before);
        valuesBefore = values();
    }
    std::vector<double> values() {
        std::vector<double> v;
        for (Vst::ParamID id = 0; id < static_cast<Vst::ParamID>(kPluginParams); ++id)
            v.push_back(instance->controller()->getParamNormalized(id));
        return v;
    }

    std::vector<uint8_t> other, before;
    std::vector<double> valuesBefore;
};

// However a stream ends its data, and however little it gives at a time, the whole state loads.
TEST_F(StateStreams, EveryWayOfEndingTheDataLoadsTheWholeState) {
    ASSERT_TRUE(instance->loadState(other));
    const auto valuesAfter = values();
    ASSERT_NE(valuesAfter, valuesBefore);

    for (const End end : {End::ShortCount, End::FalseWithTheRest, End::FalseWithNothing})
        for (const int32 maxPerCall : {INT32_MAX, 7, 64})
            for (const bool failAfterFalse : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << name(end) << ", " << maxPerCall << " a read"
                             << (failAfterFalse ? ", an error after kResultFalse" : ""));
                ASSERT_TRUE(instance->loadState(before));
                ASSERT_EQ(values(), valuesBefore);
                Ptr<vst3host::MemoryStream> stream(new vst3host::MemoryStream(other));
                endWith(*stream, end);
                stream->maxPerCall = maxPerCall;
                stream->failAfterFalse = failAfterFalse;
                EXPECT_EQ(instance->component()->setState(stream.get()), kResultOk);
                EXPECT_EQ(values(), valuesAfter);
                EXPECT_EQ(*instance->saveState(), other);
                EXPECT_EQ(stream->position, static_cast<int64>(other.size()));
            }
}

// A read error anywhere, or a count below 0 or above the one asked, fails the load and changes
// nothing, however the stream would have ended its data.
TEST_F(StateStreams, AReadErrorOrALyingStreamFailsTheLoadAndChangesNothing) {
    const auto size = static_cast<int64>(other.size());
    struct Case {
        int64 failAt;
        int32 maxPerCall;
        int32 overReport;
        tresult failResult = kInternalError;
    };
    const Case cases[] = {
        {0, INT32_MAX, 0},
        {1, INT32_MAX, 0},
        {11, INT32_MAX, 0},
        {100, 7, 0},
        {293, 64, 0},
        {size - 1, INT32_MAX, 0},
        {100, 64, 0, kOutOfMemory},
        {100, 64, 0, kInvalidArgument},
        {100, 64, 0, kNotImplemented},
        {100, 64, 0, kNoInterface},
        {100, 64, 0, kNotInitialized},
        {0, INT32_MAX, 0, kOutOfMemory},
        {size - 1, 7, 0, kInvalidArgument},
        {INT64_MAX, INT32_MAX, 4096},
        {INT64_MAX, 7, 4096},          // more than was asked for
        {INT64_MAX, INT32_MAX, -1000}, // a negative count
        {INT64_MAX, 7, -8},
    };
    for (const End end : {End::ShortCount, End::FalseWithTheRest, End::FalseWithNothing})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << name(end) << ", failing with " << c.failResult
                                              << " at " << c.failAt << ", " << c.maxPerCall
                                              << " a read, reporting " << c.overReport << " more");
            Ptr<vst3host::MemoryStream> stream(new vst3host::MemoryStream(other));
            endWith(*stream, end);
            stream->failAt = c.failAt;
            stream->failResult = c.failResult;
            stream->maxPerCall = c.maxPerCall;
            stream->overReport = c.overReport;
            EXPECT_EQ(instance->component()->setState(stream.get()), kResultFalse);
            EXPECT_EQ(values(), valuesBefore);
            EXPECT_EQ(*instance->saveState(), before);
        }

    // Streams whose fault shows only in the read after their last byte, which a stream that
    // ends with kResultFalse and the rest never gets.
    struct AtTheEnd {
        End end;
        int64 failAt;
        int32 maxPerCall;
        int32 overReport;
    };
    const AtTheEnd atTheEnd[] = {
        {End::ShortCount, size, INT32_MAX, 0},
        {End::ShortCount, size, 100, 0},
        {End::FalseWithNothing, size, INT32_MAX, 0},
        {End::FalseWithNothing, size, 100, 0},
        {End::ShortCount, INT64_MAX, INT32_MAX, -1}, // all but one byte, then -1
        {End::FalseWithNothing, INT64_MAX, INT32_MAX, -1},
    };
    for (const AtTheEnd& c : atTheEnd) {
        SCOPED_TRACE(::testing::Message()
                     << name(c.end) << ", failing at " << c.failAt << ", " << c.maxPerCall
                     << " a read, reporting " << c.overReport << " more");
        Ptr<vst3host::MemoryStream> stream(new vst3host::MemoryStream(other));
        endWith(*stream, c.end);
        stream->failAt = c.failAt;
        stream->maxPerCall = c.maxPerCall;
        stream->overReport = c.overReport;
        EXPECT_EQ(instance->component()->setState(stream.get()), kResultFalse);
        EXPECT_EQ(values(), valuesBefore);
        EXPECT_EQ(*instance->saveState(), before);
    }

    // The same bytes from a stream that works load in full.
    Ptr<vst3host::MemoryStream> good(new vst3host::MemoryStream(other));
    good->maxPerCall = 7;
    EXPECT_EQ(instance->component()->setState(good.get()), kResultOk);
    EXPECT_EQ(*instance->saveState(), other);
}

// The host hears of a load once: one restart with kParamValuesChanged for a load that succeeds,
// though the plug-in also asks for a rescan of its values, and nothing more from the layer's
// main-thread services after it; nothing at all for a load that fails.
TEST_F(StateStreams, ALoadIsAnnouncedToTheHostOnce) {
    LayerIdle idle(*instance);
    const std::string broken = "trovane v2\n9 700\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    };
    const Case cases[] = {
        {"changed values", other, true},
        {"the same values again", other, true},
        {"back to the first values", before, true},
        {"a state it cannot read", {broken.begin(), broken.end()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idle.run(), idle.available());
        instance->handler().restarts.clear();
        EXPECT_EQ(instance->loadState(c.bytes), c.loads);
        const std::vector<int32> once = {Vst::kParamValuesChanged};
        EXPECT_EQ(instance->handler().restarts, c.loads ? once : std::vector<int32>{});
        EXPECT_EQ(idle.run(), idle.available());
        EXPECT_EQ(instance->handler().restarts, c.loads ? once : std::vector<int32>{});
    }
    EXPECT_EQ(*instance->saveState(), before);
    EXPECT_EQ(instance->handler().dirtyMarks, 0);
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
