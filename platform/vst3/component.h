/*
 * Declares the VST3 component interface and the plain types it exchanges with a host: media types,
 * bus directions and kinds, I/O modes, speaker arrangements held as 64-bit masks, and the BusInfo
 * and RoutingInfo records. A host counts buses per media type and direction with getBusCount, then
 * asks for a BusInfo at each index from 0 to count - 1. Fields and virtual functions must keep
 * their order, because the host reads them by binary position.
 */
#pragma once

// The processing component: its buses, activation and state.

#include <vst3/base.h>

namespace Steinberg::Vst {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using SpeakerArrangement = uint64;
using Speaker = uint64;

enum MediaTypes : int32 { kAudio = 0, kEvent = 1, kNumMediaTypes = 2 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum IoModes : int32 { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = 1ull << 19;
// An arrangement is a bit mask with one bit per speaker, so stereo's two lowest bits give two
// channels.
inline constexpr SpeakerArrangement kStereo = 0x3;
} // namespace SpeakerArr

// The name is a fixed 128-unit UTF-16 buffer that the callee fills in place.
struct BusInfo {
    enum BusFlags : uint32 { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };
    MediaType mediaType;
    BusDirection direction;
    int32 channelCount;
    String128 name;
    BusType busType;
    uint32 flags;
};

struct RoutingInfo {
    MediaType mediaType;
    int32 busIndex;
    int32 channel;
};

class IComponent : public IPluginBase {
public:
    VST3_IID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    // The state is a TBool, so zero deactivates the bus and any other value activates it.
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    // Both setState and getState go through the host's IBStream, reading from it or writing to it.
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
};

} // namespace Steinberg::Vst
