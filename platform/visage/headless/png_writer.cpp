/*
 * Writes a PixelBuffer to disk as a PNG through stb_image_write, compiled here with its functions
 * static. Each pixel is unpremultiplied and reordered from 0xAARRGGBB into the R, G, B, A byte
 * order the writer takes.
 */
#include "visage/headless/png_writer.h"

#include <vector>

// Private copy of the writer: static functions, so another part of the library may embed its own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace visage {

bool writePng(const PixelBuffer& image, const std::string& path) {
    // An image with no pixels writes nothing and answers false.
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<unsigned char> rgba(static_cast<size_t>(image.width) * image.height * 4);
    size_t i = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t argb = unpremultiply(image.at(x, y));
            rgba[i++] = static_cast<unsigned char>(argb >> 16);
            rgba[i++] = static_cast<unsigned char>(argb >> 8);
            rgba[i++] = static_cast<unsigned char>(argb);
            rgba[i++] = static_cast<unsigned char>(argb >> 24);
        }
    }
    // Rows are tightly packed, width * 4 bytes apart; the writer answers 0 on failure.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, rgba.data(),
                          image.width * 4) != 0;
}

} // namespace visage
