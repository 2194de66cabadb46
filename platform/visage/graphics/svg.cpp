/*
 * Builds an Svg from raw document bytes through one process-wide cache keyed by the bytes' address
 * and size, so a buffer is parsed once and every later Svg built from it shares the same
 * SvgDocument. Each lookup hashes all the bytes and parses again when the hash differs from the
 * stored one. A mutex guards the cache, and past 64 entries a new parse first drops documents that
 * only the cache still holds.
 */
#include "visage/graphics/svg.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string_view>

#include "visage/graphics/svg_document.h"

namespace visage {
namespace {

// A hash of every byte: documents are small, and a buffer reused for another drawing must not
// show the old one.
uint64_t fingerprintOf(const unsigned char* data, int size) {
    // The seed mixes in the size, so buffers that differ only in length hash apart. Full 8-byte
    // words are folded in first, then any trailing bytes one at a time.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<uint64_t>(size);
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, sizeof(word));
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
    return h;
}

struct Entry {
    uint64_t fingerprint = 0;
    std::shared_ptr<const SvgDocument> document;
};

} // namespace

Svg::Svg(const unsigned char* data, int size) {
    // Null or empty input leaves document_ null, so isValid() is false.
    if (data == nullptr || size <= 0) return;
    static std::mutex* mutex = new std::mutex();
    static auto* cache = new std::map<std::pair<const unsigned char*, int>, Entry>();
    std::lock_guard<std::mutex> lock(*mutex);
    uint64_t print = fingerprintOf(data, size);
    Entry& entry = (*cache)[{data, size}];
    // A new key or a changed hash both lead to a fresh parse; an unchanged hash reuses the stored
    // document.
    if (!entry.document || entry.fingerprint != print) {
        // Documents nobody holds any more go once the cache grows.
        if (cache->size() > 64) {
            for (auto it = cache->begin(); it != cache->end();) {
                // A use_count of 1 means only the cache holds the document. The entry being filled
                // is skipped because the reference to it is written below.
                bool unused = it->second.document.use_count() == 1 && &it->second != &entry;
                it = unused ? cache->erase(it) : std::next(it);
            }
        }
        auto doc = std::make_shared<SvgDocument>(
            parseSvg(std::string_view(reinterpret_cast<const char*>(data), size)));
        entry.document = doc;
        entry.fingerprint = print;
    }
    // A document with an empty view stays cached but is not kept here, so isValid() reports false
    // for it.
    if (entry.document->viewWidth > 0.0f && entry.document->viewHeight > 0.0f)
        document_ = entry.document;
}

float Svg::viewX() const {
    return document_ ? document_->viewX : 0.0f;
}
float Svg::viewY() const {
    return document_ ? document_->viewY : 0.0f;
}
float Svg::viewWidth() const {
    return document_ ? document_->viewWidth : 0.0f;
}
float Svg::viewHeight() const {
    return document_ ? document_->viewHeight : 0.0f;
}

} // namespace visage
