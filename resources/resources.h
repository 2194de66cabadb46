#pragma once

// Read-only data compiled into the editor. Each array is handed to the UI kit together with
// its byte count.
namespace trovane::resources {

extern const unsigned char kInter[]; // Inter, TrueType: captions and labels
extern const int kInterSize;
extern const unsigned char kMartianMono[]; // Martian Mono, TrueType: values and text pages
extern const int kMartianMonoSize;
extern const unsigned char kKelmoraySvg[]; // the maker's logo, drawn in currentColor
extern const int kKelmoraySvgSize;
extern const unsigned char kNibsSvg[]; // the theme switch's cat face, drawn in currentColor
extern const int kNibsSvgSize;

} // namespace trovane::resources
