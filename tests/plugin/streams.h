/*
 * Adapts clap_ostream and clap_istream for tests: each object sets the struct's ctx to itself, so
 * the capture-less callbacks can reach its state, which means the object must not be copied or
 * moved while the pointer from clap() is in use. Every call counts itself in calls; a write
 * appends to bytes and a read copies from text at position, each moving the least of the request,
 * perCall and what is left before failAt. Once failAt bytes have passed, every later call returns
 * -1. The UINT64_MAX defaults give a stream that takes whole requests and never fails.
 */
#pragma once

// Host streams for the saved-state tests: they take or give at most a given number of bytes
// per call, and can fail after a given number of bytes.

#include <clap/clap.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace trovane::testing {

class OutputStream {
public:
    explicit OutputStream(std::uint64_t perCall = UINT64_MAX, std::uint64_t failAt = UINT64_MAX)
        : perCall(perCall), failAt(failAt) {
        stream.ctx = this;
        stream.write = [](const clap_ostream* s, const void* buffer,
                          std::uint64_t size) -> std::int64_t {
            auto& me = *static_cast<OutputStream*>(s->ctx);
            ++me.calls;
            if (me.bytes.size() >= me.failAt) return -1;
            // Example: 64 per call and failAt 300, with 256 bytes written, gives min(size, 64, 44)
            // = 44, and the next call hits the -1 above.
            const std::uint64_t n = std::min({size, me.perCall, me.failAt - me.bytes.size()});
            me.bytes.append(static_cast<const char*>(buffer), n);
            return static_cast<std::int64_t>(n);
        };
    }
    const clap_ostream* clap() const { return &stream; }

    std::string bytes;
    int calls = 0;

private:
    std::uint64_t perCall;
    std::uint64_t failAt;
    clap_ostream stream{};
};

class InputStream {
public:
    explicit InputStream(std::string text, std::uint64_t perCall = UINT64_MAX,
                         std::uint64_t failAt = UINT64_MAX)
        : text(std::move(text)), perCall(perCall), failAt(failAt) {
        stream.ctx = this;
        stream.read = [](const clap_istream* s, void* buffer, std::uint64_t size) -> std::int64_t {
            auto& me = *static_cast<InputStream*>(s->ctx);
            ++me.calls;
            if (me.position >= me.failAt) return -1;
            const std::uint64_t left = me.text.size() - me.position;
            // The bytes left also cap n, so a read at the end of text returns 0 instead of running
            // past it.
            const std::uint64_t n = std::min({size, me.perCall, left, me.failAt - me.position});
            std::memcpy(buffer, me.text.data() + me.position, n);
            me.position += n;
            return static_cast<std::int64_t>(n);
        };
    }
    const clap_istream* clap() const { return &stream; }

    int calls = 0;
    std::uint64_t position = 0;

private:
    std::string text;
    std::uint64_t perCall;
    std::uint64_t failAt;
    clap_istream stream{};
};

} // namespace trovane::testing
