/*
 * Builds one plug-in instance and drives it as a host would. create runs the factory, initialize
 * and the interface queries in order, and returns null with a reason at the first failure. prepare
 * sets up processing, activates buses, sizes buffers and turns processing on; stop and the
 * destructor undo this in reverse. process passes the instance's own buffers, queues and event
 * lists for one block, then consumes the inputs and advances the context.
 */
#include "vst3_host/instance.h"

#include <cstring>

namespace trovane::vst3host {

std::unique_ptr<Instance> Instance::create(Module& module, int32 classIndex, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return nullptr;
    };
    PClassInfoW info{};
    if (!module.classInfo(classIndex, info)) return fail("no class info");
    std::unique_ptr<Instance> in(new Instance);
    void* obj = nullptr;
    if (module.factory()->createInstance(info.cid, Vst::IComponent::iid.bytes, &obj) != kResultOk ||
        obj == nullptr)
        return fail("createInstance(IComponent) failed");
    in->_component = Ptr<Vst::IComponent>(static_cast<Vst::IComponent*>(obj));
    in->_app = Ptr<HostApplication>(new HostApplication);
    if (in->_component->initialize(in->_app->identity()) != kResultOk) {
        // Dropping the component here keeps the destructor from calling terminate on a component
        // whose initialize failed.
        in->_component.reset();
        return fail("initialize failed");
    }
    // From here, a failure destroys `in`, whose destructor terminates the initialized component;
    // each query adds its own reference to the component.
    in->_controller = query<Vst::IEditController>(in->_component.get());
    if (!in->_controller) return fail("not a single-object plug-in");
    in->_processor = query<Vst::IAudioProcessor>(in->_component.get());
    if (!in->_processor) return fail("no IAudioProcessor");
    in->_handler = Ptr<ComponentHandler>(new ComponentHandler);
    in->_controller->setComponentHandler(in->_handler.get());
    in->_inChanges = Ptr<ParameterChanges>(new ParameterChanges);
    in->_outChanges = Ptr<ParameterChanges>(new ParameterChanges);
    in->_inEvents = Ptr<EventList>(new EventList);
    in->_outEvents = Ptr<EventList>(new EventList);
    return in;
}

// Processing stops and the handler is detached before terminate. The plug-in's references are
// released before the host application, handler, queues and lists, which member destruction
// releases afterwards.
Instance::~Instance() {
    if (_component) {
        stop();
        if (_controller) _controller->setComponentHandler(nullptr);
        _component->terminate();
    }
    _controller.reset();
    _processor.reset();
    _component.reset();
}

int32 Instance::busCount(Vst::MediaType type, Vst::BusDirection dir) const {
    return _component->getBusCount(type, dir);
}

void Instance::sizeBuffers() {
    for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput}) {
        auto& buses = dir == Vst::kInput ? _inBuses : _outBuses;
        auto& buffers = dir == Vst::kInput ? _inBuffers : _outBuffers;
        const int32 n = busCount(Vst::kAudio, dir);
        buses.resize(static_cast<std::size_t>(n));
        // assign resets every AudioBusBuffers, so input silence flags set before a prepare are
        // lost.
        buffers.assign(static_cast<std::size_t>(n), Vst::AudioBusBuffers{});
        for (int32 b = 0; b < n; ++b) {
            Vst::BusInfo info{};
            _component->getBusInfo(Vst::kAudio, dir, b, info);
            Bus& bus = buses[static_cast<std::size_t>(b)];
            // Buffers of an unchanged shape keep what a test wrote into them.
            const auto frames = static_cast<std::size_t>(_bufferFrames);
            if (bus.channels.size() != static_cast<std::size_t>(info.channelCount) ||
                (!bus.channels.empty() && bus.channels.front().size() != frames))
                bus.channels.assign(static_cast<std::size_t>(info.channelCount),
                                    std::vector<float>(frames, 0.0f));
            // Pointers are rebuilt each time because a reassigned channel vector moves its
            // samples, and channelBuffers32 points into this array.
            bus.pointers.clear();
            for (auto& c : bus.channels) bus.pointers.push_back(c.data());
            bus.active = chosen(dir, b);
            // An inactive bus still has sized channels that input() and output() reach, but unless
            // buffersForInactive is set the plug-in sees zero channels and no pointers.
            const bool given = bus.active || (busChoice && busChoice->buffersForInactive);
            buffers[static_cast<std::size_t>(b)].numChannels = given ? info.channelCount : 0;
            buffers[static_cast<std::size_t>(b)].channelBuffers32 =
                given ? bus.pointers.data() : nullptr;
        }
    }
}

