/*
 * Keeps a process-wide cache of font files and per-size faces, and renders glyphs into atlas pages
 * with stb_truetype and stb_rect_pack. fontFileFor copies the caller's bytes once and parses them,
 * and fontFaceFor builds one FontFace per file and native size. Each face renders a character on
 * its first request and packs the bitmap into its newest page. Both caches are trimmed of entries
 * that no Font still holds.
 */
#include "visage/graphics/font_face.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace visage {

// Owns a copy of the bytes because info is initialised over bytes.data(), so the vector must not
// be resized afterwards.
struct FontFile {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    uint64_t fingerprint = 0;
};

// Held by unique_ptr in pages_ so that each packing context keeps its address as pages are added;
// nodes gives stb_rect_pack one node per pixel of page width.
struct FontFace::Page {
    std::vector<stbrp_node> nodes;
    stbrp_context context{};
};

namespace {

constexpr int kMaxNativeSize = 2048;
constexpr size_t kMaxCachedFaces = 96;
constexpr size_t kMaxCachedFiles = 16;

// A cheap identity check for a font buffer: its size and 128 bytes spread over it.
uint64_t fingerprintOf(const unsigned char* data, int size) {
    uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint64_t>(size);
    const int samples = 128;
    for (int i = 0; i < samples; ++i) {
        // Sample positions spread evenly from byte 0 to byte size - 1, and a 1-byte buffer samples
        // byte 0 every time. size must be at least 1.
        size_t at = static_cast<size_t>(size - 1) * i / (samples - 1);
        h = (h ^ data[at]) * 0x100000001b3ull;
    }
    return h;
}

struct Cache {
    // Keyed by the caller's address and size; the fingerprint tells a reused address apart. A
    // null file remembers bytes that are not a font.
    std::map<std::pair<const unsigned char*, int>, std::pair<uint64_t, std::shared_ptr<FontFile>>>
        files;
    struct FaceEntry {
        std::shared_ptr<FontFace> face;
        uint64_t lastUse = 0;
    };
    std::map<std::pair<const FontFile*, int>, FaceEntry> faces;
    uint64_t clock = 0;
};

Cache& cache() {
    static Cache* instance = new Cache(); // lives until exit; fonts may outlive static objects
    return *instance;
}

void evictUnusedFaces(Cache& c) {
    // Removes the least recently used face that only the cache holds. If every face is held
    // elsewhere it stops, leaving the cache above the limit.
    while (c.faces.size() > kMaxCachedFaces) {
        auto oldest = c.faces.end();
        for (auto it = c.faces.begin(); it != c.faces.end(); ++it) {
            if (it->second.face.use_count() > 1) continue;
            if (oldest == c.faces.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == c.faces.end()) return;
        c.faces.erase(oldest);
    }
}

// Drops font copies that no Font uses any more, with their faces, once there are many: callers
// that build fonts from ever new buffers would otherwise keep every copy.
void evictUnusedFiles(Cache& c) {
    if (c.files.size() <= kMaxCachedFiles) return;
    for (auto it = c.files.begin(); it != c.files.end();) {
        const std::shared_ptr<FontFile>& file = it->second.second;
        // Counts the references the cache accounts for: its own entry plus one per cached face,
        // since each FontFace keeps its file. A higher use count means some Font still holds the
        // file.
        long holders = 1;
        bool facesUnused = true;
        for (const auto& [key, entry] : c.faces)
            if (key.first == file.get()) {
                ++holders;
                facesUnused = facesUnused && entry.face.use_count() == 1;
            }
        // Null entries, which record bytes that are not a font, are always dropped here.
        if (file && (file.use_count() != holders || !facesUnused)) {
            ++it;
            continue;
        }
        for (auto f = c.faces.begin(); f != c.faces.end();)
            f = f->first.first == file.get() ? c.faces.erase(f) : std::next(f);
        it = c.files.erase(it);
    }
}

} // namespace

std::mutex& fontMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}

std::shared_ptr<FontFile> fontFileFor(const unsigned char* data, int size) {
    if (data == nullptr || size <= 0) return nullptr;
    Cache& c = cache();
    uint64_t print = fingerprintOf(data, size);
    auto key = std::make_pair(data, size);
    auto it = c.files.find(key);
    // A matching address and size with a different fingerprint means the buffer was reused, so the
    // entry is replaced.
    if (it != c.files.end() && it->second.first == print) return it->second.second;
    auto file = std::make_shared<FontFile>();
    file->bytes.assign(data, data + size);
    file->fingerprint = print;
    const unsigned char* bytes = file->bytes.data();
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    // Invalid bytes are cached as null as well, so asking again with the same buffer skips
    // parsing.
    if (offset < 0 || offset >= size || !stbtt_InitFont(&file->info, bytes, offset)) file = nullptr;
    c.files[key] = {print, file};
    // The local file adds a reference, so the entry just added survives this eviction.
    evictUnusedFiles(c);
    return file;
}

