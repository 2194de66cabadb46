/*
 * Turns a CLAP plug-in factory into the VST3 class list a host sees. buildFactoryRecord makes one
 * ClassRecord per usable descriptor. Its subcategories come from the as-VST3 info or from
 * subCategoriesFor, and its class id from the info's GUID bytes or from a name-based UUID of the
 * plug-in id. Ids are stored in the platform's byte order, and cidText prints them as the same hex
 * on every platform.
 */
#include "clapwrapper/class_info.h"

#include "clapwrapper/sha1.h"

#include <cstring>

namespace clapwrapper {
namespace {

struct FeatureToken {
    const char* feature;
    const char* tokens; // "|"-separated
};

// Maps each CLAP feature word to one or more VST3 tokens; several features share a token, and
// appendToken keeps each token only once.
constexpr FeatureToken kFeatureTokens[] = {
    {"instrument", "Instrument"},
    {"audio-effect", "Fx"},
    {"note-effect", "Instrument|Synth"},
    {"drum", "Instrument|Drum"},
    {"analyzer", "Analyzer"},
    {"synthesizer", "Synth"},
    {"granular", "Synth"},
    {"sampler", "Sampler"},
    {"drum-machine", "Drum"},
    {"filter", "Filter"},
    {"equalizer", "EQ"},
    {"de-esser", "Restoration"},
    {"restoration", "Restoration"},
    {"distortion", "Distortion"},
    {"transient-shaper", "Distortion"},
    {"compressor", "Dynamics"},
    {"limiter", "Dynamics"},
    {"flanger", "Modulation"},
    {"chorus", "Modulation"},
    {"phaser", "Modulation"},
    {"phase-vocoder", "Modulation"},
    {"tremolo", "Modulation"},
    {"glitch", "Modulation"},
    {"frequency-shifter", "Modulator"},
    {"pitch-shifter", "Pitch Shifter"},
    {"pitch-correction", "Pitch Shift"},
    {"delay", "Delay"},
    {"reverb", "Reverb"},
    {"utility", "Tools"},
    {"multi-effects", "Tools"},
    {"mixing", "Mixing"},
    {"mastering", "Mastering"},
    {"external", "External"},
};

// Longest subcategory string appendToken will build; a token that would go past it is dropped
// whole, not cut.
constexpr std::size_t kMaxSubCategories = 127;

// Appends the token unless it is already one of out's "|"-separated parts, compared whole. With
// out "Instrument|Synth", the token "Synth" changes nothing and "Drum" gives
// "Instrument|Synth|Drum". On an empty out, the single empty part matches only an empty token.
void appendToken(std::string& out, const std::string& token) {
    std::size_t start = 0;
    while (start <= out.size()) {
        const std::size_t end = out.find('|', start);
        if (out.compare(start, (end == std::string::npos ? out.size() : end) - start, token) == 0)
            return;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The extra 1 counts the separator: with out at 125 characters, a 2-character token needs 128
    // > 127 and is skipped.
    if (out.size() + (out.empty() ? 0 : 1) + token.size() > kMaxSubCategories) return;
    if (!out.empty()) out += '|';
    out += token;
}

// Off Windows, bytes A B C D E F G H at the front become D C B A F E H G, turning GUID order into
// text order; on Windows the bytes are left as given.
void swapToPlatformOrder(Steinberg::Uid& uid) noexcept {
#if !defined(_WIN32)
    // GUID fields Data1, Data2, Data3 are little-endian; elsewhere ids are big-endian.
    auto swap = [&](int a, int b) {
        const char t = uid.bytes[a];
        uid.bytes[a] = uid.bytes[b];
        uid.bytes[b] = t;
    };
    swap(0, 3);
    swap(1, 2);
    swap(4, 5);
    swap(6, 7);
#else
    (void)uid;
#endif
}

} // namespace

// Appends the tokens of each known feature in list order and skips unknown words. For example
// {"instrument", "drum", null} gives "Instrument|Drum", because Instrument is already present. A
// null list, or one with no known word, yields "Fx".
std::string subCategoriesFor(const char* const* features) {
    std::string out;
    for (const char* const* f = features; f != nullptr && *f != nullptr; ++f)
        for (const FeatureToken& row : kFeatureTokens)
            if (std::strcmp(*f, row.feature) == 0) {
                std::string tokens = row.tokens;
                std::size_t start = 0;
                while (true) {
                    const std::size_t end = tokens.find('|', start);
                    // When no "|" is left, end is npos and substr takes the rest of the string, so
                    // the last token is appended before the loop stops.
                    appendToken(out, tokens.substr(start, end - start));
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            }
    return out.empty() ? "Fx" : out;
}

Steinberg::Uid cidFromGuidBytes(const uint8_t bytes[16]) noexcept {
    Steinberg::Uid uid{};
    std::memcpy(uid.bytes, bytes, 16);
    swapToPlatformOrder(uid);
    return uid;
}

Steinberg::Uid cidFromPluginId(const char* pluginId) {
    // RFC 4122 version 5: SHA-1 over the namespace's bytes and the name.
    static constexpr uint8_t kDnsNamespace[16] = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                                  0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    std::string input(reinterpret_cast<const char*>(kDnsNamespace), 16);
    input += pluginId != nullptr ? pluginId : "";
    const auto hash = sha1(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    uint8_t uuid[16];
    std::memcpy(uuid, hash.data(), 16);
    // Writes version 5 into the top nibble of byte 6 and the variant bits 10 into the top two bits
    // of byte 8. The same plug-in id therefore always gives the same class id.
    uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x50);
    uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
    // uuid is in text order; as a GUID its first three fields are little-endian.
    Steinberg::Uid uid{};
    std::memcpy(uid.bytes, uuid, 16);
#if defined(_WIN32)
    // Reverses bytes 0-3, 4-5 and 6-7 for Windows; elsewhere the uuid stays in text order.
    const uint8_t guid[16] = {uuid[3],  uuid[2],  uuid[1],  uuid[0], uuid[5],  uuid[4],
                              uuid[7],  uuid[6],  uuid[8],  uuid[9], uuid[10], uuid[11],
                              uuid[12], uuid[13], uuid[14], uuid[15]};
    std::memcpy(uid.bytes, guid, 16);
#endif
    return uid;
}

std::string cidText(const Steinberg::Uid& cid) {
    uint8_t b[16];
    std::memcpy(b, cid.bytes, 16);
#if defined(_WIN32)
    // Undoes the Windows field reversal, so an id prints as the same 32 characters on each
    // platform, each byte as two digits with the high nibble first.
    const uint8_t text[16] = {b[3], b[2], b[1],  b[0],  b[5],  b[4],  b[7],  b[6],
                              b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
    std::memcpy(b, text, 16);
#endif
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (uint8_t v : b) {
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

bool buildFactoryRecord(const clap_plugin_factory* factory,
                        const clap_plugin_factory_as_vst3* asVst3, FactoryRecord& out) {
    // Resets out first; a factory missing its count or descriptor function returns false with out
    // empty.
    out = FactoryRecord{};
    if (factory == nullptr || factory->get_plugin_count == nullptr ||
        factory->get_plugin_descriptor == nullptr)
        return false;
    const uint32_t count = factory->get_plugin_count(factory);
    for (uint32_t i = 0; i < count; ++i) {
        const clap_plugin_descriptor* desc = factory->get_plugin_descriptor(factory, i);
        // Skips descriptors with no id or a 0.x version. The as-VST3 info is still looked up by
        // the factory index i, not by the position in classes.
        if (desc == nullptr || desc->id == nullptr ||
            !clap_version_is_compatible(desc->clap_version))
            continue;
        const clap_plugin_info_as_vst3* info = asVst3 != nullptr && asVst3->get_vst3_info != nullptr
                                                   ? asVst3->get_vst3_info(asVst3, i)
                                                   : nullptr;
        ClassRecord record;
        record.pluginId = desc->id;
        record.name = desc->name != nullptr ? desc->name : desc->id;
        if (info != nullptr && info->vendor != nullptr && info->vendor[0] != 0)
            record.vendor = info->vendor;
        else if (desc->vendor != nullptr && desc->vendor[0] != 0)
            record.vendor = desc->vendor;
        else
            record.vendor = "Unspecified Vendor";
        record.version = desc->version != nullptr ? desc->version : "";
        record.subCategories = info != nullptr && info->features != nullptr
                                   ? std::string(info->features)
                                   : subCategoriesFor(desc->features);
        record.cid = info != nullptr && info->componentId != nullptr
                         ? cidFromGuidBytes(*info->componentId)
                         : cidFromPluginId(desc->id);
        // Factory vendor and url come from the first accepted descriptor; any non-null as-VST3
        // fields below override them.
        if (out.classes.empty()) {
            out.vendor = desc->vendor != nullptr ? desc->vendor : "";
            out.url = desc->url != nullptr ? desc->url : "";
        }
        out.classes.push_back(std::move(record));
    }
    if (asVst3 != nullptr) {
        if (asVst3->vendor != nullptr) out.vendor = asVst3->vendor;
        if (asVst3->vendor_url != nullptr) out.url = asVst3->vendor_url;
        if (asVst3->email_contact != nullptr) out.email = asVst3->email_contact;
    }
    // True only when at least one descriptor was accepted.
    return !out.classes.empty();
}

} // namespace clapwrapper
