// The built library's entry, factory and VST3 information records, as a host and the VST3
// wrapping layer see them.

#include "clap_host/host.h"
#include "sha1.h"

#include <clapwrapper/vst3.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace trovane {
namespace {

using claphost::Host;
using claphost::PluginLibrary;

// Each test loads the built plug-in library through the fixture and checks what a host or the VST3
// wrapping layer reads from it. The checks cover the entry's CLAP version, the exact set of
// factory ids it answers, the single descriptor, creation refused for any id but the exact one,
// the VST3 records, and the plug-in's extension ids. The component id test rebuilds a name-based
// UUID from the descriptor's id with a local SHA-1 helper and reorders it into GUID byte order. It
// then compares the result with the factory's answer and with pinned bytes. SetUp stops a test
// whose library failed to load, so test bodies can use lib freely.
constexpr const char* kId = "com.kelmoray.trovane";

// The name-based UUID of a text in the DNS namespace (SHA-1, version 5), in RFC byte order.
std::array<std::uint8_t, 16> uuid5Dns(const std::string& name) {
    static const std::uint8_t kDnsNamespace[16] = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                                   0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    // The hash input is the 16 namespace bytes followed by the name's bytes, with no terminator;
    // "python.org" gives a 26-byte message.
    std::vector<std::uint8_t> message(kDnsNamespace, kDnsNamespace + 16);
    message.insert(message.end(), name.begin(), name.end());
    const std::array<std::uint8_t, 20> digest = sha1(message.data(), message.size());
    std::array<std::uint8_t, 16> uuid{};
    // Only the first 16 of the 20 digest bytes are kept.
    std::memcpy(uuid.data(), digest.data(), 16);
    // The high nibble of byte 6 becomes 5, the version; a byte 0xA3 would become 0x53.
    uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0F) | 0x50);
    // The top two bits of byte 8 become 10, the RFC variant; a byte 0xDB would become 0x1B | 0x80
    // = 0x9B.
    uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3F) | 0x80);
    return uuid;
}

// COM GUID order: the first three fields (4, 2 and 2 bytes) little-endian.
std::array<std::uint8_t, 16> guidOrder(std::array<std::uint8_t, 16> u) {
    // Reversing bytes 0-3, then 4-5 and 6-7, turns 00 01 02 03 into 03 02 01 00; bytes 8-15 keep
    // their order.
    std::swap(u[0], u[3]);
    std::swap(u[1], u[2]);
    std::swap(u[4], u[5]);
    std::swap(u[6], u[7]);
    return u;
}

class HostFactory : public ::testing::Test {
protected:
    // An assertion failing in SetUp ends the test before its body, with the load error in the
    // message.
    void SetUp() override { ASSERT_TRUE(lib) << lib.error(); }
    // The factory comes back untyped and is null when the id is not answered, so callers check it
    // before use.
    const clap_plugin_factory_as_vst3* vst3() const {
        return static_cast<const clap_plugin_factory_as_vst3*>(
            lib.getFactory(CLAP_PLUGIN_FACTORY_INFO_VST3_V1));
    }

    // Initialised when the fixture is constructed, before SetUp, which only checks the result.
    PluginLibrary lib = PluginLibrary::load(TROVANE_CLAP_PATH);
};

TEST_F(HostFactory, TheEntryAnswersTheVersionAndItsThreeFactoryIdsOnly) {
    const clap_plugin_entry* entry = lib.entry();
    EXPECT_EQ(entry->clap_version.major, 1u);
    EXPECT_EQ(entry->clap_version.minor, 2u);
    EXPECT_EQ(entry->clap_version.revision, 10u);
    // init may be called again, as when a wrapper and a host share the library.
    EXPECT_TRUE(entry->init(TROVANE_CLAP_PATH));
    // The extra init is matched by one deinit, so the library is left with the same number of each
    // as before.
    entry->deinit();

    EXPECT_NE(lib.getFactory("clap.plugin-factory"), nullptr);
    const void* v0 = lib.getFactory("clap.plugin-factory-info-as-vst3/0");
    const void* v1 = lib.getFactory("clap.plugin-factory-info-as-vst3/1");
    EXPECT_NE(v0, nullptr);
    // Versions 0 and 1 must resolve to one shared table, distinct from the plug-in factory.
    EXPECT_EQ(v0, v1);
    EXPECT_NE(v0, lib.getFactory("clap.plugin-factory"));
    // A wrong or empty version suffix, other wrapper formats, a trailing space, a case change,
    // truncation and the empty id all get null, so matching is exact.
    for (const char* id :
         {"clap.plugin-factory-info-as-vst3/2", "clap.plugin-factory-info-as-vst3/",
          "clap.plugin-factory-info-as-auv2.draft0", "clap.plugin-factory-info-as-aax/1",
          "org.ara-audio.ara.factory/2", "clap.plugin-factory ", "CLAP.PLUGIN-FACTORY",
          "clap.plugin-factor", "clap.preset-discovery-factory/2", ""})
        EXPECT_EQ(lib.getFactory(id), nullptr) << '"' << id << '"';
}

