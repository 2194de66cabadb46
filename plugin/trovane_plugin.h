#pragma once

#include "engine/wheel.h"
#include "params/params.h"
#include "shared/gui_event.h"
#include "shared/gui_state.h"

#include <clap/clap.h>
#include <clap/helpers/plugin.hh>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace trovane {

class Window;

// Deletes the editor window through its virtual destructor. Defined beside the GUI extension,
// so that a build without the editor needs no complete window type.
struct WindowDeleter {
    void operator()(Window* window) const noexcept;
};

// The plug-in id the factory answers to, and the VST3 class id derived from it once
// (name-based SHA-1 UUID in the DNS namespace, GUID byte order). Hosts store the class id
// in projects: it must never change.
inline constexpr const char* kPluginId = "com.kelmoray.trovane";
extern const std::uint8_t kComponentId[16];

// The editor's window keeps the design's aspect (core/shared/design_size.h). conformEditorSize
// gives the largest such size in physical pixels that fits in the one asked, no narrower than the
// editor's smallest width (logical pixels, times the display scale) and no wider than its largest
// (physical pixels, beyond any screen); conforming its result again changes nothing.
inline constexpr double kMinEditorWidth = 490;
inline constexpr std::uint32_t kMaxEditorWidth = 7840;
struct EditorSize {
    std::uint32_t width;
    std::uint32_t height;
};
EditorSize conformEditorSize(std::uint32_t width, std::uint32_t height, double scale) noexcept;

using PluginBase = clap::helpers::Plugin<clap::helpers::MisbehaviourHandler::Terminate,
                                         clap::helpers::CheckingLevel::Minimal>;

// The sequencer, note, arpeggiator, gear, chord, key, brake, pedal and note-output state. Its
// member defaults are the one home of the state with nothing played: what construction sets and
// reset brings back (reset then lets the next spoke hit send a note at once).
struct PlayingState {
    std::int32_t seqStep = -1;
    std::int32_t seqDivCountdown = 1;
    bool seqGate = true;
    std::int32_t gearNote = -1;
    double gearVelocity = 0.0;
    std::int32_t heldCount = 0;
    std::int32_t arpPos = -1;
    std::int32_t arpLastIdx = -1;
    std::int32_t shiftCountdown = 0;
    std::int32_t chordCountdown = 0;
    double chordMaxVel = 0.0;
    std::uint32_t keysDown[4] = {};
    std::int32_t keysDownCount = 0;
    double cc64 = 0.0;
    double keyBrake = 0.0;
    double cc64Brake = 0.0;
    double brakeKeyVel = 0.0;
    double cc64Pedal = 0.0;
    std::int32_t noteOffCountdown = -1;
    std::int32_t samplesSinceNote = 0;
};

// The one plug-in class. The host reaches it only through the CLAP record the base embeds;
// the members are public so that tests can look at the state the host cannot see.
//
// Threads: construction, activation, parameter information and texts, state, ports and the
// GUI run on the main thread; process, reset and (while active) paramsFlush on the audio
// thread. Shared values (params, guiState) are read and written whole without a lock.
class TrovanePlugin final : public PluginBase {
public:
    static const clap_plugin_descriptor descriptor;

    static constexpr std::uint32_t kGuiQueueSize = 256;
    static constexpr int kMaxHeld = 8;
    static constexpr std::size_t kStateSaveSize = 3072;
    static constexpr std::size_t kStateLoadSize = 4096;

    explicit TrovanePlugin(const clap_host* host);
    ~TrovanePlugin() override;

    TrovanePlugin(const TrovanePlugin&) = delete;
    TrovanePlugin& operator=(const TrovanePlugin&) = delete;

    // Lifecycle (trovane_plugin.cpp).
    bool activate(double sampleRate, std::uint32_t minFrameCount,
                  std::uint32_t maxFrameCount) noexcept override;
    void reset() noexcept override;

    // Block processing (process.cpp).
    clap_process_status process(const clap_process* process) noexcept override;
    // The spoke-hit count for offline tools (spoke_hits.h); nothing else beyond the base's.
    const void* extension(const char* id) noexcept override;

    // Saved state (saved_state.cpp). onMainThread makes the rescan a load asked for.
    bool implementsState() const noexcept override { return true; }
    bool stateSave(const clap_ostream* stream) noexcept override;
    bool stateLoad(const clap_istream* stream) noexcept override;
    void onMainThread() noexcept override;
    // The state text of the current values; returns its length (below kStateSaveSize).
    std::size_t formatState(char* buffer, std::size_t size) const noexcept;
    // Applies a zero-terminated state text; false (nothing changed) without a line feed or
    // with a wrong header.
    bool applyState(const char* text) noexcept;

    // Ports (trovane_plugin.cpp).
    bool implementsAudioPorts() const noexcept override { return true; }
    std::uint32_t audioPortsCount(bool isInput) const noexcept override;
    bool audioPortsInfo(std::uint32_t index, bool isInput,
                        clap_audio_port_info* info) const noexcept override;
    bool implementsNotePorts() const noexcept override { return true; }
    std::uint32_t notePortsCount(bool isInput) const noexcept override;
    bool notePortsInfo(std::uint32_t index, bool isInput,
                       clap_note_port_info* info) const noexcept override;

