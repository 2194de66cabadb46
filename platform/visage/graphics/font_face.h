#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace visage {

struct FontFile;

// One font file at one native pixel size: metrics and the glyphs rendered so far, packed into
// 8-bit coverage atlas pages. Shared process-wide; every access holds fontMutex().
class FontFace {
public:
    struct Glyph {
        int advance = 0; // whole native px
        int width = 0;   // bitmap size; 0 for blank glyphs
        int height = 0;
        int left = 0; // bitmap offset from the pen position and the baseline
        int top = 0;
        int page = -1;
        int atlasX = 0;
        int atlasY = 0;
        bool ready = false;
    };

    FontFace(std::shared_ptr<FontFile> file, int nativeSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const Glyph& glyph(char32_t c) {
        if (c < 128) {
            Glyph& g = ascii_[c];
            if (!g.ready) render(c, g);
            return g;
        }
        return otherGlyph(c);
    }
    // Width of one character as measured in text: control characters of a line break and
    // variation selectors are 0.
    int advance(char32_t c) {
        if (c == U'\n' || c == U'\r' || isVariationSelector(c)) return 0;
        return glyph(c).advance;
    }
    static bool isVariationSelector(char32_t c) {
        return (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0xe0100 && c <= 0xe01ef);
    }

    int nativeSize() const { return nativeSize_; }
    int lineHeight() const { return lineHeight_; }
    int capitalHeight() const { return capitalHeight_; }
    int ascent() const { return ascent_; }
    int pageSide() const { return pageSide_; }
    const uint8_t* pagePixels(int page) const { return pixels_[page].data(); }
    const std::shared_ptr<FontFile>& file() const { return file_; }

private:
    struct Page;

    const Glyph& otherGlyph(char32_t c);
    void render(char32_t c, Glyph& g);
    bool place(int w, int h, int& page, int& x, int& y);

    std::shared_ptr<FontFile> file_;
    int nativeSize_ = 0;
    float scale_ = 0.0f;
    int lineHeight_ = 0;
    int capitalHeight_ = 0;
    int ascent_ = 0;
    int pageSide_ = 256;
    std::array<Glyph, 128> ascii_{};
    std::unordered_map<char32_t, Glyph> others_;
    std::vector<std::unique_ptr<Page>> pages_; // packing state
    std::vector<std::vector<uint8_t>> pixels_;
};

std::mutex& fontMutex();
// The cached copy of a font file (matched by address, size and a sample of its bytes), or null
// when the bytes are not a usable font. Callers hold fontMutex().
std::shared_ptr<FontFile> fontFileFor(const unsigned char* data, int size);
std::shared_ptr<FontFace> fontFaceFor(const std::shared_ptr<FontFile>& file, int nativeSize);
const unsigned char* fontFileData(const FontFile& file);
int fontFileSize(const FontFile& file);

} // namespace visage
