/*
 * Converts SVG path syntax into PathBuilder calls: parsePathData walks the d attribute command by
 * command, parsePoints reads polyline and polygon point lists, and arcTo turns elliptical arcs
 * into cubic curves. All coordinates here are in the element's user space, and PathBuilder applies
 * the transform as it stores each command. Its current point, read through x() and y(), is where
 * relative commands and arcs start.
 */
#include "visage/graphics/svg_path.h"

#include <algorithm>
#include <cmath>

namespace visage::svg {

void PathBuilder::arcTo(float rx, float ry, float angle, bool large, bool sweep, float x, float y) {
    float x0 = cx_, y0 = cy_;
    // An arc that ends where it starts draws nothing.
    if (x0 == x && y0 == y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A near-zero radius turns the arc into a straight line.
    if (rx < 1e-6f || ry < 1e-6f) {
        lineTo(x, y);
        return;
    }
    float phi = angle * kPi / 180.0f, cs = std::cos(phi), sn = std::sin(phi);
    // Half the chord, rotated into the ellipse's own axes; the centre is found from it.
    float dx2 = 0.5f * (x0 - x), dy2 = 0.5f * (y0 - y);
    float x1p = cs * dx2 + sn * dy2, y1p = -sn * dx2 + cs * dy2;
    float lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // lambda > 1 means the radii cannot reach the end point. Both are scaled by sqrt(lambda) so
    // the ellipse just fits, which makes num about zero and puts the centre at the chord's
    // midpoint.
    if (lambda > 1.0f) {
        float k = std::sqrt(lambda);
        rx *= k;
        ry *= k;
    }
    float num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    float den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // The quotient is clamped at 0 because rounding after scaling can make num slightly negative.
    float coef = den > 0.0f ? std::sqrt(std::max(0.0f, num / den)) : 0.0f;
    // The sign picks which of the two possible centres is used, from the large-arc and sweep
    // flags.
    if (large == sweep) coef = -coef;
    float cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
    float ccx = cs * cxp - sn * cyp + 0.5f * (x0 + x), ccy = sn * cxp + cs * cyp + 0.5f * (y0 + y);
    auto angleBetween = [](float ux, float uy, float vx, float vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    float ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    float vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    float theta = angleBetween(1.0f, 0.0f, ux, uy);
    float delta = angleBetween(ux, uy, vx, vy);
    // Forces the sweep's direction to match the flag: a positive sweep flag goes the positive way
    // in t.
    if (!sweep && delta > 0.0f) delta -= 2.0f * kPi;
    if (sweep && delta < 0.0f) delta += 2.0f * kPi;
    // Pieces span at most 90 degrees: delta = pi gives ceil(2 - 1e-4) = 2 pieces. The 1e-4 keeps a
    // quarter turn that rounding makes a little too long at one piece.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (0.5f * kPi) - 1e-4f)));
    float step = delta / pieces;
    // Control-length factor for a cubic matching a piece of angle step. The tangents below are
    // derivatives in t, so k times them gives the control offsets.
    float k = 4.0f / 3.0f * std::tan(step / 4.0f);
    auto point = [&](float t, float& px, float& py) {
        px = ccx + rx * std::cos(t) * cs - ry * std::sin(t) * sn;
        py = ccy + rx * std::cos(t) * sn + ry * std::sin(t) * cs;
    };
    auto tangent = [&](float t, float& tx, float& ty) {
        tx = -rx * std::sin(t) * cs - ry * std::cos(t) * sn;
        ty = -rx * std::sin(t) * sn + ry * std::cos(t) * cs;
    };
    for (int i = 0; i < pieces; ++i) {
        float t1 = theta + i * step, t2 = t1 + step;
        float p1x, p1y, p2x, p2y, d1x, d1y, d2x, d2y;
        point(t1, p1x, p1y);
        point(t2, p2x, p2y);
        tangent(t1, d1x, d1y);
        tangent(t2, d2x, d2y);
        // The last piece ends exactly on the requested point, so rounding in cos and sin leaves no
        // gap.
        if (i == pieces - 1) p2x = x, p2y = y;
        cubicTo(p1x + k * d1x, p1y + k * d1y, p2x - k * d2x, p2y - k * d2y, p2x, p2y);
    }
}

void parsePathData(std::string_view d, PathBuilder& path) {
    Numbers n(d);
    char command = 0;
    float lastCx = 0, lastCy = 0; // reflected control point for S and T
    char previous = 0;
    while (!n.atEnd()) {
        char c = n.peek();
        // A letter sets the command. Otherwise the numbers repeat the last command, and numbers
        // before any command end parsing.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            command = c;
            n.advance();
        } else if (command == 0) {
            return;
        }
        const bool rel = command >= 'a';
        // Relative offsets come from the current point at the start of each repetition.
        const float ox = rel ? path.x() : 0.0f, oy = rel ? path.y() : 0.0f;
        float v[7];
        auto read = [&](int count) {
            for (int i = 0; i < count; ++i)
                if (!n.number(v[i])) return false;
            return true;
        };
        // Lowercase ASCII letters are 32 above uppercase, so relative commands share the absolute
        // cases.
        char upper = static_cast<char>(rel ? command - 32 : command);
        switch (upper) {
        case 'M':
            if (!read(2)) return;
            path.moveTo(ox + v[0], oy + v[1]);
            // Later pairs after a moveto are implicit linetos, relative when the moveto was.
            command = rel ? 'l' : 'L';
            break;
        case 'L':
            if (!read(2)) return;
            path.lineTo(ox + v[0], oy + v[1]);
            break;
        case 'H':
            if (!read(1)) return;
            path.lineTo(ox + v[0], path.y());
            break;
        case 'V':
            if (!read(1)) return;
            path.lineTo(path.x(), oy + v[0]);
            break;
        case 'C':
            if (!read(6)) return;
            path.cubicTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
            lastCx = ox + v[2], lastCy = oy + v[3];
            break;
        case 'S': {
            if (!read(4)) return;
            // The first control point reflects the previous one through the current point only
            // after C or S. For example, current (10, 0) and previous control (8, 2) give (12,
            // -2); otherwise it is the current point itself.
            bool smooth = previous == 'C' || previous == 'S';
            float x1 = smooth ? 2 * path.x() - lastCx : path.x();
            float y1 = smooth ? 2 * path.y() - lastCy : path.y();
            path.cubicTo(x1, y1, ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
            lastCx = ox + v[0], lastCy = oy + v[1];
            break;
        }
        case 'Q':
            if (!read(4)) return;
            path.quadTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
            lastCx = ox + v[0], lastCy = oy + v[1];
            break;
        case 'T': {
            if (!read(2)) return;
            // The same reflection for quadratics, after Q or T only. The computed point is stored,
            // so a chain of T commands keeps reflecting.
            bool smooth = previous == 'Q' || previous == 'T';
            float qx = smooth ? 2 * path.x() - lastCx : path.x();
            float qy = smooth ? 2 * path.y() - lastCy : path.y();
            path.quadTo(qx, qy, ox + v[0], oy + v[1]);
            lastCx = qx, lastCy = qy;
            break;
        }
        case 'A': {
            bool large, sweep;
            // The two flags sit between the three numbers and the end point, read with flag().
            if (!read(3) || !n.flag(large) || !n.flag(sweep) || !n.number(v[3]) || !n.number(v[4]))
                return;
            path.arcTo(v[0], v[1], v[2], large, sweep, ox + v[3], oy + v[4]);
            break;
        }
        case 'Z':
            path.close();
            command = 0; // numbers straight after a close are an error, not a repeat
            break;
        // An unknown letter ends parsing.
        default:
            return;
        }
        previous = upper;
    }
}

void parsePoints(std::string_view s, PathBuilder& path, bool closed) {
    Numbers n(s);
    float x, y;
    bool first = true;
    // Reads pairs until one is incomplete; a trailing odd number is ignored.
    while (n.number(x) && n.number(y)) {
        if (first)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
        first = false;
    }
    // With no points read the builder has no open subpath, so close() adds nothing.
    if (closed) path.close();
}

} // namespace visage::svg
