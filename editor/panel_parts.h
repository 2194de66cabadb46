#pragma once

namespace trovane {

// Where the parts of the Panel's own picture lie, in design units of the painting frame (below
// the header, the frame is drawn kHeaderShift units lower). The paint draws each part in its
// box, and the stale-area answer gives a part's box again when what the part shows changes: each
// rectangle is written here once, for both.

// The header band pushes everything below it down: the layout moves each child whose top is at
// kHeaderLine or below by kHeaderShift, and the painting frame lies kHeaderShift lower than the
// panel's own.
inline constexpr float kHeaderLine = 50.0f;
inline constexpr float kHeaderShift = 26.0f;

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

// The scale's axis, which scaleX maps the frequencies onto.
inline constexpr float kAxisLeft = 302, kAxisWidth = 640;

// The rate bar runs from the axis's left end to the rate (here at its longest), where its marker
// sits: a disc with a hole. Along the axis the marker changes the picture up to kRateMarkerReach
// either side of the rate, its radius and a unit for its smoothed edge.
inline constexpr PartBox kRateBar{kAxisLeft, 251, kAxisWidth, 3};
inline constexpr float kRateMarkerY = 252, kRateMarkerRadius = 5, kRateMarkerHole = 2;
inline constexpr float kRateMarkerReach = kRateMarkerRadius + 1;

// A coast-down mark: a tick above the axis, and its label centred over it; x relative to the
// mark.
inline constexpr PartBox kMarkTick{-0.5f, 244, 1.5f, 6};
inline constexpr float kMarkLabelHalfWidth = 14;
inline constexpr TextPlace kMarkLabelPlace{-kMarkLabelHalfWidth, 233, 2 * kMarkLabelHalfWidth, 10,
                                           7};

// On the scale: the rate bar's end with its marker, and the coast-down marks with their labels
// above the axis.
inline constexpr PartBox kRateBand{kAxisLeft - kRateMarkerReach, 245, 654, 14};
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
// The bands hold their parts at either end of the axis.
static_assert(holds(kRateBand,
                    PartBox{kAxisLeft - kRateMarkerReach, kRateMarkerY - kRateMarkerReach,
                            kAxisWidth + 2 * kRateMarkerReach, 2 * kRateMarkerReach}) &&
              holds(kRateBand, kRateBar));
static_assert(holds(kMarkBand,
                    PartBox{kAxisLeft - kMarkLabelHalfWidth, kMarkLabelPlace.y,
                            kAxisWidth + 2 * kMarkLabelHalfWidth, kMarkLabelPlace.height}) &&
              holds(kMarkBand, PartBox{kAxisLeft + kMarkTick.x, kMarkTick.y,
                                       kAxisWidth + kMarkTick.width, kMarkTick.height}));

} // namespace trovane
