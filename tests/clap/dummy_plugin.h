/*
 * Provides a tiny CLAP plug-in on the helper base, so tests can see exactly which host calls the
 * base forwards and in what numbers. Each lifecycle, process, GUI, timer and descriptor callback
 * bumps a counter or appends to a list in a Calls record, which the plug-in either owns or takes
 * from the test, so it can still be read after destroy. A DummyImplements value switches each
 * extension off one at a time, letting tests watch what the base does when an implements method
 * returns false. The checking-level template argument runs the same plug-in under stricter checks
 * of host misuse.
 */
#pragma once

// A tiny plug-in on the helper base, used in-process by the base's tests and as the plug-in of
// the dummy module that the loader tests open. It records each call that reaches it.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <clap/helpers/plugin.hh>

namespace trovane::test {

// Every extension is on by default; a test clears one field so the matching implements method
// returns false.
struct DummyImplements {
    bool state = true;
    bool audioPorts = true;
    bool notePorts = true;
    bool params = true;
    bool gui = true;
    bool timerSupport = true;
    bool posixFdSupport = true;
    bool latency = true;
    bool tail = true;
    bool render = true;
    bool voiceInfo = true;
};

inline constexpr const char* kDummyId = "org.trovane.test.dummy";
inline constexpr const char* kDummyCustomExtension = "org.trovane.test.custom";

// The feature list ends with nullptr, as CLAP descriptors require.
inline const char* const kDummyFeatures[] = {"instrument", nullptr};
// Fields in descriptor order: version, id, name, vendor, url, manual url, support url, version
// string, description, features.
inline const clap_plugin_descriptor kDummyDescriptor = {
    CLAP_VERSION_INIT, kDummyId,      "dummy", "trovane", "", "", "", "1.0",
    "test plug-in",    kDummyFeatures};

template <clap::helpers::CheckingLevel Level = clap::helpers::CheckingLevel::Minimal>
class BasicDummyPlugin
    : public clap::helpers::Plugin<clap::helpers::MisbehaviourHandler::Terminate, Level> {
    using Base = clap::helpers::Plugin<clap::helpers::MisbehaviourHandler::Terminate, Level>;

public:
    // Outlives the plug-in so tests can read what happened after destroy.
    struct Calls {
        // Each int counts how many times the base reached that method.
        int init = 0, activate = 0, deactivate = 0, startProcessing = 0, stopProcessing = 0;
        int process = 0, reset = 0, onMainThread = 0, guiCreate = 0, guiDestroy = 0;
        std::vector<std::pair<uint32_t, uint32_t>> guiSetSize;
        std::vector<clap_id> timers;
        std::vector<std::pair<int, clap_posix_fd_flags_t>> fds;
        bool destroyed = false;
    };

    // Without a Calls pointer the plug-in counts into its own record, which ends with the plug-in.
    BasicDummyPlugin(const clap_host* host, DummyImplements implements = {}, Calls* calls = nullptr)
        : Base(&kDummyDescriptor, host), _implements(implements),
          _calls(calls ? calls : &_ownCalls) {}
    // Marking destroyed in the destructor lets a test holding an outside Calls record confirm the
    // base deleted the plug-in.
    ~BasicDummyPlugin() override { _calls->destroyed = true; }

    // _host lives in a dependent base class template, so it must be reached through this.
    auto& proxy() { return this->_host; }
    const Calls& calls() const { return *_calls; }
    bool guiCreated() const { return this->isGuiCreated(); }
    bool isActiveNow() const { return this->isActive(); }

protected:
    bool init() noexcept override {
        ++_calls->init;
        return true;
    }
    bool activate(double, uint32_t, uint32_t) noexcept override {
        ++_calls->activate;
        return true;
    }
    void deactivate() noexcept override { ++_calls->deactivate; }
    bool startProcessing() noexcept override {
        ++_calls->startProcessing;
        return true;
    }
    void stopProcessing() noexcept override { ++_calls->stopProcessing; }
    void reset() noexcept override { ++_calls->reset; }
    void onMainThread() noexcept override { ++_calls->onMainThread; }

    // Echoes every input event and writes 0.5 into the first output channel.
    clap_process_status process(const clap_process* p) noexcept override {
        ++_calls->process;
        // Each input event is pushed to the output in order; a push the output list refuses is
        // ignored.
        const uint32_t n = p->in_events->size(p->in_events);
        for (uint32_t i = 0; i < n; ++i)
            p->out_events->try_push(p->out_events, p->in_events->get(p->in_events, i));
        // Writes only when an output port, its channel array and its first channel all exist, so
        // tests that remove channels or ports still run.
        if (p->audio_outputs_count > 0 && p->audio_outputs[0].data32 &&
            p->audio_outputs[0].channel_count > 0 && p->audio_outputs[0].data32[0])
            for (uint32_t f = 0; f < p->frames_count; ++f) p->audio_outputs[0].data32[0][f] = 0.5f;
        return CLAP_PROCESS_CONTINUE;
    }

    const void* extension(const char* id) noexcept override {
        // Static, so the pointer handed out stays valid after the call; tests compare the value it
        // points to with 7.
        static const int custom = 7;
        return std::strcmp(id, kDummyCustomExtension) == 0 ? &custom : nullptr;
    }

    // state: the bytes "dummy", written and read back in pieces as small as the stream allows
    bool implementsState() const noexcept override { return _implements.state; }
    bool stateSave(const clap_ostream* stream) noexcept override {
        const char text[] = "dummy";
        // Loops until all five bytes are written, advancing by what each write accepted; a write
        // of 0 or -1 returns false, so a stream that stops taking bytes cannot loop forever.
        uint64_t done = 0;
        while (done < 5) {
            const int64_t n = stream->write(stream, text + done, 5 - done);
            if (n <= 0) return false;
            done += static_cast<uint64_t>(n);
        }
        return true;
    }
    bool stateLoad(const clap_istream* stream) noexcept override {
        char buffer[16];
        uint64_t done = 0;
        // Reads until the stream reports its end with 0, and fails on -1.
        for (;;) {
            const int64_t n = stream->read(stream, buffer + done, sizeof buffer - done);
            if (n < 0) return false;
            if (n == 0) break;
            done += static_cast<uint64_t>(n);
            // Filling all 16 bytes means the stream holds more than the five expected; stopping
            // there also keeps the next read from asking for zero bytes.
            if (done == sizeof buffer) return false;
        }
        // Only exactly the five bytes "dummy" count as a valid state.
        return done == 5 && std::memcmp(buffer, "dummy", 5) == 0;
    }

    // ports: stereo in, stereo out; one note port each way
    bool implementsAudioPorts() const noexcept override { return _implements.audioPorts; }
    uint32_t audioPortsCount(bool) const noexcept override { return 1; }
    bool audioPortsInfo(uint32_t index, bool isInput,
                        clap_audio_port_info* info) const noexcept override {
        // Only index 0 exists, in either direction.
        if (index != 0) return false;
        *info = {};
        info->id = 0;
        std::strcpy(info->name, isInput ? "in" : "out");
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        // CLAP_INVALID_ID means the output has no in-place partner.
        info->in_place_pair = CLAP_INVALID_ID;
        return true;
    }
    bool implementsNotePorts() const noexcept override { return _implements.notePorts; }
    uint32_t notePortsCount(bool) const noexcept override { return 1; }
    bool notePortsInfo(uint32_t index, bool, clap_note_port_info* info) const noexcept override {
        if (index != 0) return false;
        *info = {0, CLAP_NOTE_DIALECT_CLAP, CLAP_NOTE_DIALECT_CLAP, "notes"};
        return true;
    }

    // params: two, valued 0.25 and 0.75
    bool implementsParams() const noexcept override { return _implements.params; }
    uint32_t paramsCount() const noexcept override { return 2; }
    bool paramsInfo(uint32_t index, clap_param_info* info) const noexcept override {
        // Ids equal indexes 0 and 1; zeroing the record leaves minimum, default and flags at 0.
        if (index >= 2) return false;
        *info = {};
        info->id = index;
        std::strcpy(info->name, index == 0 ? "first" : "second");
        info->max_value = 1;
        return true;
    }
    bool paramsValue(clap_id id, double* value) noexcept override {
        // Ids from 2 up are refused.
        if (id >= 2) return false;
        *value = id == 0 ? 0.25 : 0.75;
        return true;
    }
    void paramsFlush(const clap_input_events* in, const clap_output_events* out) noexcept override {
        // Copies each input event to the output unchanged, as process does.
        for (uint32_t i = 0; i < in->size(in); ++i) out->try_push(out, in->get(in, i));
    }

    // gui: embedded x11 only, 400 x 300, widths adjusted down to a multiple of 10
    bool implementsGui() const noexcept override { return _implements.gui; }
    bool guiIsApiSupported(const char* api, bool floating) noexcept override {
        // Only embedded X11; a floating window or a null api is refused.
        return !floating && api && std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
    }
    bool guiCreate(const char*, bool) noexcept override {
        ++_calls->guiCreate;
        return true;
    }
    void guiDestroy() noexcept override { ++_calls->guiDestroy; }
    bool guiGetSize(uint32_t* width, uint32_t* height) noexcept override {
        *width = 400;
        *height = 300;
        return true;
    }
    bool guiCanResize() const noexcept override { return true; }
    bool guiAdjustSize(uint32_t* width, uint32_t*) noexcept override {
        *width -= *width % 10;
        return true;
    }
    bool guiSetSize(uint32_t width, uint32_t height) noexcept override {
        // Every size the base passes on is kept in order.
        _calls->guiSetSize.emplace_back(width, height);
        return true;
    }

    bool implementsTimerSupport() const noexcept override { return _implements.timerSupport; }
    void onTimer(clap_id id) noexcept override { _calls->timers.push_back(id); }
    bool implementsPosixFdSupport() const noexcept override { return _implements.posixFdSupport; }
    void onPosixFd(int fd, clap_posix_fd_flags_t flags) noexcept override {
        _calls->fds.emplace_back(fd, flags);
    }

    bool implementsLatency() const noexcept override { return _implements.latency; }
    // Fixed values: a latency of 32 and a tail of 100, which tests read back through the
    // extensions.
    uint32_t latencyGet() const noexcept override { return 32; }
    bool implementsTail() const noexcept override { return _implements.tail; }
    uint32_t tailGet() const noexcept override { return 100; }
    bool implementsRender() const noexcept override { return _implements.render; }
    bool implementsVoiceInfo() const noexcept override { return _implements.voiceInfo; }

private:
    DummyImplements _implements;
    Calls _ownCalls;
    Calls* _calls;
};

using DummyPlugin = BasicDummyPlugin<>;

} // namespace trovane::test
