/*
 * Value types for 2-D positions and rectangles: Point and Bounds hold logical float coordinates,
 * while IPoint and IBounds hold integer native pixels. Rectangles are stored as origin plus size,
 * and right and bottom are derived from them, so containment is half-open on both axes. IBounds
 * adds the set operations, and they treat any rectangle with a non-positive side as empty.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace visage {

// Logical positions are floats; native (pixel) positions are integers.
struct Point {
    float x = 0.0f;
    float y = 0.0f;

    Point() = default;
    Point(float px, float py) : x(px), y(py) {}
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    Point operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const Point&) const = default;
    // std::round rounds halves away from zero, so (2.5, -2.5) becomes (3, -3).
    Point round() const { return {std::round(x), std::round(y)}; }
};

struct IPoint {
    int x = 0;
    int y = 0;
    bool operator==(const IPoint&) const = default;
};

class Bounds {
public:
    Bounds() = default;
    Bounds(float x, float y, float width, float height) : x_(x), y_(y), w_(width), h_(height) {}

    float x() const { return x_; }
    float y() const { return y_; }
    float width() const { return w_; }
    float height() const { return h_; }
    float right() const { return x_ + w_; }
    float bottom() const { return y_ + h_; }
    Point topLeft() const { return {x_, y_}; }

    // Half-open: the left and top edges are inside, the right and bottom edges are not.
    bool contains(Point p) const {
        return p.x >= x_ && p.x < x_ + w_ && p.y >= y_ && p.y < y_ + h_;
    }
    bool operator==(const Bounds&) const = default;

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
    float w_ = 0.0f;
    float h_ = 0.0f;
};

class IBounds {
public:
    IBounds() = default;
    IBounds(int x, int y, int width, int height) : x_(x), y_(y), w_(width), h_(height) {}

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return w_; }
    int height() const { return h_; }
    int right() const { return x_ + w_; }
    int bottom() const { return y_ + h_; }
    // A zero or negative width or height makes the rectangle empty whatever its origin.
    bool isEmpty() const { return w_ <= 0 || h_ <= 0; }

    bool contains(int px, int py) const {
        return px >= x_ && px < x_ + w_ && py >= y_ && py < y_ + h_;
    }

    IBounds intersection(const IBounds& o) const {
        const int l = std::max(x_, o.x_);
        const int t = std::max(y_, o.y_);
        const int r = std::min(right(), o.right());
        const int b = std::min(bottom(), o.bottom());
        // Rectangles that only share an edge give r == l and so no intersection. The empty result
        // is the all-zero rectangle, not one placed at the shared edge: (0,0,10,10) with
        // (10,0,5,5) gives l = r = 10, so IBounds().
        return r > l && b > t ? IBounds(l, t, r - l, b - t) : IBounds();
    }

    bool overlaps(const IBounds& o) const { return !intersection(o).isEmpty(); }

    IBounds unionWith(const IBounds& o) const {
        // An empty side is ignored rather than stretching the result to its origin. Otherwise the
        // answer is the bounding box, which includes area in neither input: (0,0,2,2) with
        // (5,5,1,1) gives (0,0,6,6).
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const int l = std::min(x_, o.x_);
        const int t = std::min(y_, o.y_);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }

    bool operator==(const IBounds&) const = default;

private:
    int x_ = 0;
    int y_ = 0;
    int w_ = 0;
    int h_ = 0;
};

} // namespace visage
