// The module as a strict host loads it: entry points, factory and class information, and the
// identity and interfaces of an instance.

#include "fixture.h"

#include <clapwrapper/vst3.h>

#include <cstring>

namespace trovane::vst3test {
namespace {

// The class id as hosts print and store it; it must never change.
constexpr const char* kCidText = "85D069360424564CBAA382D6418BB5C0";

std::string hex(const char* bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        const auto v = static_cast<unsigned char>(bytes[i]);
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

// The as-VST3 component id of the CLAP library, in this platform's in-memory order.
std::string componentIdOfClapLibrary() {
    auto lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    if (!lib) return {};
    const auto* f = static_cast<const clap_plugin_factory_as_vst3*>(
        lib.getFactory(CLAP_PLUGIN_FACTORY_INFO_VST3_V1));
    const uint8_t* g = *f->get_vst3_info(f, 0)->componentId;
    const char linuxOrder[16] = {char(g[3]),  char(g[2]),  char(g[1]),  char(g[0]),
                                 char(g[5]),  char(g[4]),  char(g[7]),  char(g[6]),
                                 char(g[8]),  char(g[9]),  char(g[10]), char(g[11]),
                                 char(g[12]), char(g[13]), char(g[14]), char(g[15])};
    return hex(linuxOrder);
}

using ModuleTest = Vst3Test;

TEST_F(ModuleTest, ExportsTheEntryPointsAndTheClapEntry) {
    for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "clap_entry"})
        EXPECT_NE(module->symbol(name), nullptr) << name;
    EXPECT_EQ(module->symbol("InitDll"), nullptr);
}

TEST_F(ModuleTest, FactoryInformationComesFromTheAsVst3Record) {
    PFactoryInfo info{};
    ASSERT_EQ(module->factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "KeLmOrAy DSP");
    EXPECT_STREQ(info.url, "https://kelmoray.com/trovane");
    EXPECT_STREQ(info.email, "support@kelmoray.com");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
}

TEST_F(ModuleTest, OneClassWhoseIdIsTheComponentIdOfTheAsVst3Record) {
    ASSERT_EQ(module->factory()->countClasses(), 1);
    PClassInfo i1{};
    PClassInfo2 i2{};
    PClassInfoW iw{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &i1), kResultOk);
    ASSERT_EQ(module->factory2()->getClassInfo2(0, &i2), kResultOk);
    ASSERT_EQ(module->factory3()->getClassInfoUnicode(0, &iw), kResultOk);

    EXPECT_EQ(hex(i1.cid), componentIdOfClapLibrary());
    EXPECT_EQ(hex(i1.cid), kCidText);
    EXPECT_EQ(hex(i2.cid), kCidText);
    EXPECT_EQ(hex(iw.cid), kCidText);

    for (const char* category : {i1.category, i2.category, iw.category})
        EXPECT_STREQ(category, "Audio Module Class");
    EXPECT_EQ(i1.cardinality, kManyInstances);
    EXPECT_STREQ(i1.name, "trovane");
    EXPECT_STREQ(i2.name, "trovane");
    EXPECT_EQ(text(iw.name, 64), "trovane");
    EXPECT_STREQ(i2.vendor, "KeLmOrAy DSP");
    EXPECT_EQ(text(iw.vendor, 64), "KeLmOrAy DSP");
    EXPECT_STREQ(i2.version, "0.13.0-beta");
    EXPECT_EQ(text(iw.version, 64), "0.13.0-beta");
    EXPECT_STREQ(i2.sdkVersion, "VST 3.8.0");
    EXPECT_EQ(text(iw.sdkVersion, 64), "VST 3.8.0");
    // The descriptor's features "instrument", "audio-effect", in their order.
    EXPECT_STREQ(i2.subCategories, "Instrument|Fx");
    EXPECT_STREQ(iw.subCategories, "Instrument|Fx");
    EXPECT_EQ(i2.classFlags, 0u);
}

TEST_F(ModuleTest, ClassIndicesOutsideTheListAreRefused) {
    PClassInfo i1{};
    PClassInfo2 i2{};
    PClassInfoW iw{};
    for (int32 index : {-1, 1, 1000}) {
        EXPECT_NE(module->factory()->getClassInfo(index, &i1), kResultOk);
        EXPECT_NE(module->factory2()->getClassInfo2(index, &i2), kResultOk);
        EXPECT_NE(module->factory3()->getClassInfoUnicode(index, &iw), kResultOk);
    }
    EXPECT_NE(module->factory()->getClassInfo(0, nullptr), kResultOk);
}

