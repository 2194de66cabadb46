/*
 * Implements the host-side VST3 objects a test hands to a plug-in. The application and component
 * handler answer the plug-in's calls, and the handler records edits, restart flags and dirty marks
 * for the test to inspect. MemoryStream carries state and can be set to cap, fail or misreport
 * reads and writes. The queues and lists hold one block's parameter points and events in storage
 * reserved up front, so adds from the plug-in never allocate, while the test-side helpers grow
 * that storage as needed.
 */
#include "vst3_host/host_objects.h"

#include <algorithm>
#include <cstring>

namespace trovane::vst3host {

tresult HostApplication::getName(String128 name) {
    const char16_t text[] = u"trovane test host";
    // sizeof text counts the terminating zero, so the 18 UTF-16 units copied include it and fit
    // well inside String128.
    std::memcpy(name, text, sizeof text);
    return kResultOk;
}

tresult HostApplication::createInstance(TUID, TUID, void** obj) {
    if (obj != nullptr) *obj = nullptr;
    return kNotImplemented;
}

tresult ComponentHandler::beginEdit(Vst::ParamID id) {
    // Begin, Perform and End are kept in call order, with value 0 for Begin and End, so a test can
    // check that each performEdit sits inside its pair.
    edits.push_back({RecordedEdit::Begin, id, 0});
    return kResultOk;
}
tresult ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue value) {
    edits.push_back({RecordedEdit::Perform, id, value});
    return kResultOk;
}
tresult ComponentHandler::endEdit(Vst::ParamID id) {
    edits.push_back({RecordedEdit::End, id, 0});
    return kResultOk;
}
tresult ComponentHandler::restartComponent(int32 flags) {
    restarts.push_back(flags);
    return kResultOk;
}
tresult ComponentHandler::setDirty(TBool) {
    ++dirtyMarks;
    return kResultOk;
}
tresult ComponentHandler::requestOpenEditor(FIDString) {
    return kResultFalse;
}
tresult ComponentHandler::startGroupEdit() {
    return kResultOk;
}
tresult ComponentHandler::finishGroupEdit() {
    return kResultOk;
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    // The count is zeroed first so that every early return reports nothing read.
    if (numBytesRead != nullptr) *numBytesRead = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    if (position >= failAt || (failAfterFalse && _answeredFalse)) return failResult;
    // A seek may leave the position past the data, hence the clamp to zero.
    const int64 available = std::max<int64>(0, static_cast<int64>(data.size()) - position);
    // Each read takes the least of the count asked, the bytes left, maxPerCall and the distance to
    // failAt. With 10 bytes at position 8, a read of 4 gets 2 and answers shortAtEnd, and the next
    // gets 0 and answers emptyAtEnd. With failAt 9 it instead gets 1 and answers kResultOk, and
    // the following read answers failResult.
    const int64 n = std::min<int64>({numBytes, available, maxPerCall, failAt - position});
    if (n > 0) std::memcpy(buffer, data.data() + position, static_cast<std::size_t>(n));
    position += n;
    // overReport only changes the count reported; the bytes copied and the position move by n.
    if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(n) + overReport;
    if (n < numBytes && n == available) {
        const tresult result = n == 0 ? emptyAtEnd : shortAtEnd;
        if (result == kResultFalse) _answeredFalse = true;
        return result;
    }
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    if (position >= failAt) return failResult;
    const int64 n = std::min<int64>({numBytes, maxPerCall, failAt - position});
    // Writing past the end after a seek first fills the gap with zero bytes.
    if (static_cast<int64>(data.size()) < position + n)
        data.resize(static_cast<std::size_t>(position + n));
    std::memcpy(data.data() + position, buffer, static_cast<std::size_t>(n));
    position += n;
    if (numBytesWritten != nullptr) *numBytesWritten = static_cast<int32>(n);
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = position;
    else if (mode == kIBSeekEnd)
        base = static_cast<int64>(data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    // Seeking before the start fails and leaves the position unchanged; seeking past the end is
    // allowed.
    if (base + pos < 0) return kInvalidArgument;
    position = base + pos;
    if (result != nullptr) *result = position;
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

ParamValueQueue::ParamValueQueue(Vst::ParamID id, std::size_t capacity) : _id(id) {
    _points.reserve(capacity);
}

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) {
    if (index < 0 || index >= getPointCount()) return kInvalidArgument;
    sampleOffset = _points[static_cast<std::size_t>(index)].offset;
    value = _points[static_cast<std::size_t>(index)].value;
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) {
    // Offsets are neither ordered nor checked for duplicates; a full queue refuses the point
    // rather than grow.
    if (_points.size() == _points.capacity()) return kResultFalse; // never allocates
    _points.push_back({sampleOffset, value});
    index = getPointCount() - 1;
    return kResultOk;
}

ParameterChanges::ParameterChanges(std::size_t capacity) {
    // Every queue is made up front with id 0 and then reused; the vector holds each one's starting
    // reference, which the destructor releases.
    for (std::size_t i = 0; i < capacity; ++i) _queues.push_back(new ParamValueQueue(0));
}

ParameterChanges::~ParameterChanges() {
    for (ParamValueQueue* q : _queues) q->release();
}

Vst::IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _used) return nullptr;
    return _queues[static_cast<std::size_t>(index)];
}

