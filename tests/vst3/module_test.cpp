// The module as a strict host loads it: entry points, factory and class information, and the
// identity and interfaces of an instance.

#include "fixture.h"

#include <clapwrapper/vst3.h>

#include <cstring>
#include <utility>

namespace trovane::vst3test {
namespace {

// The class id as hosts print and store it; it must never change.
constexpr const char* kCidText = "85D069360424564CBAA382D6418BB5C0";

// The 16 bytes become 32 uppercase hex digits, high nibble first. For example, byte 0xB5 becomes
// "B5".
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

// Windows keeps ids as COM GUIDs, whose first three fields (4, 2 and 2 bytes) are
// little-endian; elsewhere all 16 bytes are in the order of the id's text.
void swapGuidFields(char* b) {
    // Reverses bytes 0 to 3 and swaps bytes 4 and 5 and bytes 6 and 7, leaving bytes 8 to 15
    // alone. The same swap converts in either direction.
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
    std::swap(b[4], b[5]);
    std::swap(b[6], b[7]);
}

// The text hosts print and store for an id held in this platform's order.
std::string canonicalText(const char* platformBytes) {
    char b[16];
    // The id is copied so the swap leaves the caller's bytes unchanged.
    std::memcpy(b, platformBytes, 16);
#if defined(_WIN32)
    swapGuidFields(b);
#endif
    return hex(b);
}

// The as-VST3 component id of the CLAP library (GUID layout), in this platform's order.
std::string componentIdOfClapLibrary() {
    // The CLAP library is loaded directly, apart from the VST3 module under test.
    auto lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    if (!lib) return {};
    const auto* f = static_cast<const clap_plugin_factory_as_vst3*>(
        lib.getFactory(CLAP_PLUGIN_FACTORY_INFO_VST3_V1));
    char b[16];
    // Only record 0 is read, since the module states a single class.
    std::memcpy(b, *f->get_vst3_info(f, 0)->componentId, 16);
#if !defined(_WIN32)
    // The record is in GUID layout, which matches memory order on Windows. Elsewhere, the swap
    // puts it into text order, which is the order hosts there read.
    swapGuidFields(b);
#endif
    return hex(b);
}

using ModuleTest = Vst3Test;

TEST_F(ModuleTest, ExportsThePlatformsEntryPointsAndTheClapEntry) {
#if defined(_WIN32)
    const char* present[] = {"GetPluginFactory", "InitDll", "ExitDll", "clap_entry"};
    const char* absent[] = {"ModuleEntry", "ModuleExit"};
#else
    const char* present[] = {"GetPluginFactory", "ModuleEntry", "ModuleExit", "clap_entry"};
    const char* absent[] = {"InitDll", "ExitDll"};
#endif
    // Each name for this platform must resolve, and each of the other platform's pair must not.
    for (const char* name : present) EXPECT_NE(module->symbol(name), nullptr) << name;
    for (const char* name : absent) EXPECT_EQ(module->symbol(name), nullptr) << name;
}

TEST_F(ModuleTest, FactoryInformationComesFromTheAsVst3Record) {
    PFactoryInfo info{};
    ASSERT_EQ(module->factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "KeLmOrAy DSP");
    EXPECT_STREQ(info.url, "https://kelmoray.com/trovane");
    EXPECT_STREQ(info.email, "support@kelmoray.com");
    // The flags must be exactly kUnicode, with no other bit set.
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
}

TEST_F(ModuleTest, OneClassWhoseIdIsTheComponentIdOfTheAsVst3Record) {
    // The factory must list exactly one class, whose three info forms are compared below.
    ASSERT_EQ(module->factory()->countClasses(), 1);
    PClassInfo i1{};
    PClassInfo2 i2{};
    PClassInfoW iw{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &i1), kResultOk);
    ASSERT_EQ(module->factory2()->getClassInfo2(0, &i2), kResultOk);
    ASSERT_EQ(module->factory3()->getClassInfoUnicode(0, &iw), kResultOk);

    // In memory: the record's id in the order this platform's hosts read; as text: the same
    // on every platform.
    EXPECT_EQ(hex(i1.cid), componentIdOfClapLibrary());
    // All three info forms carry the same id bytes.
    EXPECT_EQ(hex(i2.cid), hex(i1.cid));
    EXPECT_EQ(hex(iw.cid), hex(i1.cid));
    // After canonicalText, the id reads as kCidText on every platform.
    EXPECT_EQ(canonicalText(i1.cid), kCidText);

