// Parameter information, normalisation and texts for every parameter, the MIDI-controller
// assignments and the units they live in.

#include "fixture.h"

#include "clap_host/host.h"

#include <cmath>
#include <set>

namespace trovane::vst3test {
namespace {

using Params = Vst3Test;

// Widens each byte to one UTF-16 unit, which gives the same text only for ASCII input such as the
// literals below; data() on the result is null-terminated, so it can stand where a String128 is
// read.
std::u16string u16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Checks that the controller lists the plug-in's parameters first, in the CLAP library's index
// order, and then one parameter per slot of a 131-slot block for each MIDI channel, with every id
// unique.
TEST_F(Params, ThePluginsParametersAsItsClapParametersSayThenOnePerChannelAndController) {
    Vst::IEditController* c = instance->controller();
    ASSERT_EQ(c->getParameterCount(), kPluginParams + kMidiParams);

    // The CLAP library is loaded on its own, outside the VST3 layer, so that its parameter info is
    // the reference the VST3 info is compared with.
    claphost::Host host;
    auto lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    auto plugin = lib.create(host, kPluginId);
    ASSERT_TRUE(plugin);

    std::set<Vst::ParamID> ids;
    for (int32 i = 0; i < c->getParameterCount(); ++i) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(c->getParameterInfo(i, info), kResultOk) << i;
        EXPECT_TRUE(ids.insert(info.id).second) << "duplicate id " << info.id;
        // Keeps every id at or below 0x7FFFFFFF, so the top bit of the 32-bit id is never set.
        EXPECT_LE(info.id, 0x7FFFFFFFu);
        EXPECT_NE(info.title[0], 0) << i;
        EXPECT_GE(info.stepCount, 0);
        EXPECT_GE(info.defaultNormalizedValue, 0.0);
        EXPECT_LE(info.defaultNormalizedValue, 1.0);
        // No parameter may be both automatable and read-only.
        EXPECT_FALSE((info.flags & Vst::ParameterInfo::kCanAutomate) &&
                     (info.flags & Vst::ParameterInfo::kIsReadOnly));
        if (i < kPluginParams) {
            const auto clap = plugin->paramsInfo(static_cast<uint32_t>(i));
            ASSERT_TRUE(clap);
            EXPECT_EQ(info.id, clap->id);
            EXPECT_EQ(text(info.title), clap->name);
            EXPECT_EQ(info.flags, Vst::ParameterInfo::kCanAutomate);
            EXPECT_EQ(info.unitId, Vst::kRootUnitId);
            // A stepped parameter's step count is the width of its range: min 0 and max 7 give 7
            // steps, so eight values; a continuous one has 0.
            const bool stepped = clap->flags & CLAP_PARAM_IS_STEPPED;
            EXPECT_EQ(info.stepCount,
                      stepped ? static_cast<int32>(clap->max_value - clap->min_value) : 0);
            // The default is stored normalised, so mapping it back to plain must give exactly the
            // CLAP default.
            EXPECT_DOUBLE_EQ(c->normalizedParamToPlain(info.id, info.defaultNormalizedValue),
                             clap->default_value)
                << clap->name;
        } else {
            // k counts from the first MIDI parameter. For example, k = 262 gives channel 2 and
            // slot 0, id 0xB00106 and unit 3, since units count channels from 1.
            const int32 k = i - kPluginParams;
            const int32 channel = k / 131, slot = k % 131;
            EXPECT_EQ(info.id, 0xB00000u + static_cast<uint32_t>(k));
            EXPECT_EQ(info.unitId, channel + 1);
            // Slot 129 spans 16384 values (0 to 16383); every other slot spans 128.
            EXPECT_EQ(info.stepCount, slot == 129 ? 16383 : 127);
            // Only slot 130 carries flags, marking it as the channel's program change and
            // automatable; all other slots have none.
            EXPECT_EQ(info.flags, slot == 130 ? Vst::ParameterInfo::kIsProgramChange |
                                                    Vst::ParameterInfo::kCanAutomate
                                              : 0);
            EXPECT_EQ(info.defaultNormalizedValue, 0.0);
        }
    }
}

TEST_F(Params, NormalisationAndTextsRoundTripForEveryParameter) {
    Vst::IEditController* c = instance->controller();
    for (int32 i = 0; i < c->getParameterCount(); ++i) {
        Vst::ParameterInfo info{};
        ASSERT_EQ(c->getParameterInfo(i, info), kResultOk);
        const int32 steps = info.stepCount;
        for (double v : {0.0, 0.25, 0.5, 0.8, 1.0}) {
            // Stepped values land on their steps; each step is its own normalised value.
            const double norm = steps > 0 ? std::round(v * steps) / steps : v;
            const double plain = c->normalizedParamToPlain(info.id, norm);
            // Plain to normalised must invert normalised to plain to within 1e-12 for every
            // parameter.
            EXPECT_NEAR(c->plainParamToNormalized(info.id, plain), norm, 1e-12)
                << text(info.title) << " at " << norm;

            String128 shown{};
            ASSERT_EQ(c->getParamStringByValue(info.id, norm, shown), kResultOk);
            ASSERT_NE(shown[0], 0);
            Vst::ParamValue back = -1;
            // Any text the controller shows must be text it accepts back.
            ASSERT_EQ(c->getParamValueByString(info.id, shown, back), kResultOk)
                << text(info.title) << " '" << text(shown) << "'";
            String128 again{};
            c->getParamStringByValue(info.id, back, again);
            // The text is the value as shown: reading it gives a value shown the same way.
            EXPECT_EQ(text(again), text(shown)) << text(info.title);
            // A stepped value's text names one step, so reading it must give that exact normalised
            // value. Continuous texts may be rounded, which is why the check above compares texts
            // rather than values.
            if (steps > 0) {
                EXPECT_DOUBLE_EQ(back, norm) << text(info.title);
            }
        }
    }
}

TEST_F(Params, TextsAreThePluginsOwn) {
    Vst::IEditController* c = instance->controller();
    claphost::Host host;
    auto lib = claphost::PluginLibrary::load(TROVANE_CLAP_PATH);
    auto plugin = lib.create(host, kPluginId);
    ASSERT_TRUE(plugin);
    // A spread of the plug-in's own ids, each compared at the same normalised value.
    for (Vst::ParamID id : {0u, 1u, 9u, 14u, 21u, 25u, 56u}) {
        const double norm = 0.37;
        const double plain = c->normalizedParamToPlain(id, norm);
        String128 shown{};
        ASSERT_EQ(c->getParamStringByValue(id, norm, shown), kResultOk);
        // value_or("?") turns a CLAP refusal into a mismatch that reports the id, not into a
        // crash.
        EXPECT_EQ(text(shown), plugin->paramsValueToText(id, plain).value_or("?")) << id;
    }
    // Typed text a parameter does not take is refused, for the plug-in's and the controllers'.
    std::u16string junk = u16("not a number");
    Vst::ParamValue v = 0;
    EXPECT_NE(c->getParamValueByString(9, junk.data(), v), kResultOk);
    // Slot 1 of channel 0 (k = 1).
    const Vst::ParamID cc1 = 0xB00000 + 1;
    // Above the top step, below zero, not a number, and empty: each must be refused.
    for (const char* bad : {"128", "-1", "x", ""}) {
        std::u16string s = u16(bad);
        EXPECT_NE(c->getParamValueByString(cc1, s.data(), v), kResultOk) << bad;
    }
    std::u16string ok = u16("127");
    EXPECT_EQ(c->getParamValueByString(cc1, ok.data(), v), kResultOk);
    // "127" reads as 127 of 127 steps, so the normalised value is exactly 1.0.
    EXPECT_EQ(v, 1.0);
    // Unknown ids.
    String128 shown{};
    // 0x7000 is neither a plug-in id nor inside the MIDI block, so both lookups must fail.
    EXPECT_NE(c->getParamStringByValue(0x7000, 0.5, shown), kResultOk);
    EXPECT_NE(c->getParamValueByString(0x7000, ok.data(), v), kResultOk);
}

TEST_F(Params, ValuesSetWhileInactiveReachThePluginAndComeBack) {
    Vst::IEditController* c = instance->controller();
    const Vst::ParamID pitch = 9;
    EXPECT_EQ(c->setParamNormalized(pitch, 0.75), kResultOk);
    EXPECT_NEAR(c->getParamNormalized(pitch), 0.75, 1e-12);
    // Normalised values outside 0 to 1 are refused.
    EXPECT_NE(c->setParamNormalized(pitch, 1.5), kResultOk);
    EXPECT_NE(c->setParamNormalized(0x7000, 0.5), kResultOk);
    // Controllers keep what the host set.
    EXPECT_EQ(c->setParamNormalized(0xB00000 + 64, 1.0), kResultOk);
    EXPECT_EQ(c->getParamNormalized(0xB00000 + 64), 1.0);
}

TEST_F(Params, EveryChannelsControllersMapToTheirParameters) {
    auto mapping = instance->as<Vst::IMidiMapping>();
    ASSERT_TRUE(mapping);
    // Controllers 0 to 129 map for every channel; slot 130 is not reached through controller
    // assignments. For example, channel 2 and controller 7 give 0xB00000 + 262 + 7.
    for (int16 channel = 0; channel < 16; ++channel)
        for (int16 cc = 0; cc < 130; ++cc) {
            Vst::ParamID id = 0;
            ASSERT_EQ(mapping->getMidiControllerAssignment(0, channel, cc, id), kResultTrue);
            EXPECT_EQ(id, 0xB00000u + 131u * static_cast<uint32_t>(channel) +
                              static_cast<uint32_t>(cc));
        }
    struct Refused {
        int32 bus;
        int16 channel;
        int16 cc;
    };
    // Each case has a bus other than 0, a channel outside 0 to 15, or a controller outside 0 to
    // 129.
    for (Refused r : {Refused{1, 0, 64}, Refused{-1, 0, 64}, Refused{0, 16, 64}, Refused{0, -1, 64},
                      Refused{0, 0, 130}, Refused{0, 0, -1}}) {
        Vst::ParamID id = 42;
        EXPECT_NE(mapping->getMidiControllerAssignment(r.bus, r.channel, r.cc, id), kResultTrue);
        // A refused lookup must leave the output id as it was.
        EXPECT_EQ(id, 42u);
    }
}

TEST_F(Params, UnitsAreTheRootAndOneProgramListPerChannel) {
    auto units = instance->as<Vst::IUnitInfo>();
    ASSERT_TRUE(units);
    // The root unit plus one unit for each of the 16 channels.
    ASSERT_EQ(units->getUnitCount(), 17);
    Vst::UnitInfo root{};
    ASSERT_EQ(units->getUnitInfo(0, root), kResultOk);
    EXPECT_EQ(root.id, Vst::kRootUnitId);
    EXPECT_EQ(root.parentUnitId, Vst::kNoParentUnitId);
    EXPECT_EQ(units->getProgramListCount(), 16);
    for (int32 u = 1; u <= 16; ++u) {
        Vst::UnitInfo info{};
        ASSERT_EQ(units->getUnitInfo(u, info), kResultOk);
        EXPECT_EQ(info.id, u);
        EXPECT_EQ(info.parentUnitId, Vst::kRootUnitId);
        EXPECT_EQ(text(info.name), "MIDI Channel " + std::to_string(u));
        // Each channel's program list has the id of that channel's program-change parameter: unit
        // 1 gives 0xB00000 + 130.
        EXPECT_EQ(info.programListId, static_cast<int32>(0xB00000 + 131 * (u - 1) + 130));
        Vst::ProgramListInfo list{};
        ASSERT_EQ(units->getProgramListInfo(u - 1, list), kResultOk);
        EXPECT_EQ(list.id, info.programListId);
        EXPECT_EQ(list.programCount, 128);
        String128 name{};
        // Program names count from 1, so index 127 is "Program 128".
        ASSERT_EQ(units->getProgramName(list.id, 127, name), kResultOk);
        EXPECT_EQ(text(name), "Program 128");
        // Index 128 is past the 128 programs and must be refused.
        EXPECT_NE(units->getProgramName(list.id, 128, name), kResultOk);
        Vst::UnitID byBus = -5;
        // Channel u-1 of event input bus 0 belongs to unit u.
        ASSERT_EQ(units->getUnitByBus(Vst::kEvent, Vst::kInput, 0, u - 1, byBus), kResultOk);
        EXPECT_EQ(byBus, u);
    }
    Vst::UnitInfo none{};
    EXPECT_NE(units->getUnitInfo(17, none), kResultOk);
    Vst::UnitID unit = 0;
    // An audio bus has no channel unit.
    EXPECT_NE(units->getUnitByBus(Vst::kAudio, Vst::kInput, 0, 0, unit), kResultOk);
}

} // namespace
} // namespace trovane::vst3test
