#pragma once

namespace trovane {

// Where the parts of the Panel's own picture lie, in design units of the painting frame (below
// the header, the frame is drawn 26 units lower). The paint draws each part in its box, and the
// stale-area answer gives a part's box again when what the part shows changes: each rectangle
// is written here once, for both.

// A rectangle of the painting frame.
struct PartBox {
    float x, y, width, height;
};

// A one-line text: its box and its type size. The canvas cuts a text at its box, so each box
// holds the longest text it can get.
struct TextPlace {
    float x, y, width, height, size;
};

// The bay behind the wheel and its read-outs.
inline constexpr PartBox kBayBox{10, 56, 960, 252};

// The wheel turns about its centre: spokes and hub lie within radius 95, the lock tick within
// 113. Turned spokes change most of their box.
inline constexpr float kWheelX = 150.0f, kWheelY = 172.0f;
inline constexpr PartBox kSpokesBox{kWheelX - 95, kWheelY - 95, 190, 190};
inline constexpr PartBox kLockTickBox{kWheelX - 113, kWheelY - 113, 226, 226};
// The striker, from its clamp at the rim's right to its tip bent down by up to 9 units, and the
// clamp.
inline constexpr PartBox kStrikerBox{244, 166, 42, 20};

// The read-outs right of the wheel.
inline constexpr TextPlace kWheelCaptionPlace{302, 66, 200, 11, 9};
inline constexpr TextPlace kRpmPlace{302, 80, 260, 30, 26};
inline constexpr TextPlace kClicksPlace{302, 116, 260, 19, 14};
inline constexpr TextPlace kTachPlace{302, 152, 280, 17, 13};
inline constexpr TextPlace kTachHintPlace{302, 170, 280, 12, 9};
inline constexpr TextPlace kStatusPlace{302, 196, 60, 10, 8.5f};
inline constexpr TextPlace kBpmPlace{348, 193, 110, 16, 13};
// Runs the whole width of the scale below it: with two cards the line is longer than the room
// beside the wheel read-outs.
inline constexpr TextPlace kRhythmPlace{302, 213, 640, 11, 8.5f};

// On the scale: the rate bar's end with its marker, and the coast-down marks with their labels
// above the axis.
inline constexpr PartBox kRateBand{296, 245, 654, 14};
inline constexpr PartBox kMarkBand{286, 232, 670, 19};
// Shares its row with the fusion label and stops short of it, in type small enough for the
// longest coast-down text.
inline constexpr TextPlace kLetGoPlace{302, 276, 296, 12, 7};

// The groups the paint leaves out when the clip misses them: each holds its parts' boxes.
inline constexpr PartBox kWheelArea{35, 57, 252, 230};
inline constexpr PartBox kReadoutArea{302, 66, 640, 158};
inline constexpr PartBox kScaleArea{280, 230, 690, 62};

constexpr bool holds(const PartBox& outer, const PartBox& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}
constexpr bool holds(const PartBox& outer, const TextPlace& inner) {
    return holds(outer, PartBox{inner.x, inner.y, inner.width, inner.height});
}
static_assert(holds(kWheelArea, kSpokesBox) && holds(kWheelArea, kLockTickBox) &&
              holds(kWheelArea, kStrikerBox));
static_assert(holds(kReadoutArea, kWheelCaptionPlace) && holds(kReadoutArea, kRpmPlace) &&
              holds(kReadoutArea, kClicksPlace) && holds(kReadoutArea, kTachPlace) &&
              holds(kReadoutArea, kTachHintPlace) && holds(kReadoutArea, kStatusPlace) &&
              holds(kReadoutArea, kBpmPlace) && holds(kReadoutArea, kRhythmPlace));
static_assert(holds(kScaleArea, kRateBand) && holds(kScaleArea, kMarkBand) &&
              holds(kScaleArea, kLetGoPlace));

} // namespace trovane
