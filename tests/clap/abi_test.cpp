// Record layouts are checked at compile time by abi-check.h; the values below are data that
// a layout check cannot see: id strings and constants hosts compare against.
#include <clap/abi-check.h>
#include <clapwrapper/vst3.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row pairs a macro's string with the text hosts and wrappers compare against; EXPECT_STREQ
// compares contents, not pointers, so a respelled id fails here even though every record layout
// still matches.
TEST(ClapAbi, IdStrings) {
    // The wrapper ids carry a revision suffix ("/0", "/1"), so headers that move to another
    // wrapper revision show up as a failed row rather than as a factory lookup that silently finds
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {CLAP_PLUGIN_FACTORY_ID, "clap.plugin-factory"},
        {CLAP_EXT_PARAMS, "clap.params"},
        {CLAP_EXT_STATE, "clap.state"},
        {CLAP_EXT_AUDIO_PORTS, "clap.audio-ports"},
        {CLAP_EXT_NOTE_PORTS, "clap.note-ports"},
        {CLAP_EXT_GUI, "clap.gui"},
        {CLAP_EXT_LOG, "clap.log"},
        {CLAP_EXT_THREAD_CHECK, "clap.thread-check"},
        {CLAP_EXT_TIMER_SUPPORT, "clap.timer-support"},
        {CLAP_EXT_POSIX_FD_SUPPORT, "clap.posix-fd-support"},
        {CLAP_EXT_LATENCY, "clap.latency"},
        {CLAP_EXT_TAIL, "clap.tail"},
        {CLAP_EXT_RENDER, "clap.render"},
        {CLAP_EXT_VOICE_INFO, "clap.voice-info"},
        {CLAP_WINDOW_API_WIN32, "win32"},
        {CLAP_WINDOW_API_COCOA, "cocoa"},
        {CLAP_WINDOW_API_UIKIT, "uikit"},
        {CLAP_WINDOW_API_X11, "x11"},
        {CLAP_WINDOW_API_WAYLAND, "wayland"},
        {CLAP_PORT_MONO, "mono"},
        {CLAP_PORT_STEREO, "stereo"},
        {CLAP_PLUGIN_FACTORY_INFO_VST3, "clap.plugin-factory-info-as-vst3/0"},
        {CLAP_PLUGIN_FACTORY_INFO_VST3_V1, "clap.plugin-factory-info-as-vst3/1"},
        {CLAP_PLUGIN_AS_VST3, "clap.plugin-info-as-vst3/0"},
        {CLAP_PLUGIN_FEATURE_INSTRUMENT, "instrument"},
        {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, "audio-effect"},
    };
    // The structured binding names the macro's value actual and the literal expected; gtest prints
    // both strings on a mismatch, which identifies the row.
    for (const auto& [actual, expected] : cases) EXPECT_STREQ(actual, expected);
}

