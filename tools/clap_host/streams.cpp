/*
 * Provides in-memory CLAP streams for state tests. Each class counts calls, clips every transfer
 * to a per-call limit and answers -1 once a byte threshold is reached. clap() hands the plug-in a
 * record whose ctx points back at the object.
 */
#include "clap_host/streams.h"

#include <algorithm>
#include <cstring>

namespace trovane::claphost {

int64_t MemoryOStream::write(const void* buffer, uint64_t size) {
    ++_calls;
    if (_data.size() >= _failAfter || (!buffer && size > 0)) return -1;
    // With failAfter 10 and 8 bytes stored, a 5-byte write stores 2 and returns 2, and the next
    // write returns -1.
    const uint64_t n = std::min({size, _maxPerCall, _failAfter - _data.size()});
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    _data.insert(_data.end(), bytes, bytes + n);
    return static_cast<int64_t>(n);
}

const clap_ostream* MemoryOStream::clap() const {
    _stream.ctx = const_cast<MemoryOStream*>(this);
    _stream.write = [](const clap_ostream* stream, const void* buffer, uint64_t size) {
        return static_cast<MemoryOStream*>(stream->ctx)->write(buffer, size);
    };
    return &_stream;
}

int64_t MemoryIStream::read(void* buffer, uint64_t size) {
    ++_calls;
    if (_pos >= _failAt || (!buffer && size > 0)) return -1;
    // Ten bytes with maxPerCall 4 are read as 4, 4, 2, then 0.
    const uint64_t n = std::min({size, _maxPerCall, _data.size() - _pos, _failAt - _pos});
    if (n > 0) std::memcpy(buffer, _data.data() + _pos, n);
    _pos += n;
    return static_cast<int64_t>(n);
}

const clap_istream* MemoryIStream::clap() const {
    _stream.ctx = const_cast<MemoryIStream*>(this);
    _stream.read = [](const clap_istream* stream, void* buffer, uint64_t size) {
        return static_cast<MemoryIStream*>(stream->ctx)->read(buffer, size);
    };
    return &_stream;
}

} // namespace trovane::claphost