    for (const char* category : {i1.category, i2.category, iw.category})
        EXPECT_STREQ(category, "Audio Module Class");
    // Hosts may create any number of instances of this class.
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
    // The class states no class flags.
    EXPECT_EQ(i2.classFlags, 0u);
}

TEST_F(ModuleTest, ClassIndicesOutsideTheListAreRefused) {
    PClassInfo i1{};
    PClassInfo2 i2{};
    PClassInfoW iw{};
    // With a single class, -1, 1 and 1000 all lie outside the list, and each of the three calls
    // must refuse them.
    for (int32 index : {-1, 1, 1000}) {
        EXPECT_NE(module->factory()->getClassInfo(index, &i1), kResultOk);
        EXPECT_NE(module->factory2()->getClassInfo2(index, &i2), kResultOk);
        EXPECT_NE(module->factory3()->getClassInfoUnicode(index, &iw), kResultOk);
    }
    // A null output pointer is refused even for the valid index 0.
    EXPECT_NE(module->factory()->getClassInfo(0, nullptr), kResultOk);
}

TEST_F(ModuleTest, GetPluginFactoryHandsOutOneSharedFactoryWithAReferenceEach) {
    using GetFactory = IPluginFactory* (*)();
    // The entry point is called directly, as a host would call it, rather than through the
    // module's cached factory.
    auto get = reinterpret_cast<GetFactory>(module->symbol("GetPluginFactory"));
    IPluginFactory* again = get();
    // The call returns the same factory with a reference added. Releasing that reference must
    // leave the module's own reference working.
    EXPECT_EQ(again, module->factory());
    again->release();
    // The module's own reference still works.
    EXPECT_EQ(module->factory()->countClasses(), 1);
}

TEST_F(ModuleTest, CreateInstanceRefusesUnknownClassesAndInterfaces) {
    PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    // obj starts out non-null so the test can see that a refused call writes null into it.
    void* obj = &info;
    // Only the first three bytes are set, so this matches no class id the factory holds.
    char unknown[16] = {1, 2, 3};
    EXPECT_NE(module->factory()->createInstance(unknown, Vst::IComponent::iid.bytes, &obj),
              kResultOk);
    EXPECT_EQ(obj, nullptr);
    obj = &info;
    // The class is known but does not offer IPlugView, so the result must be kNoInterface in
    // particular, with obj set to null.
    EXPECT_EQ(module->factory()->createInstance(info.cid, IPlugView::iid.bytes, &obj),
              kNoInterface);
    EXPECT_EQ(obj, nullptr);
    // A null output pointer is refused even for a valid class and interface.
    EXPECT_NE(module->factory()->createInstance(info.cid, Vst::IComponent::iid.bytes, nullptr),
              kResultOk);
}

TEST_F(ModuleTest, OneObjectIsComponentProcessorControllerMidiMappingAndUnits) {
    auto identity = instance->as<FUnknown>();
    ASSERT_TRUE(identity);
    // Two interfaces belong to one object when querying each for FUnknown yields the same pointer.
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
    // The instance offers neither a connection point nor a view.
    EXPECT_FALSE(instance->as<Vst::IConnectionPoint>());
    EXPECT_FALSE(instance->as<IPlugView>());
    // obj points to itself, so a refused query must visibly overwrite it with null.
    void* obj = &obj;
    EXPECT_EQ(instance->component()->queryInterface(IPluginFactory::iid.bytes, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    // Its own controller: no separate controller class.
    char cid[16] = {};
    // The object is its own controller, so asking for a controller class id fails.
    EXPECT_NE(instance->component()->getControllerClassId(cid), kResultOk);
}

TEST_F(ModuleTest, InterfacesAnswerTheIdsAsThisPlatformsHostsSpellThemOut) {
    // Host code compiled elsewhere holds these 16 bytes, not our declarations.
    struct Row {
        const char* name;
        unsigned char bytes[16];
    };
#if defined(_WIN32)
    const Row rows[] = {
        {"IComponent",
         {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78,
          0x02}},
        {"IAudioProcessor",
         {0x99, 0x3F, 0x04, 0x42, 0xDA, 0xB7, 0x3C, 0x45, 0xA5, 0x69, 0xE7, 0x9D, 0x9A, 0xAE, 0xC3,
          0x3D}},
        {"IEditController",
         {0xE3, 0xBB, 0xD7, 0xDC, 0x42, 0x77, 0x8D, 0x44, 0xA8, 0x74, 0xAA, 0xCC, 0x97, 0x9C, 0x75,
          0x9E}},
        {"IMidiMapping",
         {0xF7, 0xF9, 0x0F, 0xDF, 0xB7, 0x49, 0x69, 0x46, 0xB6, 0x3A, 0xB7, 0x32, 0x7A, 0xDB, 0xF5,
          0xE5}},
    };
#else
    const Row rows[] = {
        {"IComponent",
         {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78,
          0x02}},
        {"IAudioProcessor",
         {0x42, 0x04, 0x3F, 0x99, 0xB7, 0xDA, 0x45, 0x3C, 0xA5, 0x69, 0xE7, 0x9D, 0x9A, 0xAE, 0xC3,
          0x3D}},
        {"IEditController",
         {0xDC, 0xD7, 0xBB, 0xE3, 0x77, 0x42, 0x44, 0x8D, 0xA8, 0x74, 0xAA, 0xCC, 0x97, 0x9C, 0x75,
          0x9E}},
        {"IMidiMapping",
         {0xDF, 0x0F, 0xF9, 0xF7, 0x49, 0xB7, 0x46, 0x69, 0xB6, 0x3A, 0xB7, 0x32, 0x7A, 0xDB, 0xF5,
          0xE5}},
    };
#endif
    PClassInfo info{};
    ASSERT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
    // Creating the class through the bytes of the first row shows the factory accepts that
    // spelling too. The created object is released at once.
    void* made = nullptr;
    ASSERT_EQ(module->factory()->createInstance(
                  info.cid, reinterpret_cast<const char*>(rows[0].bytes), &made),
              kResultOk);
    static_cast<FUnknown*>(made)->release();
    for (const Row& row : rows) {
        void* obj = nullptr;
        EXPECT_EQ(
            instance->component()->queryInterface(reinterpret_cast<const char*>(row.bytes), &obj),
            kResultOk)
            << row.name;
        // Each successful query adds a reference, which is released here.
        if (obj != nullptr) static_cast<FUnknown*>(obj)->release();
    }
}

TEST_F(ModuleTest, TheProcessorAsksForTheTransportItUses) {
    using R = Vst::IProcessContextRequirements;
    // These four needs are required to be set; other flags are not checked.
    const uint32 needs = instance->as<R>()->getProcessContextRequirements();
    for (uint32 flag :
         {R::kNeedTempo, R::kNeedTimeSignature, R::kNeedProjectTimeMusic, R::kNeedTransportState})
        EXPECT_TRUE(needs & flag) << flag;
}

TEST_F(ModuleTest, TerminateAndInitializeAgainOnTheSameObject) {
    Ptr<vst3host::HostApplication> app(new vst3host::HostApplication);
    for (int round = 0; round < 2; ++round) {
        // terminate empties the parameter list and initialize restores kPluginParams +
        // kMidiParams. Two rounds show the cycle repeats on one object.
        EXPECT_EQ(instance->component()->terminate(), kResultOk);
        EXPECT_EQ(instance->controller()->getParameterCount(), 0);
        EXPECT_EQ(instance->component()->initialize(app->identity()), kResultOk);
        EXPECT_EQ(instance->controller()->getParameterCount(), kPluginParams + kMidiParams);
    }
    // A second initialize without terminate is refused and changes nothing.
    EXPECT_NE(instance->component()->initialize(app->identity()), kResultOk);
    // After the refused initialize, the instance must still prepare and process a 64-frame block.
    EXPECT_TRUE(instance->prepare());
    EXPECT_EQ(instance->process(64), kResultOk);
}

TEST_F(ModuleTest, InstancesAreIndependent) {
    std::string error;
    auto second = Instance::create(*module, 0, &error);
    ASSERT_TRUE(second) << error;
    ASSERT_TRUE(instance->prepare());
    ASSERT_TRUE(second->prepare());
    // A note is sent to the first instance only. Each output is then summed as absolute sample
    // values of channel 0 over 100 blocks of 512 frames.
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
    // The second instance must stay exactly silent, so nothing from the first reaches it.
    EXPECT_EQ(other, 0.0f);
}

} // namespace
} // namespace trovane::vst3test