// Every value is widened to long long so unsigned 32-bit ids, single flag bits and the 2^31 time
// factors share one table without narrowing; CLAP_INVALID_ID is compared as 4294967295, not as -1.
TEST(ClapAbi, NumericConstants) {
    // Flags are listed as their bit values (16 is bit 4, 65536 is bit 16), so a renumbered bit
    // fails even if its name stays the same.
    const std::pair<long long, long long> cases[] = {
        {CLAP_VERSION.major, 1},
        {CLAP_VERSION.minor, 2},
        {CLAP_VERSION.revision, 10},
        {CLAP_INVALID_ID, 0xFFFFFFFFll},
        {CLAP_CORE_EVENT_SPACE_ID, 0},
        {CLAP_NAME_SIZE, 256},
        {CLAP_PATH_SIZE, 1024},
        {CLAP_BEATTIME_FACTOR, 1ll << 31},
        {CLAP_SECTIME_FACTOR, 1ll << 31},
        {CLAP_EVENT_NOTE_ON, 0},
        {CLAP_EVENT_NOTE_OFF, 1},
        {CLAP_EVENT_NOTE_CHOKE, 2},
        {CLAP_EVENT_NOTE_END, 3},
        {CLAP_EVENT_NOTE_EXPRESSION, 4},
        {CLAP_EVENT_PARAM_VALUE, 5},
        {CLAP_EVENT_PARAM_MOD, 6},
        {CLAP_EVENT_PARAM_GESTURE_BEGIN, 7},
        {CLAP_EVENT_PARAM_GESTURE_END, 8},
        {CLAP_EVENT_TRANSPORT, 9},
        {CLAP_EVENT_MIDI, 10},
        {CLAP_EVENT_MIDI_SYSEX, 11},
        {CLAP_EVENT_MIDI2, 12},
        {CLAP_EVENT_IS_LIVE, 1},
        {CLAP_EVENT_DONT_RECORD, 2},
        {CLAP_NOTE_EXPRESSION_PRESSURE, 6},
        {CLAP_TRANSPORT_HAS_TEMPO, 1},
        {CLAP_TRANSPORT_HAS_BEATS_TIMELINE, 2},
        {CLAP_TRANSPORT_HAS_SECONDS_TIMELINE, 4},
        {CLAP_TRANSPORT_HAS_TIME_SIGNATURE, 8},
        {CLAP_TRANSPORT_IS_PLAYING, 16},
        {CLAP_TRANSPORT_IS_RECORDING, 32},
        {CLAP_TRANSPORT_IS_LOOP_ACTIVE, 64},
        {CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL, 128},
        {CLAP_PROCESS_ERROR, 0},
        {CLAP_PROCESS_CONTINUE, 1},
        {CLAP_PROCESS_CONTINUE_IF_NOT_QUIET, 2},
        {CLAP_PROCESS_TAIL, 3},
        {CLAP_PROCESS_SLEEP, 4},
        {CLAP_PARAM_IS_STEPPED, 1},
        {CLAP_PARAM_IS_BYPASS, 16},
        {CLAP_PARAM_IS_AUTOMATABLE, 32},
        {CLAP_PARAM_IS_MODULATABLE, 1024},
        {CLAP_PARAM_REQUIRES_PROCESS, 32768},
        {CLAP_PARAM_IS_ENUM, 65536},
        {CLAP_PARAM_RESCAN_VALUES, 1},
        {CLAP_PARAM_RESCAN_ALL, 8},
        {CLAP_PARAM_CLEAR_ALL, 1},
        {CLAP_PARAM_CLEAR_MODULATIONS, 4},
        {CLAP_AUDIO_PORT_IS_MAIN, 1},
        {CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE, 8},
        {CLAP_AUDIO_PORTS_RESCAN_LIST, 32},
        {CLAP_NOTE_DIALECT_CLAP, 1},
        {CLAP_NOTE_DIALECT_MIDI, 2},
        {CLAP_NOTE_DIALECT_MIDI_MPE, 4},
        {CLAP_NOTE_DIALECT_MIDI2, 8},
        {CLAP_NOTE_PORTS_RESCAN_ALL, 1},
        {CLAP_NOTE_PORTS_RESCAN_NAMES, 2},
        {CLAP_LOG_DEBUG, 0},
        {CLAP_LOG_FATAL, 4},
        {CLAP_LOG_HOST_MISBEHAVING, 5},
        {CLAP_LOG_PLUGIN_MISBEHAVING, 6},
        {CLAP_POSIX_FD_READ, 1},
        {CLAP_POSIX_FD_WRITE, 2},
        {CLAP_POSIX_FD_ERROR, 4},
        {CLAP_RENDER_REALTIME, 0},
        {CLAP_RENDER_OFFLINE, 1},
        {CLAP_VOICE_INFO_SUPPORTS_OVERLAPPING_NOTES, 1},
        {AS_VST3_NOTE_EXPRESSION_VOLUME, 1},
        {AS_VST3_NOTE_EXPRESSION_PRESSURE, 64},
        {AS_VST3_NOTE_EXPRESSION_ALL, 127},
    };
    // Integer rows print only two numbers on failure, so a counter from 0 in table order tells
    // which row differs.
    int row = 0;
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected) << "row " << row++;
}

// clap_version_is_compatible looks only at the major number, which must be at least 1.
TEST(ClapAbi, VersionCompatibility) {
    EXPECT_TRUE(clap_version_is_compatible(CLAP_VERSION));
    EXPECT_TRUE(clap_version_is_compatible(clap_version{1, 0, 0}));
    // Although 19 is a larger minor than 2, a 0.x version fails, since only the major counts.
    EXPECT_FALSE(clap_version_is_compatible(clap_version{0, 19, 0}));
}

} // namespace
