// Identity, life cycle, buses and state of the single-object VST3 instance.

#include "clapwrapper/component.h"

#include "clapwrapper/clap_host.h"
#include "clapwrapper/editor_view.h"
#include "clapwrapper/factory.h"
#include "clapwrapper/text.h"
#include "clapwrapper/thread_roles.h"
#if defined(_WIN32)
#include "clapwrapper/windows_timer_loop.h"
#endif

#include <climits>
#include <cstring>

namespace clapwrapper {
namespace {

Vst::SpeakerArrangement arrangementFor(uint32_t channels) {
    if (channels == 1) return Vst::SpeakerArr::kMono;
    if (channels >= 64) return ~Vst::SpeakerArrangement{0};
    return (Vst::SpeakerArrangement{1} << channels) - 1;
}

// A port's name as its bus's name, cut at the end of the plug-in's field; the fallback where
// the plug-in gave none.
std::u16string busName(char (&portName)[CLAP_NAME_SIZE], const char16_t* fallback) {
    portName[CLAP_NAME_SIZE - 1] = 0;
    char16 name[128];
    utf8ToUtf16(portName, name, 128);
    std::u16string result = name;
    return result.empty() ? fallback : result;
}

// CLAP stream records over a host stream. Sizes above what one VST3 call can carry are cut to
// it; the plug-in calls again for the rest.
struct OStream {
    clap_ostream record;
    IBStream* stream;
};
struct IStream {
    clap_istream record;
    IBStream* stream;
    bool ended; // the host answered kResultFalse: its data ends there
};

// A count outside 0..asked is a broken stream: an error, never a count to trust.
int64_t CLAP_ABI streamWrite(const clap_ostream* s, const void* buffer, uint64_t size) {
    auto* self = reinterpret_cast<const OStream*>(s);
    const int32 n = static_cast<int32>(size > INT32_MAX ? INT32_MAX : size);
    int32 written = 0;
    if (self->stream->write(const_cast<void*>(buffer), n, &written) != kResultOk) return -1;
    return written >= 0 && written <= n ? written : -1;
}

// Hosts answer a read that runs past the end of their data with kResultFalse, giving what was
// left (0 up to the count asked): the end of the data, never read past again. Any other
// failure, or a count outside 0..asked, is a read error for the plug-in, whose load then fails
// with nothing changed.
int64_t CLAP_ABI streamRead(const clap_istream* s, void* buffer, uint64_t size) {
    auto* self = static_cast<IStream*>(s->ctx);
    if (self->ended) return 0;
    const int32 n = static_cast<int32>(size > INT32_MAX ? INT32_MAX : size);
    int32 read = 0;
    const tresult result = self->stream->read(buffer, n, &read);
    if (result != kResultOk && result != kResultFalse) return -1;
    if (read < 0 || read > n) return -1;
    self->ended = result == kResultFalse;
    return read;
}

} // namespace

Component::Component(Factory& factory, std::string pluginId)
    : _factory(factory), _limits(factory.limits()), _pluginId(std::move(pluginId)),
      _runLoop(*this) {
    _factory.addRef(); // the CLAP library stays initialised while an instance lives
    _outList.ctx = this;
    _outList.try_push = outputTryPush;
}

Component::~Component() {
    terminate();
    _handler.reset();
    _handler2.reset();
    _factory.release();
}

tresult Component::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    if (answerAs<Vst::IComponent>(this, iid, obj) ||
        answerAs<IPluginBase>(static_cast<Vst::IComponent*>(this), iid, obj) ||
        answerAs<Vst::IAudioProcessor>(this, iid, obj) ||
        answerAs<Vst::IProcessContextRequirements>(this, iid, obj) ||
        answerAs<Vst::IEditController>(this, iid, obj) ||
        answerAs<Vst::IUnitInfo>(this, iid, obj) ||
        answerAs<FUnknown>(static_cast<Vst::IComponent*>(this), iid, obj))
        return kResultOk;
    // Only a plug-in that reads MIDI has controller parameters to map.
    if (_paramTable.hasMidi() && answerAs<Vst::IMidiMapping>(this, iid, obj)) return kResultOk;
    return noInterface(obj);
}

uint32 Component::release() {
    return _refs.release([this] { delete this; });
}

