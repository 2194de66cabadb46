#pragma once

#include <string_view>
#include <vector>

#include "visage/graphics/svg_syntax.h"

namespace visage::svg {

// Collects one element's path in user space and maps it through the element's transform.
class PathBuilder {
public:
    explicit PathBuilder(const Affine& t) : t_(t) {}

    void moveTo(float x, float y) {
        push(SvgPathCommand::Move, 0, 0, 0, 0, x, y);
        cx_ = sx_ = x;
        cy_ = sy_ = y;
        open_ = true;
    }
    void lineTo(float x, float y) {
        ensureOpen();
        push(SvgPathCommand::Line, 0, 0, 0, 0, x, y);
        cx_ = x;
        cy_ = y;
    }
    void cubicTo(float x1, float y1, float x2, float y2, float x, float y) {
        ensureOpen();
        push(SvgPathCommand::Cubic, x1, y1, x2, y2, x, y);
        cx_ = x;
        cy_ = y;
    }
    void quadTo(float qx, float qy, float x, float y) {
        cubicTo(cx_ + 2.0f / 3.0f * (qx - cx_), cy_ + 2.0f / 3.0f * (qy - cy_),
                x + 2.0f / 3.0f * (qx - x), y + 2.0f / 3.0f * (qy - y), x, y);
    }
    void close() {
        if (!open_) return;
        push(SvgPathCommand::Close, 0, 0, 0, 0, sx_, sy_);
        cx_ = sx_;
        cy_ = sy_;
        open_ = false;
    }
    void arcTo(float rx, float ry, float angle, bool large, bool sweep, float x, float y);
    // A whole ellipse as its own closed subpath.
    void ellipse(float cx, float cy, float rx, float ry) {
        const float k = 0.5522847498f;
        moveTo(cx + rx, cy);
        cubicTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
        cubicTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
        cubicTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
        cubicTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
        close();
    }

    float x() const { return cx_; }
    float y() const { return cy_; }
    std::vector<SvgPathCommand> take() { return std::move(commands_); }

private:
    // A drawing command after a close starts again from the closed subpath's start.
    void ensureOpen() {
        if (!open_) moveTo(cx_, cy_);
    }
    void push(SvgPathCommand::Type type, float x1, float y1, float x2, float y2, float x, float y) {
        t_.apply(x1, y1);
        t_.apply(x2, y2);
        t_.apply(x, y);
        commands_.push_back({type, x1, y1, x2, y2, x, y});
    }

    Affine t_;
    std::vector<SvgPathCommand> commands_;
    float cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0;
    bool open_ = false;
};

// Path data ("d"): stops at the first error, keeping what came before.
void parsePathData(std::string_view d, PathBuilder& path);
// "points" of polyline and polygon.
void parsePoints(std::string_view s, PathBuilder& path, bool closed);

} // namespace visage::svg
