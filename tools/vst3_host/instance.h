#pragma once

// One instance of a loaded module's class, made and driven as a strict host does:
// createInstance(IComponent), initialize with a host application, the controller found on the
// component itself (single-object plug-ins) and given a component handler; audio buses sized
// from getBusInfo. Destroying it stops processing, deactivates, terminates and releases.
//
//   auto m = Module::load(TROVANE_VST3_BUNDLE, &error);
//   auto in = Instance::create(*m, 0, &error);
//   in->prepare(48000, 512);                 // setupProcessing, setActive, setProcessing
//   in->inEvents().noteOn(10, 60, 0.9f);
//   in->inChanges().add(16, 32, 0.5);         // a point at sample 32
//   in->process(256);                         // ins are consumed, outs hold what came back
//   in->output(0, 1)[100];

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <vst3/vst3.h>

#include "vst3_host/host_object.h"
#include "vst3_host/host_objects.h"
#include "vst3_host/module.h"

namespace trovane::vst3host {

class Instance {
public:
    static std::unique_ptr<Instance> create(Module& module, int32 classIndex, std::string* error);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    Vst::IComponent* component() const { return _component.get(); }
    Vst::IAudioProcessor* processor() const { return _processor.get(); }
    Vst::IEditController* controller() const { return _controller.get(); }
    template <typename I> Ptr<I> as() const { return query<I>(_component.get()); }
    ComponentHandler& handler() { return *_handler; }

    // Which audio buses prepare() activates, by index; without a choice all of them. A bus left
    // inactive is passed with no channels, or with its buffers when buffersForInactive. With
    // asTheyStart no audio bus is activated or deactivated: each is as its info's default says.
    struct BusChoice {
        std::vector<bool> inputs, outputs;
        bool buffersForInactive = false;
        bool asTheyStart = false;
    };
    std::optional<BusChoice> busChoice;

    // setupProcessing(realtime, 32-bit), activate the buses, setActive(true), setProcessing(true).
    // The buses' buffers hold bufferFrames (0: maxBlock), so a test can pass longer blocks
    // than it promised.
    bool prepare(double sampleRate = 48000, int32 maxBlock = 1024, int32 bufferFrames = 0);
    void stop(); // setProcessing(false), setActive(false)

    // One block through the buses' own buffers (outputs zeroed first). The input changes and
    // events are consumed; outChanges()/outEvents() hold what the plug-in reported.
    tresult process(int32 frames);
    // What every output buffer passed to the plug-in holds before each block instead of zeros,
    // as hosts that reuse their buffers leave them (NaN or any pattern).
    std::optional<float> outputFill;
    ParameterChanges& inChanges() { return *_inChanges; }
    ParameterChanges& outChanges() { return *_outChanges; }
    EventList& inEvents() { return *_inEvents; }
    EventList& outEvents() { return *_outEvents; }
    std::optional<Vst::ProcessContext> context;

    int32 busCount(Vst::MediaType type, Vst::BusDirection dir) const;
    float* input(int32 bus, int32 channel);
    float* output(int32 bus, int32 channel);
    uint64 silenceFlags(int32 outputBus) const;
    // The flags the host gives an input bus (kept until changed).
    void setInputSilenceFlags(int32 inputBus, uint64 flags);
    int32 maxBlock() const { return _maxBlock; }

    std::optional<std::vector<uint8_t>> saveState();
    bool loadState(const std::vector<uint8_t>& bytes);

private:
    Instance() = default;
    void sizeBuffers();
    bool chosen(Vst::BusDirection dir, int32 bus) const;

    struct Bus {
        std::vector<std::vector<float>> channels;
        std::vector<float*> pointers;
        bool active = true;
    };

    Ptr<HostApplication> _app;
    Ptr<ComponentHandler> _handler;
    Ptr<Vst::IComponent> _component;
    Ptr<Vst::IAudioProcessor> _processor;
    Ptr<Vst::IEditController> _controller;
    Ptr<ParameterChanges> _inChanges;
    Ptr<ParameterChanges> _outChanges;
    Ptr<EventList> _inEvents;
    Ptr<EventList> _outEvents;
    std::vector<Bus> _inBuses, _outBuses;
    std::vector<Vst::AudioBusBuffers> _inBuffers, _outBuffers;
    int32 _maxBlock = 0;
    int32 _bufferFrames = 0;
    bool _active = false;
    bool _processing = false;
};

} // namespace trovane::vst3host