// An id already present gets its first queue back. A new id gets the next slot, emptied first, and
// nullptr comes back once every slot is taken.
Vst::IParamValueQueue* ParameterChanges::addParameterData(const Vst::ParamID& id, int32& index) {
    for (std::size_t i = 0; i < _used; ++i)
        if (_queues[i]->getParameterId() == id) {
            index = static_cast<int32>(i);
            return _queues[i];
        }
    if (_used == _queues.size()) return nullptr;
    _queues[_used]->clear();
    _queues[_used]->setId(id);
    index = static_cast<int32>(_used);
    return _queues[_used++];
}

ParamValueQueue* ParameterChanges::lastQueue(Vst::ParamID id) const {
    // Searching from the newest queue lets add follow newQueue: add(5, …), newQueue(5), add(5, …)
    // puts the second point in the second queue, while addParameterData and queueFor still find
    // the first.
    for (std::size_t i = _used; i-- > 0;)
        if (_queues[i]->getParameterId() == id) return _queues[i];
    return nullptr;
}

ParameterChanges& ParameterChanges::add(Vst::ParamID id, int32 offset, double value) {
    ParamValueQueue* q = lastQueue(id);
    if (q == nullptr) {
        int32 index = 0;
        // With every slot taken, the point is dropped and the chain goes on.
        if (addParameterData(id, index) == nullptr) return *this;
        q = _queues[static_cast<std::size_t>(index)];
    }
    q->makeRoom(); // a test adds as many points as it likes
    int32 index = 0;
    q->addPoint(offset, value, index);
    return *this;
}

ParameterChanges& ParameterChanges::newQueue(Vst::ParamID id) {
    if (_used == _queues.size()) return *this;
    _queues[_used]->clear();
    _queues[_used]->setId(id);
    ++_used;
    return *this;
}

const ParamValueQueue* ParameterChanges::queueFor(Vst::ParamID id) const {
    for (std::size_t i = 0; i < _used; ++i)
        if (_queues[i]->getParameterId() == id) return _queues[i];
    return nullptr;
}

void ParameterChanges::clear() {
    for (std::size_t i = 0; i < _used; ++i) _queues[i]->clear();
    _used = 0;
}

tresult EventList::getEvent(int32 index, Vst::Event& e) {
    if (index < 0 || index >= getEventCount()) return kInvalidArgument;
    e = _events[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult EventList::addEvent(Vst::Event& e) {
    // Events the plug-in adds stop at the reserved capacity; the test-side noteOn and noteOff push
    // past it and may allocate.
    if (_events.size() == _events.capacity()) return kResultFalse; // never allocates
    _events.push_back(e);
    return kResultOk;
}

EventList& EventList::noteOn(int32 offset, int16 pitch, float velocity, int16 channel, int32 noteId,
                             int32 bus) {
    // Fields not named here, such as flags, ppqPosition, tuning and length, start at zero.
    Vst::Event e{.busIndex = bus, .sampleOffset = offset, .type = Vst::Event::kNoteOnEvent};
    e.noteOn = {.channel = channel, .pitch = pitch, .velocity = velocity, .noteId = noteId};
    _events.push_back(e);
    return *this;
}

EventList& EventList::noteOff(int32 offset, int16 pitch, float velocity, int16 channel,
                              int32 noteId, int32 bus) {
    Vst::Event e{.busIndex = bus, .sampleOffset = offset, .type = Vst::Event::kNoteOffEvent};
    e.noteOff = {.channel = channel, .pitch = pitch, .velocity = velocity, .noteId = noteId};
    _events.push_back(e);
    return *this;
}

} // namespace trovane::vst3host