tresult Component::initialize(FUnknown* context) {
    if (_plugin != nullptr) return kResultFalse; // terminate first
    _mainThread = std::this_thread::get_id();
    RoleScope main(ThreadRole::Main);

    _hostApp.adopt(queryAs<Vst::IHostApplication>(context));
    _hostName = "VST3 host";
    if (_hostApp) {
        String128 name{};
        if (_hostApp->getName(name) == kResultOk && name[0] != 0)
            _hostName = utf16ToUtf8(name, 128);
    }
    _host.clap_version = CLAP_VERSION;
    _host.host_data = this;
    _host.name = _hostName.c_str();
    _host.vendor = "";
    _host.url = "";
    _host.version = "1.0";
    fillHostRecord(_host);

    const clap_plugin_factory* f = _factory.clapFactory();
    _plugin = f->create_plugin(f, &_host, _pluginId.c_str());
    if (_plugin == nullptr) {
        _hostApp.reset();
        return kResultFalse;
    }
    if (!_plugin->init(_plugin)) {
        _plugin->destroy(_plugin);
        _plugin = nullptr;
        _hostApp.reset();
        return kResultFalse;
    }
    auto ext = [this](const char* id) { return _plugin->get_extension(_plugin, id); };
    _params = static_cast<const clap_plugin_params*>(ext(CLAP_EXT_PARAMS));
    _state = static_cast<const clap_plugin_state*>(ext(CLAP_EXT_STATE));
    _audioPorts = static_cast<const clap_plugin_audio_ports*>(ext(CLAP_EXT_AUDIO_PORTS));
    _notePorts = static_cast<const clap_plugin_note_ports*>(ext(CLAP_EXT_NOTE_PORTS));
    _gui = static_cast<const clap_plugin_gui*>(ext(CLAP_EXT_GUI));
    _timerSupport = static_cast<const clap_plugin_timer_support*>(ext(CLAP_EXT_TIMER_SUPPORT));
    _fdSupport = static_cast<const clap_plugin_posix_fd_support*>(ext(CLAP_EXT_POSIX_FD_SUPPORT));
    _latency = static_cast<const clap_plugin_latency*>(ext(CLAP_EXT_LATENCY));
    _tail = static_cast<const clap_plugin_tail*>(ext(CLAP_EXT_TAIL));

    buildBuses();
    // Controller parameters reach the plug-in as MIDI on the first note input.
    bool midiIn = false;
    clap_note_port_info info{};
    if (!_eventIn.empty() && _notePorts->get(_plugin, _eventIn.front().portIndex, true, &info))
        midiIn = (info.supported_dialects & CLAP_NOTE_DIALECT_MIDI) != 0;
    _paramTable.build(_plugin, _params, midiIn);
#if defined(_WIN32)
    // No Windows host offers a run loop: the plug-in's timers and the idle tick that passes
    // its edits and requests to the host run from a timer window on this thread.
    if (Linux::IRunLoop* loop = createWindowsTimerLoop()) {
        _runLoop.attach(loop);
        loop->release();
    }
#endif
    return kResultOk;
}

tresult Component::terminate() {
    if (_plugin == nullptr) return kResultOk;
    RoleScope main(ThreadRole::Main);
    if (_view != nullptr) _view->ownerTerminating();
    deactivateNow();
    drainEdits();
    _plugin->destroy(_plugin);
    _plugin = nullptr;
    _params = nullptr;
    _state = nullptr;
    _audioPorts = nullptr;
    _notePorts = nullptr;
    _gui = nullptr;
    _timerSupport = nullptr;
    _fdSupport = nullptr;
    _latency = nullptr;
    _tail = nullptr;
    _runLoop.clear();
#if defined(_WIN32)
    _runLoop.attach(nullptr);
#endif
    _audioIn.clear();
    _audioOut.clear();
    _eventIn.clear();
    _eventOut.clear();
    _paramTable.clear();
    _hostApp.reset();
    return kResultOk;
}

void Component::buildBuses() {
    _audioIn.clear();
    _audioOut.clear();
    _eventIn.clear();
    _eventOut.clear();
    for (bool isInput : {true, false}) {
        const uint32_t n = _audioPorts != nullptr ? _audioPorts->count(_plugin, isInput) : 0;
        for (uint32_t i = 0; i < n; ++i) {
            clap_audio_port_info info{};
            if (!_audioPorts->get(_plugin, i, isInput, &info)) continue;
            Bus b;
            b.name = busName(info.name, isInput ? u"Input" : u"Output");
            b.channels = static_cast<int32>(info.channel_count);
            b.type = (info.flags & CLAP_AUDIO_PORT_IS_MAIN) ? Vst::kMain : Vst::kAux;
            // A host sums every active output into the track: side-chains and control
            // outputs wait until the host turns them on with activateBus.
            b.active = b.type == Vst::kMain;
            b.arrangement = arrangementFor(info.channel_count);
            b.portIndex = i;
            (isInput ? _audioIn : _audioOut).push_back(std::move(b));
        }
        const uint32_t notes = _notePorts != nullptr ? _notePorts->count(_plugin, isInput) : 0;
        for (uint32_t i = 0; i < notes; ++i) {
            clap_note_port_info info{};
            if (!_notePorts->get(_plugin, i, isInput, &info)) continue;
            if (!(info.supported_dialects & (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI)))
                continue;
            Bus b;
            b.name = busName(info.name, isInput ? u"Note Input" : u"Note Output");
            b.channels = 16;
            b.portIndex = i;
            (isInput ? _eventIn : _eventOut).push_back(std::move(b));
        }
    }
}