std::shared_ptr<FontFace> fontFaceFor(const std::shared_ptr<FontFile>& file, int nativeSize) {
    if (!file || nativeSize < 1 || nativeSize > kMaxNativeSize) return nullptr;
    Cache& c = cache();
    auto key = std::make_pair(file.get(), nativeSize);
    auto it = c.faces.find(key);
    if (it != c.faces.end()) {
        it->second.lastUse = ++c.clock;
        return it->second.face;
    }
    auto face = std::make_shared<FontFace>(file, nativeSize);
    c.faces[key] = {face, ++c.clock};
    evictUnusedFaces(c);
    return face;
}

const unsigned char* fontFileData(const FontFile& file) {
    return file.bytes.data();
}
int fontFileSize(const FontFile& file) {
    return static_cast<int>(file.bytes.size());
}

FontFace::FontFace(std::shared_ptr<FontFile> file, int nativeSize)
    : file_(std::move(file)), nativeSize_(nativeSize) {
    const stbtt_fontinfo* info = &file_->info;
    scale_ = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(nativeSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // Both values round up. stb reports descent as negative, so ascent - descent + gap is the full
    // line span.
    ascent_ = static_cast<int>(std::ceil(ascent * scale_));
    lineHeight_ = static_cast<int>(std::ceil((ascent - descent + gap) * scale_));
    int x0, y0, x1, y1;
    int t = stbtt_FindGlyphIndex(info, 'T');
    stbtt_GetGlyphBitmapBox(info, t, scale_, scale_, &x0, &y0, &x1, &y1);
    // -y0 is the height of the 'T' bitmap above the baseline; a font with no 'T' (index 0) falls
    // back to the ascent.
    capitalHeight_ = t ? -y0 : ascent_;
    // Doubles from 128 until the page is 12 native sizes wide or reaches 1024. Size 16 gives 256,
    // and size 100 stops at 1024.
    int side = 128;
    while (side < nativeSize * 12 && side < 1024) side *= 2;
    pageSide_ = side;
}

FontFace::~FontFace() = default;

const FontFace::Glyph& FontFace::otherGlyph(char32_t c) {
    // operator[] adds a not-ready glyph on first use. References into an unordered_map survive a
    // rehash, so the returned glyph stays valid as more glyphs are added.
    Glyph& g = others_[c];
    if (!g.ready) render(c, g);
    return g;
}

bool FontFace::place(int w, int h, int& page, int& x, int& y) {
    if (w > pageSide_ || h > pageSide_) return false;
    // Only the newest page is tried. When it is full, a fresh page is added and the second attempt
    // packs into it. pixels_ and pages_ grow together, so one index serves both.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = *pages_.back();
            stbrp_rect r{};
            r.w = w;
            r.h = h;
            if (stbrp_pack_rects(&p.context, &r, 1) && r.was_packed) {
                page = static_cast<int>(pages_.size()) - 1;
                x = r.x;
                y = r.y;
                return true;
            }
        }
        auto p = std::make_unique<Page>();
        pixels_.emplace_back(static_cast<size_t>(pageSide_) * pageSide_, 0);
        p->nodes.resize(pageSide_);
        stbrp_init_target(&p->context, pageSide_, pageSide_, p->nodes.data(),
                          static_cast<int>(p->nodes.size()));
        pages_.push_back(std::move(p));
    }
    return false;
}

void FontFace::render(char32_t c, Glyph& g) {
    // Marked first so that a blank glyph, or one that does not fit, is not tried again; it keeps
    // its advance with page -1.
    g.ready = true;
    const stbtt_fontinfo* info = &file_->info;
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(c));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    g.advance = static_cast<int>(std::lround(advance * scale_));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(info, index)) return;
    int page, ax, ay;
    // One pixel of padding keeps neighbouring glyphs apart in the atlas.
    if (!place(w + 1, h + 1, page, ax, ay)) return;
    uint8_t* out = pixels_[page].data() + static_cast<size_t>(ay) * pageSide_ + ax;
    stbtt_MakeGlyphBitmap(info, out, w, h, pageSide_, scale_, scale_, index);
    g.width = w;
    g.height = h;
    g.left = x0;
    g.top = y0;
    g.page = page;
    g.atlasX = ax;
    g.atlasY = ay;
}

} // namespace visage
