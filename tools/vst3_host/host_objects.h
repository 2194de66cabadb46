#pragma once

// The host side of the VST3 interface as tests need it: the application context, the
// component handler that records edits, a memory stream, parameter queues and event lists.

#include <cstdint>
#include <string>
#include <vector>

#include <vst3/vst3.h>

#include "vst3_host/host_object.h"

namespace trovane::vst3host {

class HostApplication final : public HostObject<Vst::IHostApplication> {
public:
    tresult getName(String128 name) override;
    tresult createInstance(TUID cid, TUID iid, void** obj) override;
};

struct RecordedEdit {
    enum Kind { Begin, Perform, End };
    Kind kind;
    Vst::ParamID id;
    double value;
};

class ComponentHandler final : public HostObject<Vst::IComponentHandler, Vst::IComponentHandler2> {
public:
    tresult beginEdit(Vst::ParamID id) override;
    tresult performEdit(Vst::ParamID id, Vst::ParamValue value) override;
    tresult endEdit(Vst::ParamID id) override;
    tresult restartComponent(int32 flags) override;
    tresult setDirty(TBool state) override;
    tresult requestOpenEditor(FIDString name) override;
    tresult startGroupEdit() override;
    tresult finishGroupEdit() override;

    std::vector<RecordedEdit> edits;
    std::vector<int32> restarts;
    int dirtyMarks = 0;
};

// A growable byte stream. maxPerCall limits each read and write; failAt makes a write or read
// answer failResult once the position would pass it; overReport is added to every count a read
// reports (a stream that lies). A read that reaches the end of the data without filling the
// count asked answers shortAtEnd, one with nothing left emptyAtEnd (some hosts answer both with
// kResultFalse); after answering kResultFalse, every read answers failResult when
// failAfterFalse is set.
class MemoryStream final : public HostObject<IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : data(std::move(bytes)) {}

    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult seek(int64 pos, int32 mode, int64* result) override;
    tresult tell(int64* pos) override;

    std::vector<uint8_t> data;
    int64 position = 0;
    int32 maxPerCall = INT32_MAX;
    int64 failAt = INT64_MAX;
    tresult failResult = kInternalError;
    int32 overReport = 0;
    tresult shortAtEnd = kResultOk;
    tresult emptyAtEnd = kResultOk;
    bool failAfterFalse = false;

private:
    bool _answeredFalse = false;
};

// Points of one parameter in one block. Storage is reserved up front, so adding points while
// the plug-in processes allocates nothing until the capacity is used up; a test that needs
// more makes room before the block.
class ParamValueQueue final : public HostObject<Vst::IParamValueQueue> {
public:
    explicit ParamValueQueue(Vst::ParamID id, std::size_t capacity = 512);
    Vst::ParamID getParameterId() override { return _id; }
    int32 getPointCount() override { return static_cast<int32>(_points.size()); }
    tresult getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& value) override;
    tresult addPoint(int32 sampleOffset, Vst::ParamValue value, int32& index) override;

    struct Point {
        int32 offset;
        double value;
    };
    const std::vector<Point>& points() const { return _points; }
    void clear() { _points.clear(); }
    void setId(Vst::ParamID id) { _id = id; }
    void makeRoom() {
        if (_points.size() == _points.capacity()) _points.reserve(2 * _points.capacity() + 1);
    }

private:
    Vst::ParamID _id;
    std::vector<Point> _points;
};

class ParameterChanges final : public HostObject<Vst::IParameterChanges> {
public:
    explicit ParameterChanges(std::size_t capacity = 256);
    ~ParameterChanges() override;
    int32 getParameterCount() override { return static_cast<int32>(_used); }
    Vst::IParamValueQueue* getParameterData(int32 index) override;
    Vst::IParamValueQueue* addParameterData(const Vst::ParamID& id, int32& index) override;

    // For tests: one point to add (chainable) to the id's last queue, the queue of an id, and
    // emptying.
    ParameterChanges& add(Vst::ParamID id, int32 offset, double value);
    const ParamValueQueue* queueFor(Vst::ParamID id) const;
    void clear();
    // One more queue for an id that may have one already, as some hosts send: the id's later
    // points go into it.
    ParameterChanges& newQueue(Vst::ParamID id);

private:
    ParamValueQueue* lastQueue(Vst::ParamID id) const;

    std::vector<ParamValueQueue*> _queues; // owned, reused
    std::size_t _used = 0;
};

class EventList final : public HostObject<Vst::IEventList> {
public:
    explicit EventList(std::size_t capacity = 1024) { _events.reserve(capacity); }
    int32 getEventCount() override { return static_cast<int32>(_events.size()); }
    tresult getEvent(int32 index, Vst::Event& e) override;
    tresult addEvent(Vst::Event& e) override;

    EventList& noteOn(int32 offset, int16 pitch, float velocity, int16 channel = 0,
                      int32 noteId = -1, int32 bus = 0);
    EventList& noteOff(int32 offset, int16 pitch, float velocity = 0, int16 channel = 0,
                       int32 noteId = -1, int32 bus = 0);
    const std::vector<Vst::Event>& events() const { return _events; }
    void clear() { _events.clear(); }

private:
    std::vector<Vst::Event> _events;
};

} // namespace trovane::vst3host
