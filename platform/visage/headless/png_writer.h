#pragma once

#include "visage/graphics/pixel_buffer.h"

#include <string>

namespace visage {

// Writes premultiplied pixels as a straight-alpha RGBA PNG file.
bool writePng(const PixelBuffer& image, const std::string& path);

} // namespace visage
