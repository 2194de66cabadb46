#pragma once

#include <string>
#include <vector>

#include <visage/graphics.h>

namespace visage::test {

// Writes the buffer as a PNG into the build folder's snapshot directory, for looking at.
void writeSnapshot(const PixelBuffer& buffer, const std::string& name);

// The test font's bytes (read once); empty when the font file is missing.
const std::vector<unsigned char>& testFontData();

inline int alphaAt(const PixelBuffer& b, int x, int y) {
    return static_cast<int>(b.at(x, y) >> 24);
}
inline int redAt(const PixelBuffer& b, int x, int y) {
    return static_cast<int>((b.at(x, y) >> 16) & 0xff);
}
inline int greenAt(const PixelBuffer& b, int x, int y) {
    return static_cast<int>((b.at(x, y) >> 8) & 0xff);
}
inline int blueAt(const PixelBuffer& b, int x, int y) {
    return static_cast<int>(b.at(x, y) & 0xff);
}

// The bounding box of pixels whose alpha exceeds threshold (empty if none).
IRect paintedBounds(const PixelBuffer& b, int threshold = 0);
// Sum of alpha / 255 over the buffer: the painted area in pixels.
double paintedArea(const PixelBuffer& b);

} // namespace visage::test
