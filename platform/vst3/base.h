#pragma once

// The VST3 binary interface, declared by us: base types, result codes, interface ids and the
// reference-counted root interface. Every interface is a class of pure virtual functions with
// no destructor and no data, single inheritance only: its vtable is then its declaration order
// on every x86-64 compiler, which is all a host relies on.

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = char;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using tresult = std::int32_t;
using TBool = std::uint8_t;
using char8 = char;
using char16 = char16_t; // never wchar_t: 4 bytes on Linux
using String128 = char16[128];
using TUID = char[16];
using FIDString = const char*;

// Result codes: plain small numbers on Linux, the COM HRESULTs on Windows.
#if defined(_WIN32)
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// A 16-byte interface or class id as it lies in memory. Ids are written as four 32-bit words;
// other platforms store all four big-endian, Windows stores the first two as the GUID fields
// Data1 (4 bytes), Data2 and Data3 (2 bytes each), little-endian.
struct Uid {
    char bytes[16];

    static constexpr Uid fromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
        Uid u{};
        const uint32 words[4] = {l1, l2, l3, l4};
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                u.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFF);
#if defined(_WIN32)
        u.bytes[0] = static_cast<char>(l1 & 0xFF);
        u.bytes[1] = static_cast<char>((l1 >> 8) & 0xFF);
        u.bytes[2] = static_cast<char>((l1 >> 16) & 0xFF);
        u.bytes[3] = static_cast<char>((l1 >> 24) & 0xFF);
        u.bytes[4] = static_cast<char>((l2 >> 16) & 0xFF);
        u.bytes[5] = static_cast<char>((l2 >> 24) & 0xFF);
        u.bytes[6] = static_cast<char>(l2 & 0xFF);
        u.bytes[7] = static_cast<char>((l2 >> 8) & 0xFF);
#endif
        return u;
    }

    bool equals(const char* other) const {
        return other != nullptr && std::memcmp(bytes, other, 16) == 0;
    }
    void copyTo(char* out) const {
        std::memcpy(out, bytes, 16);
    }
};

#define VST3_IID(l1, l2, l3, l4)                                                                   \
    static constexpr ::Steinberg::Uid iid = ::Steinberg::Uid::fromWords(l1, l2, l3, l4)

class FUnknown {
public:
    VST3_IID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
    // Answers this interface's id and FUnknown's with an added reference; otherwise sets *obj
    // to null and returns kNoInterface.
    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;
};

class IPluginBase : public FUnknown {
public:
    VST3_IID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
};

enum IBSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

class IBStream : public FUnknown {
public:
    VST3_IID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* pos) = 0;
};

} // namespace Steinberg
