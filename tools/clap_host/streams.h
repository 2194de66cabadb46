#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <clap/clap.h>

namespace trovane::claphost {

constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max();

// Collects what the plug-in writes. Moves at most maxPerCall bytes per write (as hosts may);
// once failAfter bytes are stored every further write answers -1.
class MemoryOStream {
public:
    explicit MemoryOStream(uint64_t maxPerCall = kNoLimit, uint64_t failAfter = kNoLimit)
        : _maxPerCall(maxPerCall), _failAfter(failAfter) {}

    const std::vector<uint8_t>& data() const { return _data; }
    int calls() const { return _calls; }
    const clap_ostream* clap() const;

private:
    int64_t write(const void* buffer, uint64_t size);

    std::vector<uint8_t> _data;
    uint64_t _maxPerCall;
    uint64_t _failAfter;
    int _calls = 0;
    mutable clap_ostream _stream{};
};

// Hands the plug-in the given bytes, at most maxPerCall per read; 0 at the end. Once failAt
// bytes are read every further read answers -1.
class MemoryIStream {
public:
    explicit MemoryIStream(std::vector<uint8_t> data, uint64_t maxPerCall = kNoLimit,
                           uint64_t failAt = kNoLimit)
        : _data(std::move(data)), _maxPerCall(maxPerCall), _failAt(failAt) {}

    uint64_t position() const { return _pos; }
    int calls() const { return _calls; }
    const clap_istream* clap() const;

private:
    int64_t read(void* buffer, uint64_t size);

    std::vector<uint8_t> _data;
    uint64_t _maxPerCall;
    uint64_t _failAt;
    uint64_t _pos = 0;
    int _calls = 0;
    mutable clap_istream _stream{};
};

} // namespace trovane::claphost