std::vector<Component::Bus>* Component::busList(Vst::MediaType type, Vst::BusDirection dir) {
    if (type == Vst::kAudio)
        return dir == Vst::kInput ? &_audioIn : dir == Vst::kOutput ? &_audioOut : nullptr;
    if (type == Vst::kEvent)
        return dir == Vst::kInput ? &_eventIn : dir == Vst::kOutput ? &_eventOut : nullptr;
    return nullptr;
}

tresult Component::getControllerClassId(TUID) {
    return kNotImplemented; // this object is its own controller
}

tresult Component::setIoMode(Vst::IoMode) {
    return kNotImplemented;
}

int32 Component::getBusCount(Vst::MediaType type, Vst::BusDirection dir) {
    const auto* list = busList(type, dir);
    return list != nullptr ? static_cast<int32>(list->size()) : 0;
}

tresult Component::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                              Vst::BusInfo& bus) {
    const auto* list = busList(type, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    const Bus& b = (*list)[static_cast<std::size_t>(index)];
    std::memset(&bus, 0, sizeof bus); // hosts compare repeated answers byte for byte
    bus.mediaType = type;
    bus.direction = dir;
    bus.channelCount = b.channels;
    std::memcpy(bus.name, b.name.c_str(), std::min<std::size_t>(b.name.size(), 127) * 2);
    bus.busType = b.type;
    bus.flags = b.type == Vst::kMain ? uint32{Vst::BusInfo::kDefaultActive} : uint32{0};
    return kResultOk;
}

tresult Component::getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) {
    return kNotImplemented;
}

tresult Component::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                               TBool state) {
    auto* list = busList(type, dir);
    if (list == nullptr || index < 0 || index >= static_cast<int32>(list->size()))
        return kInvalidArgument;
    // CLAP has no inactive ports: from the next activation on, the plug-in reads silence from
    // an inactive input and writes an inactive output into the layer's scratch.
    (*list)[static_cast<std::size_t>(index)].active = state != 0;
    return kResultOk;
}

tresult Component::getState(IBStream* stream) {
    if (stream == nullptr) return kInvalidArgument;
    if (_plugin == nullptr || _state == nullptr) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    OStream s{{nullptr, streamWrite}, stream};
    s.record.ctx = &s;
    return _state->save(_plugin, &s.record) ? kResultOk : kResultFalse;
}

tresult Component::setState(IBStream* stream) {
    if (stream == nullptr) return kInvalidArgument;
    if (_plugin == nullptr || _state == nullptr) return kResultFalse;
    RoleScope main(ThreadRole::Main);
    IStream s{{nullptr, streamRead}, stream, false};
    s.record.ctx = &s;
    // The plug-in may tell of its new values during the load or from the callback it asks for
    // then, which runs here: a host without a run loop would never run it. The host hears of
    // the load once, whoever tells it.
    _holdingRestarts = true;
    _heldRestarts = 0;
    const bool loaded = _state->load(_plugin, &s.record);
    if (loaded && _callbackRequested.exchange(false)) _plugin->on_main_thread(_plugin);
    _holdingRestarts = false;
    // The plug-in's values changed without events: the host reads them again.
    const int32 restart = _heldRestarts | (loaded ? int32{Vst::kParamValuesChanged} : 0);
    if (restart != 0 && _handler) _handler->restartComponent(restart);
    return loaded ? kResultOk : kResultFalse;
}

tresult Component::setComponentState(IBStream*) {
    // The component's state is the whole state, already applied by setState.
    return _plugin != nullptr ? kResultOk : kResultFalse;
}

tresult Component::setControllerState(IBStream*) {
    return kResultOk;
}

tresult Component::getControllerState(IBStream*) {
    return kResultOk; // nothing of its own beyond the component state
}

} // namespace clapwrapper