TEST_F(HostFactory, OnePluginWithItsDescriptor) {
    EXPECT_EQ(lib.pluginCount(), 1u);
    const clap_plugin_descriptor* d = lib.descriptor(0);
    ASSERT_NE(d, nullptr);
    // Any index at or past the count, up to the largest 32-bit value, must give null.
    EXPECT_EQ(lib.descriptor(1), nullptr);
    EXPECT_EQ(lib.descriptor(0xFFFFFFFFu), nullptr);

    EXPECT_EQ(d->clap_version.major, 1u);
    EXPECT_EQ(d->clap_version.minor, 2u);
    EXPECT_EQ(d->clap_version.revision, 10u);
    EXPECT_STREQ(d->id, kId);
    EXPECT_STREQ(d->name, "trovane");
    EXPECT_STREQ(d->vendor, "KeLmOrAy DSP");
    EXPECT_STREQ(d->url, "https://kelmoray.com/trovane");
    EXPECT_STREQ(d->manual_url, "");
    EXPECT_STREQ(d->support_url, "");
    EXPECT_STREQ(d->version, "0.13.0-beta");
    EXPECT_STREQ(d->description,
                 "one wheel, one striker, real physics. kick it, brake it, gear it into other "
                 "wheels.");
    ASSERT_NE(d->features, nullptr);
    EXPECT_STREQ(d->features[0], "instrument");
    EXPECT_STREQ(d->features[1], "audio-effect");
    // The features list ends with a null pointer after its two entries.
    EXPECT_EQ(d->features[2], nullptr);
}

TEST_F(HostFactory, CreatesOnlyForTheExactId) {
    Host host;
    // Case, a space on either side, one letter short, one character extra, and the empty id.
    for (const char* id : {"COM.KELMORAY.TROVANE", "com.kelmoray.trovane ", " com.kelmoray.trovane",
                           "com.kelmoray.trovan", "com.kelmoray.trovane2", ""})
        EXPECT_EQ(lib.create(host, id), nullptr) << '"' << id << '"';

    Host hostA;
    Host hostB;
    auto a = lib.create(hostA, kId);
    auto b = lib.create(hostB, kId);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->clap(), b->clap());
    // Distinct instances share the library's one descriptor.
    EXPECT_EQ(a->clap()->desc, lib.descriptor(0));

    // Independent instances: a value one host sets stays in its own instance.
    claphost::InputEvents in;
    in.paramValue(0, 9, 400);
    claphost::OutputEvents out;
    a->paramsFlush(in, out);
    EXPECT_EQ(a->paramsValue(9), 400.0);
    // The second instance still reads 950, so the flush on the first changed nothing in it.
    EXPECT_EQ(b->paramsValue(9), 950.0);
}

TEST_F(HostFactory, TheVst3RecordsCarryVendorAddressesAndTheComponentId) {
    const clap_plugin_factory_as_vst3* f = vst3();
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->vendor, "KeLmOrAy DSP");
    EXPECT_STREQ(f->vendor_url, lib.descriptor(0)->url);
    EXPECT_STREQ(f->email_contact, "support@kelmoray.com");
    EXPECT_EQ(f->get_vst3_compatibility, nullptr);
    ASSERT_NE(f->get_vst3_info, nullptr);
    // Index 1 is past the only plug-in.
    EXPECT_EQ(f->get_vst3_info(f, 1), nullptr);

    const clap_plugin_info_as_vst3* info = f->get_vst3_info(f, 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->vendor, nullptr);
    EXPECT_EQ(info->features, nullptr);
    ASSERT_NE(info->componentId, nullptr);
}

TEST_F(HostFactory, TheComponentIdIsTheVersion5UuidOfThePluginId) {
    // The rule itself, on the example every UUID library documents.
    const std::array<std::uint8_t, 16> example = uuid5Dns("python.org");
    const std::array<std::uint8_t, 16> expectedExample = {0x88, 0x63, 0x13, 0xe1, 0x3b, 0x8a,
                                                          0x53, 0x72, 0x9b, 0x90, 0x0c, 0x9a,
                                                          0xee, 0x19, 0x9e, 0x5d};
    // The known answer checks the helper before it judges the plug-in.
    EXPECT_EQ(example, expectedExample);

    const clap_plugin_info_as_vst3* info = vst3()->get_vst3_info(vst3(), 0);
    ASSERT_NE(info, nullptr);
    std::array<std::uint8_t, 16> actual{};
    // componentId points at 16 bytes, copied out so they compare as a std::array.
    std::memcpy(actual.data(), *info->componentId, 16);
    // The expected value is derived from the descriptor's id, so this check would follow a change
    // of id.
    EXPECT_EQ(actual, guidOrder(uuid5Dns(lib.descriptor(0)->id)));

    // Hosts keep this id in their projects: it must never move.
    const std::array<std::uint8_t, 16> pinned = {0x36, 0x69, 0xD0, 0x85, 0x24, 0x04, 0x4C, 0x56,
                                                 0xBA, 0xA3, 0x82, 0xD6, 0x41, 0x8B, 0xB5, 0xC0};
    // The pinned bytes fail on any change, including one to the id string, which the derived check
    // would accept.
    EXPECT_EQ(actual, pinned);
}

TEST_F(HostFactory, ThePluginOffersExactlyItsExtensions) {
    Host host;
    auto plugin = lib.create(host, kId);
    ASSERT_NE(plugin, nullptr);
    for (const char* id :
         {CLAP_EXT_STATE, CLAP_EXT_PARAMS, CLAP_EXT_AUDIO_PORTS, CLAP_EXT_NOTE_PORTS})
        EXPECT_NE(plugin->extension(id), nullptr) << id;
#if TROVANE_WITH_EDITOR
    EXPECT_NE(plugin->extension(CLAP_EXT_GUI), nullptr);
#else
    EXPECT_EQ(plugin->extension(CLAP_EXT_GUI), nullptr);
#endif
    // Extensions the plug-in leaves out, an unknown id and the empty id must all answer null.
    for (const char* id : {CLAP_EXT_LATENCY, CLAP_EXT_TAIL, CLAP_EXT_RENDER, CLAP_EXT_VOICE_INFO,
                           "clap.unknown", ""})
        EXPECT_EQ(plugin->extension(id), nullptr) << id;
}

} // namespace
} // namespace trovane
