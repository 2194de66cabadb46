#pragma once

// One VST3 instance of a CLAP plug-in: a single object that is the component, audio processor,
// edit controller, MIDI mapping and unit information at once, and the CLAP host of the one
// plug-in it creates. Host calls are forwarded to the plug-in's CLAP calls in the order and on
// the thread roles CLAP requires; calls out of order are refused or repaired, never passed on.
//
// Files: component.cpp (identity, life cycle, buses, state), processing.cpp (set-up,
// activation, process), controller.cpp (parameters, MIDI mapping, units, view),
// clap_host.cpp (what the plug-in may ask of its host), editor_view.cpp (the view).

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <clap/clap.h>
#include <vst3/vst3.h>

#include "clapwrapper/com.h"
#include "clapwrapper/edit_queue.h"
#include "clapwrapper/event_buffer.h"
#include "clapwrapper/parameters.h"
#include "clapwrapper/plugin_limits.h"
#include "clapwrapper/run_loop.h"

namespace clapwrapper {

class Factory;
class EditorView;

class Component final : public Vst::IComponent,
                        public Vst::IAudioProcessor,
                        public Vst::IProcessContextRequirements,
                        public Vst::IEditController,
                        public Vst::IMidiMapping,
                        public Vst::IUnitInfo {
public:
    Component(Factory& factory, std::string pluginId);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // FUnknown
    tresult queryInterface(const TUID iid, void** obj) override;
    uint32 addRef() override { return _refs.add(); }
    uint32 release() override;

    // IPluginBase
    tresult initialize(FUnknown* context) override;
    tresult terminate() override;

    // IComponent
    tresult getControllerClassId(TUID classId) override;
    tresult setIoMode(Vst::IoMode mode) override;
    int32 getBusCount(Vst::MediaType type, Vst::BusDirection dir) override;
    tresult getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                       Vst::BusInfo& bus) override;
    tresult getRoutingInfo(Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo) override;
    tresult activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                        TBool state) override;
    tresult setActive(TBool state) override;
    tresult setState(IBStream* state) override;
    tresult getState(IBStream* state) override;

    // IAudioProcessor
    tresult setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                               Vst::SpeakerArrangement* outputs, int32 numOuts) override;
    tresult getBusArrangement(Vst::BusDirection dir, int32 index,
                              Vst::SpeakerArrangement& arr) override;
    tresult canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 getLatencySamples() override;
    tresult setupProcessing(Vst::ProcessSetup& setup) override;
    tresult setProcessing(TBool state) override;
    tresult process(Vst::ProcessData& data) override;
    uint32 getTailSamples() override;

    // IProcessContextRequirements
    uint32 getProcessContextRequirements() override;

    // IEditController
    tresult setComponentState(IBStream* state) override;
    tresult setControllerState(IBStream* state) override;
    tresult getControllerState(IBStream* state) override;
    int32 getParameterCount() override;
    tresult getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info) override;
    tresult getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized,
                                  String128 string) override;
    tresult getParamValueByString(Vst::ParamID id, char16* string,
                                  Vst::ParamValue& valueNormalized) override;
    Vst::ParamValue normalizedParamToPlain(Vst::ParamID id,
                                           Vst::ParamValue valueNormalized) override;
    Vst::ParamValue plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue) override;
    Vst::ParamValue getParamNormalized(Vst::ParamID id) override;
    tresult setParamNormalized(Vst::ParamID id, Vst::ParamValue value) override;
    tresult setComponentHandler(Vst::IComponentHandler* handler) override;
    IPlugView* createView(FIDString name) override;

    // IMidiMapping
    tresult getMidiControllerAssignment(int32 busIndex, int16 channel,
                                        Vst::CtrlNumber midiControllerNumber,
                                        Vst::ParamID& id) override;

    // IUnitInfo
    int32 getUnitCount() override;
    tresult getUnitInfo(int32 unitIndex, Vst::UnitInfo& info) override;
    int32 getProgramListCount() override;
    tresult getProgramListInfo(int32 listIndex, Vst::ProgramListInfo& info) override;
    tresult getProgramName(Vst::ProgramListID listId, int32 programIndex, String128 name) override;
    tresult getProgramInfo(Vst::ProgramListID listId, int32 programIndex, FIDString attributeId,
                           String128 attributeValue) override;
    tresult hasProgramPitchNames(Vst::ProgramListID listId, int32 programIndex) override;
    tresult getProgramPitchName(Vst::ProgramListID listId, int32 programIndex, int16 midiPitch,
                                String128 name) override;
    Vst::UnitID getSelectedUnit() override;
    tresult selectUnit(Vst::UnitID unitId) override;
    tresult getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex, int32 channel,
                         Vst::UnitID& unitId) override;
    tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

    // ---- for the CLAP host record, the view and the run loop (not host calls)
    static Component* from(const clap_host* host);
    bool isMainThread() const noexcept;
    bool isAudioThread() const noexcept;
    const clap_plugin* plugin() const { return _plugin; }
    const clap_plugin_gui* gui() const { return _gui; }
    RunLoopServices& runLoop() { return _runLoop; }

    void hostRequestFlush() noexcept;
    void hostRequestCallback() noexcept;
    void hostRequestRestart() noexcept;
    void hostRescanParams(clap_param_rescan_flags flags) noexcept;
    void hostMarkDirty() noexcept;
    bool hostRequestResize(uint32_t width, uint32_t height) noexcept;
    void hostLatencyChanged() noexcept;

    // The view tells its owner it is gone.
    void viewGone(EditorView* view) noexcept;
    // Main-thread services: reported edits to the handler, a pending params.flush or
    // on_main_thread, a deferred resize. Run by the host's run loop and at the view's life events.
    void onIdle() noexcept;
    void onPluginTimer(clap_id id) noexcept;
    void onPluginFd(int fd, clap_posix_fd_flags_t flags) noexcept;