TEST_F(ModuleTest, GetPluginFactoryHandsOutOneSharedFactoryWithAReferenceEach) {
    using GetFactory = IPluginFactory* (*)();
    auto get = reinterpret_cast<GetFactory>(module->symbol("GetPluginFactory"));
    IPluginFactory* again = get();
    EXPECT_EQ(again, module->factory());
    again->release();
    // The module's own reference still works.
    EXPECT_EQ(module->factory()->countClasses(), 1);
}

TEST_F(ModuleTest, CreateInstanceRefusesUnknownClassesAndInterfaces) {
    PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    void* obj = &info;
    char unknown[16] = {1, 2, 3};
    EXPECT_NE(module->factory()->createInstance(unknown, Vst::IComponent::iid.bytes, &obj),
              kResultOk);
    EXPECT_EQ(obj, nullptr);
    obj = &info;
    EXPECT_EQ(module->factory()->createInstance(info.cid, IPlugView::iid.bytes, &obj),
              kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_NE(module->factory()->createInstance(info.cid, Vst::IComponent::iid.bytes, nullptr),
              kResultOk);
}

TEST_F(ModuleTest, OneObjectIsComponentProcessorControllerMidiMappingAndUnits) {
    auto identity = instance->as<FUnknown>();
    ASSERT_TRUE(identity);
    auto sameObject = [&](FUnknown* p) {
        auto id = vst3host::query<FUnknown>(p);
        return id && id.get() == identity.get();
    };
    EXPECT_TRUE(sameObject(instance->as<Vst::IAudioProcessor>().get()));
    EXPECT_TRUE(sameObject(instance->as<Vst::IEditController>().get()));
    EXPECT_TRUE(sameObject(instance->as<Vst::IProcessContextRequirements>().get()));
    EXPECT_TRUE(sameObject(instance->as<Vst::IMidiMapping>().get()));
    EXPECT_TRUE(sameObject(instance->as<Vst::IUnitInfo>().get()));
    EXPECT_TRUE(sameObject(instance->as<IPluginBase>().get()));
    EXPECT_FALSE(instance->as<Vst::IConnectionPoint>());
    EXPECT_FALSE(instance->as<IPlugView>());
    void* obj = &obj;
    EXPECT_EQ(instance->component()->queryInterface(IPluginFactory::iid.bytes, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    // Its own controller: no separate controller class.
    char cid[16] = {};
    EXPECT_NE(instance->component()->getControllerClassId(cid), kResultOk);
}

TEST_F(ModuleTest, TheProcessorAsksForTheTransportItUses) {
    using R = Vst::IProcessContextRequirements;
    const uint32 needs = instance->as<R>()->getProcessContextRequirements();
    for (uint32 flag :
         {R::kNeedTempo, R::kNeedTimeSignature, R::kNeedProjectTimeMusic, R::kNeedTransportState})
        EXPECT_TRUE(needs & flag) << flag;
}

TEST_F(ModuleTest, TerminateAndInitializeAgainOnTheSameObject) {
    Ptr<vst3host::HostApplication> app(new vst3host::HostApplication);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(instance->component()->terminate(), kResultOk);
        EXPECT_EQ(instance->controller()->getParameterCount(), 0);
        EXPECT_EQ(instance->component()->initialize(app->identity()), kResultOk);
        EXPECT_EQ(instance->controller()->getParameterCount(), kPluginParams + kMidiParams);
    }
    // A second initialize without terminate is refused and changes nothing.
    EXPECT_NE(instance->component()->initialize(app->identity()), kResultOk);
    EXPECT_TRUE(instance->prepare());
    EXPECT_EQ(instance->process(64), kResultOk);
}

TEST_F(ModuleTest, InstancesAreIndependent) {
    std::string error;
    auto second = Instance::create(*module, 0, &error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(instance->prepare());
    ASSERT_TRUE(second->prepare());
    instance->inEvents().noteOn(0, 60, 1.0f); // a kick: the first wheel turns, the other rests
    float first = 0, other = 0;
    for (int block = 0; block < 100; ++block) {
        instance->process(512);
        second->process(512);
        for (int i = 0; i < 512; ++i) {
            first += std::abs(instance->output(0, 0)[i]);
            other += std::abs(second->output(0, 0)[i]);
        }
    }
    EXPECT_GT(first, 0.0f);
    EXPECT_EQ(other, 0.0f);
}

} // namespace
} // namespace trovane::vst3test