bool Instance::prepare(double sampleRate, int32 maxBlock, int32 bufferFrames) {
    _maxBlock = maxBlock;
    // prepare(48000, 512, 2048) promises blocks of at most 512 yet sizes buffers for 2048, so
    // process(1024) still fits.
    _bufferFrames = bufferFrames > 0 ? bufferFrames : maxBlock;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate};
    if (_processor->setupProcessing(setup) != kResultOk) return false;
    // Event buses are always activated; audio buses follow chosen(), and with asTheyStart they are
    // left untouched.
    for (Vst::MediaType type : {Vst::kAudio, Vst::kEvent})
        for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput})
            for (int32 b = 0; b < busCount(type, dir); ++b)
                if (type == Vst::kEvent || !busChoice || !busChoice->asTheyStart)
                    _component->activateBus(type, dir, b, type == Vst::kEvent || chosen(dir, b));
    sizeBuffers();
    if (_component->setActive(1) != kResultOk) return false;
    // Each flag is set only after its call succeeds, so stop() undoes just what took effect.
    _active = true;
    if (_processor->setProcessing(1) != kResultOk) return false;
    _processing = true;
    return true;
}

void Instance::stop() {
    if (_processing) _processor->setProcessing(0);
    if (_active) _component->setActive(0);
    _processing = _active = false;
}

bool Instance::chosen(Vst::BusDirection dir, int32 bus) const {
    if (!busChoice) return true;
    // With asTheyStart, each bus's default comes from its info. A list picks buses by index, and
    // any index past its end is inactive: outputs {true} with two output buses leaves bus 1 off.
    if (busChoice->asTheyStart) {
        Vst::BusInfo info{};
        _component->getBusInfo(Vst::kAudio, dir, bus, info);
        return (info.flags & Vst::BusInfo::kDefaultActive) != 0;
    }
    const auto& active = dir == Vst::kInput ? busChoice->inputs : busChoice->outputs;
    return static_cast<std::size_t>(bus) < active.size() && active[static_cast<std::size_t>(bus)];
}

uint64 Instance::silenceFlags(int32 outputBus) const {
    return _outBuffers.at(static_cast<std::size_t>(outputBus)).silenceFlags;
}

void Instance::setInputSilenceFlags(int32 inputBus, uint64 flags) {
    _inBuffers.at(static_cast<std::size_t>(inputBus)).silenceFlags = flags;
}

float* Instance::input(int32 bus, int32 channel) {
    return _inBuses.at(static_cast<std::size_t>(bus))
        .channels.at(static_cast<std::size_t>(channel))
        .data();
}

float* Instance::output(int32 bus, int32 channel) {
    return _outBuses.at(static_cast<std::size_t>(bus))
        .channels.at(static_cast<std::size_t>(channel))
        .data();
}

tresult Instance::process(int32 frames) {
    for (std::size_t b = 0; b < _outBuses.size(); ++b) {
        const bool given = _outBuffers[b].channelBuffers32 != nullptr;
        // Only buses passed to the plug-in get outputFill; the others are zeroed.
        const float fill = given && outputFill ? *outputFill : 0.0f;
        for (auto& c : _outBuses[b].channels) std::fill(c.begin(), c.end(), fill);
    }
    // Outputs are emptied before the call so they hold only this block's reports.
    _outChanges->clear();
    _outEvents->clear();
    Vst::ProcessData data{};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = static_cast<int32>(_inBuffers.size());
    data.numOutputs = static_cast<int32>(_outBuffers.size());
    data.inputs = _inBuffers.empty() ? nullptr : _inBuffers.data();
    data.outputs = _outBuffers.empty() ? nullptr : _outBuffers.data();
    data.inputParameterChanges = _inChanges.get();
    data.outputParameterChanges = _outChanges.get();
    data.inputEvents = _inEvents.get();
    data.outputEvents = _outEvents.get();
    data.processContext = context ? &*context : nullptr;
    const tresult result = _processor->process(data);
    // Input changes and events are emptied after the block, so each is delivered once.
    _inChanges->clear();
    _inEvents->clear();
    if (context) {
        // The next block starts where this one ended (wrapping, as a test may start anywhere).
        const auto later = [frames](int64 t) {
            // Adding in unsigned arithmetic wraps instead of overflowing: INT64_MAX plus 1 comes
            // back as INT64_MIN.
            return static_cast<int64>(static_cast<uint64>(t) + static_cast<uint64>(frames));
        };
        context->projectTimeSamples = later(context->projectTimeSamples);
        context->continousTimeSamples = later(context->continousTimeSamples);
        // Seconds times beats per second gives quarter notes: 24000 frames at 48000 Hz and 120 BPM
        // add 0.5 × 2 = 1.
        if (context->sampleRate > 0 && (context->state & Vst::ProcessContext::kPlaying))
            context->projectTimeMusic += frames / context->sampleRate * context->tempo / 60.0;
    }
    return result;
}

std::optional<std::vector<uint8_t>> Instance::saveState() {
    Ptr<MemoryStream> stream(new MemoryStream);
    // Bytes come back only on kResultOk, and a fresh stream per call carries nothing over from an
    // earlier save.
    if (_component->getState(stream.get()) != kResultOk) return std::nullopt;
    return stream->data;
}

bool Instance::loadState(const std::vector<uint8_t>& bytes) {
    // The stream starts at position 0 with no limits or injected failures, so the plug-in reads
    // exactly the bytes given.
    Ptr<MemoryStream> stream(new MemoryStream(bytes));
    return _component->setState(stream.get()) == kResultOk;
}

} // namespace trovane::vst3host
