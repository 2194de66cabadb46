/*
 * Helpers for the graphics tests. They write a buffer out as a PNG for viewing, load the test
 * font's bytes once, and measure what was painted by alpha alone: the bounding box above a
 * threshold, and the summed coverage.
 */
#include "snapshot.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// With STBIW_ASSERT defined empty, the image writer's internal asserts compile to nothing.
#define STBIW_ASSERT(x)
#include <stb_image_write.h>

namespace visage::test {

void writeSnapshot(const PixelBuffer& buffer, const std::string& name) {
    std::filesystem::create_directories(VISAGE_TEST_SNAPSHOT_DIR);
    std::vector<unsigned char> rgba(static_cast<size_t>(buffer.width) * buffer.height * 4);
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        // Pixels are stored premultiplied with alpha in the top byte. Each one is unpremultiplied
        // and reordered into the R, G, B, A byte order that the PNG writer expects.
        uint32_t p = unpremultiply(buffer.pixels[i]);
        rgba[4 * i + 0] = static_cast<unsigned char>(p >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(p >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(p);
        rgba[4 * i + 3] = static_cast<unsigned char>(p >> 24);
    }
    std::string path = std::string(VISAGE_TEST_SNAPSHOT_DIR) + "/" + name + ".png";
    stbi_write_png(path.c_str(), buffer.width, buffer.height, 4, rgba.data(), buffer.width * 4);
}

const std::vector<unsigned char>& testFontData() {
    // The static local is filled on first use only. If the file can't be opened, the stream reads
    // nothing and the vector stays empty.
    static const std::vector<unsigned char> data = [] {
        std::ifstream in(VISAGE_TEST_FONT, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }();
    return data;
}

IRect paintedBounds(const PixelBuffer& b, int threshold) {
    // The left and top edges start at the far sides and the right and bottom edges at -1, so the
    // first hit sets all four. A right edge still negative means nothing passed the threshold.
    int l = b.width, t = b.height, r = -1, bottom = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (alphaAt(b, x, y) > threshold) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                bottom = std::max(bottom, y);
            }
    if (r < 0) return {};
    return {l, t, r - l + 1, bottom - t + 1};
}

double paintedArea(const PixelBuffer& b) {
    double sum = 0.0;
    // Each pixel adds alpha / 255, so an opaque pixel counts as one whole pixel.
    for (uint32_t p : b.pixels) sum += (p >> 24) / 255.0;
    return sum;
}

} // namespace visage::test
