/*
 * Tests the embedded resource arrays: each array is paired with its source file, and the recorded
 * size must match the file on disk under TROVANE_RESOURCE_DIR. The font arrays must start with a
 * fixed four-byte signature. The two pictures must be SVG text coloured only through currentColor
 * and must have the expected viewBox.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "resources/resources.h"

namespace trovane {
namespace {

// Links a path relative to the resource directory to the embedded bytes and their recorded size.
struct Embedded {
    const char* file;
    const unsigned char* data;
    int size;
};

// Entries 0 and 1 are the fonts and entries 2 and 3 the pictures; the tests below index by that
// order.
const Embedded kEmbedded[] = {
    {"fonts/Inter-Regular.ttf", resources::kInter, resources::kInterSize},
    {"fonts/MartianMono-Regular.ttf", resources::kMartianMono, resources::kMartianMonoSize},
    {"kelmoray.svg", resources::kKelmoraySvg, resources::kKelmoraySvgSize},
    {"nibs.svg", resources::kNibsSvg, resources::kNibsSvgSize},
};

TEST(Resources, EachArrayHasTheSizeOfItsFile) {
    for (const Embedded& e : kEmbedded) {
        SCOPED_TRACE(e.file);
        auto path = std::filesystem::path(TROVANE_RESOURCE_DIR) / e.file;
        // The size is widened to std::uintmax_t because file_size returns that type.
        EXPECT_EQ(static_cast<std::uintmax_t>(e.size), std::filesystem::file_size(path));
    }
}

TEST(Resources, FontsAreTrueType) {
    for (const Embedded& e : {kEmbedded[0], kEmbedded[1]}) {
        SCOPED_TRACE(e.file);
        ASSERT_GT(e.size, 4);
        EXPECT_EQ(e.data[0], 0x00);
        EXPECT_EQ(e.data[1], 0x01);
        EXPECT_EQ(e.data[2], 0x00);
        EXPECT_EQ(e.data[3], 0x00);
    }
}

TEST(Resources, PicturesDrawOnlyInCurrentColor) {
    for (const Embedded& e : {kEmbedded[2], kEmbedded[3]}) {
        SCOPED_TRACE(e.file);
        std::string svg(reinterpret_cast<const char*>(e.data), static_cast<size_t>(e.size));
        // rfind with a start position of 0 only matches at the very beginning, so the text must
        // start with the svg tag.
        EXPECT_EQ(svg.rfind("<svg", 0), 0u);
        EXPECT_NE(svg.find("currentColor"), std::string::npos);
        // Any '#' fails the test, so the pictures cannot carry hex colours and take all colour
        // from the drawing context.
        EXPECT_EQ(svg.find('#'), std::string::npos); // no fixed colour anywhere
    }
    std::string cat(reinterpret_cast<const char*>(resources::kNibsSvg),
                    static_cast<size_t>(resources::kNibsSvgSize));
    EXPECT_NE(cat.find("viewBox=\"-500 -420 3140 2620\""), std::string::npos);
    std::string logo(reinterpret_cast<const char*>(resources::kKelmoraySvg),
                     static_cast<size_t>(resources::kKelmoraySvgSize));
    // 720 by 200 is the 3.6 to 1 shape of the logo picture.
    EXPECT_NE(logo.find("viewBox=\"0 0 720 200\""), std::string::npos); // 3.6 : 1
}

} // namespace
} // namespace trovane