    // Parameters (params_extension.cpp; paramsFlush in gui_event_queue.cpp).
    bool implementsParams() const noexcept override { return true; }
    std::uint32_t paramsCount() const noexcept override;
    bool paramsInfo(std::uint32_t paramIndex, clap_param_info* info) const noexcept override;
    bool paramsValue(clap_id paramId, double* value) noexcept override;
    bool paramsValueToText(clap_id paramId, double value, char* display,
                           std::uint32_t size) noexcept override;
    bool paramsTextToValue(clap_id paramId, const char* display, double* value) noexcept override;
    void paramsFlush(const clap_input_events* in, const clap_output_events* out) noexcept override;

    // GUI (gui_extension.cpp).
    bool implementsGui() const noexcept override;
    bool guiIsApiSupported(const char* api, bool isFloating) noexcept override;
    bool guiCreate(const char* api, bool isFloating) noexcept override;
    void guiDestroy() noexcept override;
    bool guiSetScale(double scale) noexcept override;
    bool guiGetSize(std::uint32_t* width, std::uint32_t* height) noexcept override;
    bool guiCanResize() const noexcept override;
    bool guiGetResizeHints(clap_gui_resize_hints* hints) noexcept override;
    bool guiAdjustSize(std::uint32_t* width, std::uint32_t* height) noexcept override;
    bool guiSetSize(std::uint32_t width, std::uint32_t height) noexcept override;
    bool guiSetParent(const clap_window* window) noexcept override;
    // The host's gui.request_resize with the editor's native size. Only for a size the editor
    // chose itself, never for one the host set or the editor took from the host's window.
    void requestEditorResize() noexcept;
    // On Linux nothing of the editor runs on a thread of its own: the host's timer and its
    // watch on the window's X connection drive painting and input on the main thread.
    bool implementsTimerSupport() const noexcept override;
    void onTimer(clap_id timerId) noexcept override;
    bool implementsPosixFdSupport() const noexcept override;
    void onPosixFd(int fd, clap_posix_fd_flags_t flags) noexcept override;
    void startEditorPump() noexcept;
    void stopEditorPump() noexcept;

    // Editor event queue (gui_event_queue.cpp). eventSink runs on the main thread (the only
    // producer); drainGuiEvents runs wherever process or paramsFlush runs (the only consumer).
    void eventSink(const GuiEvent& event) noexcept;
    EventSink makeEventSink() noexcept;
    void drainGuiEvents(const clap_output_events* out) noexcept;

    // Input events (note_input.cpp): audio thread, or main thread through paramsFlush while
    // inactive.
    void handleEvent(const clap_event_header* event) noexcept;
    void noteOn(std::int32_t key, double velocity) noexcept;
    void noteOff(std::int32_t key) noexcept;
    void kickChordAware(double velocity) noexcept;
    // The Priority pick over the held-note list; -1 when it is empty.
    std::int32_t priorityPick() const noexcept;

    // Notes at a first-card spoke hit (sequencer.cpp).
    struct SpokeNote {
        std::int32_t note = -1; // 0..127, or -1 for none
        bool rest = false;      // sequencer only: card A is choked and nothing is sent
    };
    SpokeNote sequencerStep(std::int32_t voice) noexcept;
    SpokeNote arpeggiatorStep(std::int32_t mode, std::int32_t voice) noexcept;
    std::int32_t arpNext(std::int32_t mode) noexcept;

    // Members, in this order.
    PlayingState playing;
    Params params;
    GuiState guiState;
    bool prevSync = false;
    Wheel wheel;
    GuiEvent guiQueue[kGuiQueueSize] = {};
    std::atomic<std::uint32_t> guiWriteIndex{0}; // written by the producer only
    std::atomic<std::uint32_t> guiReadIndex{0};  // written by the consumer only
    std::unique_ptr<Window, WindowDeleter> editor;
    // The rate the wheel and every countdown run at: the last accepted activation's, 48 kHz
    // before the first (the base's sampleRate() is 0 until then).
    double engineRate = 48000.0;
    // The Pitch, Decay and Material the cards were last tuned at: by activation, then by the
    // block that saw one change. NaN before the first activation, equal to no value.
    double lastPitch = std::numeric_limits<double>::quiet_NaN();
    double lastDecay = std::numeric_limits<double>::quiet_NaN();
    double lastMaterial = std::numeric_limits<double>::quiet_NaN();
    std::int32_t held[kMaxHeld] = {};
    std::uint32_t arpRng = 0x9E3779B9u;
    std::int32_t lastGearKey = -1;
    std::int32_t lastMidiNote = 36;
    std::int32_t minNoteGap = 576;
    // Card A strikes since construction, for offline tools (spoke_hits.h); nothing of the
    // plug-in reads it.
    std::uint64_t spokeHits = 0;

    // Registrations that drive the editor window (main thread only).
    clap_id editorTimer = CLAP_INVALID_ID;
    int editorFd = -1; // the window's events descriptor while the host watches it
    // True while guiSetSize applies the host's size (main thread only).
    bool settingHostSize = false;
    // Set by a load that changed a value, taken by the next onMainThread (main thread only).
    bool rescanAfterLoad = false;
};

} // namespace trovane