private:
    struct Bus {
        std::u16string name;
        int32 channels = 0;
        Vst::BusType type = Vst::kMain;
        Vst::SpeakerArrangement arrangement = 0;
        uint32_t portIndex = 0;
        bool active = true; // main buses by default; aux buses once the host activates them
    };
    // The audio thread's view of one port, fixed at activation.
    struct PortBuffers {
        uint32_t channels = 0;
        bool active = true;      // the host's bus activation when the plug-in was activated
        std::size_t scratch = 0; // outputs: the first channel's place in _discard
        std::vector<float*> pointers;
    };

    ~Component();

    std::vector<Bus>* busList(Vst::MediaType type, Vst::BusDirection dir);
    void buildBuses();
    void stopProcessingNow() noexcept;
    bool startProcessingNow() noexcept;
    void deactivateNow() noexcept;
    void prepareBuffers(uint32_t maxFrames);
    void collectEvents(Vst::ProcessData& data, uint32_t frames) noexcept;
    void collectParamChanges(Vst::IParameterChanges* changes, uint32_t frames) noexcept;
    void keepLastPoint(const ParamEntry& p, const StoredEvent& event) noexcept;
    void buildTransport(const Vst::ProcessContext* context) noexcept;
    void advanceTransport(uint32_t frames) noexcept;
    void mapBuffers(const Vst::ProcessData& data, uint32_t offset) noexcept;
    void finishOutputs(Vst::ProcessData& data, uint32_t frames) noexcept;
    void flushOnMainThread() noexcept;
    void drainEdits() noexcept;
    bool pushOutputEvent(const clap_event_header* event) noexcept;
    static bool CLAP_ABI outputTryPush(const clap_output_events* list,
                                       const clap_event_header* event);

    RefCount _refs;
    Factory& _factory;
    const PluginLimits _limits; // the factory's, read by set-up and the audio thread
    std::string _pluginId;
    std::string _hostName;
    clap_host _host{};
    std::thread::id _mainThread;

    const clap_plugin* _plugin = nullptr;
    const clap_plugin_params* _params = nullptr;
    const clap_plugin_state* _state = nullptr;
    const clap_plugin_audio_ports* _audioPorts = nullptr;
    const clap_plugin_note_ports* _notePorts = nullptr;
    const clap_plugin_gui* _gui = nullptr;
    const clap_plugin_timer_support* _timerSupport = nullptr;
    const clap_plugin_posix_fd_support* _fdSupport = nullptr;
    const clap_plugin_latency* _latency = nullptr;
    const clap_plugin_tail* _tail = nullptr;

    Ref<Vst::IHostApplication> _hostApp;
    Ref<Vst::IComponentHandler> _handler;
    Ref<Vst::IComponentHandler2> _handler2;
    EditorView* _view = nullptr; // not owned: the host holds it, and it holds us

    std::vector<Bus> _audioIn, _audioOut, _eventIn, _eventOut;
    ParamTable _paramTable;
    Vst::UnitID _selectedUnit = Vst::kRootUnitId;

    // Processing. _active and _processing may be read from the host's audio thread.
    Vst::ProcessSetup _setup{Vst::kRealtime, Vst::kSample32, 1024, 44100.0};
    std::atomic<bool> _active{false};
    std::atomic<bool> _processing{false};
    // Fixed at activation; a set-up received while active waits for the next activation.
    double _activeRate = 44100.0;
    uint32_t _maxFrames = 0;
    std::vector<PortBuffers> _inPorts, _outPorts;
    std::vector<clap_audio_buffer> _clapIn, _clapOut;
    std::vector<float> _silence; // read by inputs the host did not give or did not activate
    std::vector<float> _discard; // written by outputs the host did not give or did not activate
    EventBuffer _inEvents;
    // Per parameter (by table index): the block in which it last kept a point in the reserved
    // room, and that point's place in _inEvents. Sized at activation.
    std::vector<uint32_t> _lastPointBlock, _lastPointIndex;
    uint32_t _blockSerial = 0;
    clap_output_events _outList{};
    clap_event_transport _transport{};
    bool _hasTransport = false;
    int64_t _steadyTime = 0;
    Vst::ProcessData* _block = nullptr; // the block being processed, for the output events
    uint32_t _blockOffset = 0;

    // Requests from the plug-in, serviced on the main thread.
    EditQueue _edits;
    std::atomic<bool> _flushRequested{false};
    std::atomic<bool> _callbackRequested{false};
    std::atomic<bool> _restartRequested{false};
    std::atomic<bool> _latencyChanged{false};
    std::atomic<uint64_t> _pendingResize{0}; // (w << 32 | h) + 1, 0 for none
    bool _inFlush = false;
    // While setState runs (main thread only): the restarts the plug-in's parameter rescans ask
    // for, held back and sent with the load's own.
    bool _holdingRestarts = false;
    int32 _heldRestarts = 0;

    RunLoopServices _runLoop;
};

} // namespace clapwrapper
