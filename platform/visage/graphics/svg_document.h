#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace visage {

// An SVG document reduced to what painting needs: each painted element as one path of moves,
// lines and cubic curves in the document's user space (its transforms already applied), with
// its fill and stroke.
struct SvgPathCommand {
    enum Type : uint8_t { Move, Line, Cubic, Close };
    Type type = Move;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // cubic control points
    float x = 0, y = 0;                   // end point
};

struct SvgPaint {
    enum Kind : uint8_t { None, Solid, CurrentColor };
    Kind kind = None;
    uint32_t argb = 0xff000000u;
    float opacity = 1.0f;
};

enum class SvgLineCap : uint8_t { Butt, Round, Square };
enum class SvgLineJoin : uint8_t { Miter, Round, Bevel };

struct SvgShape {
    std::vector<SvgPathCommand> path;
    SvgPaint fill;
    SvgPaint stroke;
    bool evenOdd = false;
    float strokeWidth = 1.0f; // user space, scaled by the element's transform
    SvgLineCap cap = SvgLineCap::Butt;
    SvgLineJoin join = SvgLineJoin::Miter;
    float miterLimit = 4.0f;
};

struct SvgDocument {
    float viewX = 0.0f;
    float viewY = 0.0f;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    std::vector<SvgShape> shapes;
};

// Never fails: text that is not SVG gives a document with no shapes and an empty view.
SvgDocument parseSvg(std::string_view text);

} // namespace visage
