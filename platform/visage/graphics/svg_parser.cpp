#include <algorithm>
#include <cmath>
#include <string>

#include "visage/graphics/svg_document.h"

namespace visage {
namespace {

constexpr float kPi = 3.14159265358979f;

// x' = a x + c y + e, y' = b x + d y + f
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This transform applied after o.
    Affine then(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    void apply(float& x, float& y) const {
        float nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
    float scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

struct Style {
    SvgPaint fill{SvgPaint::Solid, 0xff000000u, 1.0f};
    SvgPaint stroke{SvgPaint::None, 0xff000000u, 1.0f};
    float opacity = 1.0f;
    float strokeWidth = 1.0f;
    SvgLineCap cap = SvgLineCap::Butt;
    SvgLineJoin join = SvgLineJoin::Miter;
    float miterLimit = 4.0f;
    bool evenOdd = false;
    bool hidden = false;
    Affine transform;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Numbers in SVG syntax, independent of the C locale: skips white space and one comma first.
class Numbers {
public:
    explicit Numbers(std::string_view s) : p_(s.data()), end_(s.data() + s.size()) {}

    void skipSeparators() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
        if (p_ < end_ && *p_ == ',') ++p_;
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    bool atEnd() {
        skipSeparators();
        return p_ >= end_;
    }
    char peek() const { return p_ < end_ ? *p_ : '\0'; }
    void advance() { ++p_; }

    bool number(float& out) {
        skipSeparators();
        const char* q = p_;
        double sign = 1.0;
        if (q < end_ && (*q == '+' || *q == '-')) sign = *q++ == '-' ? -1.0 : 1.0;
        double value = 0.0;
        bool digits = false;
        while (q < end_ && *q >= '0' && *q <= '9')
            value = value * 10.0 + (*q++ - '0'), digits = true;
        if (q < end_ && *q == '.') {
            ++q;
            double scale = 0.1;
            while (q < end_ && *q >= '0' && *q <= '9') {
                value += (*q++ - '0') * scale;
                scale *= 0.1;
                digits = true;
            }
        }
        if (!digits) return false;
        if (q < end_ && (*q == 'e' || *q == 'E')) {
            const char* r = q + 1;
            int esign = 1, exponent = 0;
            if (r < end_ && (*r == '+' || *r == '-')) esign = *r++ == '-' ? -1 : 1;
            if (r < end_ && *r >= '0' && *r <= '9') {
                while (r < end_ && *r >= '0' && *r <= '9')
                    exponent = std::min(exponent * 10 + (*r++ - '0'), 400);
                value *= std::pow(10.0, esign * exponent);
                q = r;
            }
        }
        p_ = q;
        double v = sign * value;
        out = std::isfinite(v) ? static_cast<float>(std::clamp(v, -1e30, 1e30)) : 0.0f;
        return true;
    }
    // Arc flags may be written without separators ("a1 1 0 00 1 1").
    bool flag(bool& out) {
        skipSeparators();
        if (p_ < end_ && (*p_ == '0' || *p_ == '1')) {
            out = *p_++ == '1';
            return true;
        }
        return false;
    }
    // Skips units after a length ("px", "%", ...).
    void skipLetters() {
        while (p_ < end_ &&
               ((*p_ >= 'a' && *p_ <= 'z') || (*p_ >= 'A' && *p_ <= 'Z') || *p_ == '%'))
            ++p_;
    }

private:
    const char* p_;
    const char* end_;
};

float parseLength(std::string_view s, float fallback) {
    Numbers n(s);
    float v;
    return n.number(v) ? v : fallback;
}

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000}, {"white", 0xffffff},   {"red", 0xff0000},     {"green", 0x008000},
    {"lime", 0x00ff00},  {"blue", 0x0000ff},    {"yellow", 0xffff00},  {"cyan", 0x00ffff},
    {"aqua", 0x00ffff},  {"magenta", 0xff00ff}, {"fuchsia", 0xff00ff}, {"gray", 0x808080},
    {"grey", 0x808080},  {"silver", 0xc0c0c0},  {"maroon", 0x800000},  {"olive", 0x808000},
    {"navy", 0x000080},  {"purple", 0x800080},  {"teal", 0x008080},    {"orange", 0xffa500},
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

void parsePaint(std::string_view v, SvgPaint& paint) {
    v = trim(v);
    if (v.empty() || v == "inherit") return;
    if (v == "none" || v == "transparent") {
        paint.kind = SvgPaint::None;
        return;
    }
    paint.kind = SvgPaint::Solid;
    paint.argb = 0xff000000u;
    if (equalsIgnoringCase(v, "currentColor")) {
        paint.kind = SvgPaint::CurrentColor;
        return;
    }
    if (v.front() == '#') {
        v.remove_prefix(1);
        uint32_t rgb = 0;
        for (char c : v) {
            int h = hexValue(c);
            if (h < 0) return;
            rgb = (rgb << 4) | static_cast<uint32_t>(h);
        }
        if (v.size() == 3)
            rgb =
                ((rgb >> 8) & 0xf) * 0x110000u + ((rgb >> 4) & 0xf) * 0x1100u + (rgb & 0xf) * 0x11u;
        if (v.size() == 3 || v.size() == 6) paint.argb = 0xff000000u | rgb;
        return;
    }
    if (v.substr(0, 4) == "rgb(") {
        Numbers n(v.substr(4));
        uint32_t rgb = 0;
        for (int i = 0; i < 3; ++i) {
            float c = 0;
            n.number(c);
            if (n.peek() == '%') c *= 2.55f, n.advance();
            rgb = (rgb << 8) | static_cast<uint32_t>(std::clamp(std::lround(c), 0l, 255l));
        }
        paint.argb = 0xff000000u | rgb;
        return;
    }
    for (const NamedColor& named : kNamedColors)
        if (equalsIgnoringCase(v, named.name)) {
            paint.argb = 0xff000000u | named.rgb;
            return;
        }
}

Affine parseTransform(std::string_view s) {
    Affine result;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
        size_t open = s.find('(', i);
        if (open == std::string_view::npos) break;
        size_t close = s.find(')', open);
        if (close == std::string_view::npos) break;
        std::string_view name = trim(s.substr(i, open - i));
        Numbers n(s.substr(open + 1, close - open - 1));
        float v[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        while (count < 6 && n.number(v[count])) ++count;
        Affine t;
        if (name == "matrix" && count == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && count >= 1) {
            t.e = v[0];
            t.f = count > 1 ? v[1] : 0.0f;
        } else if (name == "scale" && count >= 1) {
            t.a = v[0];
            t.d = count > 1 ? v[1] : v[0];
        } else if (name == "rotate" && count >= 1) {
            float r = v[0] * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
            Affine rot{cs, sn, -sn, cs, 0, 0};
            if (count >= 3) {
                Affine to{1, 0, 0, 1, v[1], v[2]}, back{1, 0, 0, 1, -v[1], -v[2]};
                t = to.then(rot).then(back);
            } else {
                t = rot;
            }
        } else if (name == "skewX" && count >= 1) {
            t.c = std::tan(v[0] * kPi / 180.0f);
        } else if (name == "skewY" && count >= 1) {
            t.b = std::tan(v[0] * kPi / 180.0f);
        }
        result = result.then(t);
        i = close + 1;
    }
    return result;
}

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
    // A quarter of an ellipse from the current point, by its centre and the end point.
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

void PathBuilder::arcTo(float rx, float ry, float angle, bool large, bool sweep, float x, float y) {
    float x0 = cx_, y0 = cy_;
    if (x0 == x && y0 == y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx < 1e-6f || ry < 1e-6f) {
        lineTo(x, y);
        return;
    }
    float phi = angle * kPi / 180.0f, cs = std::cos(phi), sn = std::sin(phi);
    float dx2 = 0.5f * (x0 - x), dy2 = 0.5f * (y0 - y);
    float x1p = cs * dx2 + sn * dy2, y1p = -sn * dx2 + cs * dy2;
    float lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    if (lambda > 1.0f) {
        float k = std::sqrt(lambda);
        rx *= k;
        ry *= k;
    }
    float num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    float den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    float coef = den > 0.0f ? std::sqrt(std::max(0.0f, num / den)) : 0.0f;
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
    if (!sweep && delta > 0.0f) delta -= 2.0f * kPi;
    if (sweep && delta < 0.0f) delta += 2.0f * kPi;
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (0.5f * kPi) - 1e-4f)));
    float step = delta / pieces;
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
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            command = c;
            n.advance();
        } else if (command == 0) {
            return;
        }
        const bool rel = command >= 'a';
        const float ox = rel ? path.x() : 0.0f, oy = rel ? path.y() : 0.0f;
        float v[7];
        auto read = [&](int count) {
            for (int i = 0; i < count; ++i)
                if (!n.number(v[i])) return false;
            return true;
        };
        char upper = static_cast<char>(rel ? command - 32 : command);
        switch (upper) {
        case 'M':
            if (!read(2)) return;
            path.moveTo(ox + v[0], oy + v[1]);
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
            bool smooth = previous == 'Q' || previous == 'T';
            float qx = smooth ? 2 * path.x() - lastCx : path.x();
            float qy = smooth ? 2 * path.y() - lastCy : path.y();
            path.quadTo(qx, qy, ox + v[0], oy + v[1]);
            lastCx = qx, lastCy = qy;
            break;
        }
        case 'A': {
            bool large, sweep;
            if (!read(3) || !n.flag(large) || !n.flag(sweep) || !n.number(v[3]) || !n.number(v[4]))
                return;
            path.arcTo(v[0], v[1], v[2], large, sweep, ox + v[3], oy + v[4]);
            break;
        }
        case 'Z':
            path.close();
            break;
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
    while (n.number(x) && n.number(y)) {
        if (first)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
        first = false;
    }
    if (closed) path.close();
}

struct Attribute {
    std::string_view name;
    std::string_view value;
};

void applyProperty(std::string_view name, std::string_view value, Style& style) {
    value = trim(value);
    if (name == "fill") {
        parsePaint(value, style.fill);
    } else if (name == "stroke") {
        parsePaint(value, style.stroke);
    } else if (name == "stroke-width") {
        style.strokeWidth = std::max(0.0f, parseLength(value, style.strokeWidth));
    } else if (name == "fill-opacity") {
        style.fill.opacity = std::clamp(parseLength(value, 1.0f), 0.0f, 1.0f);
    } else if (name == "stroke-opacity") {
        style.stroke.opacity = std::clamp(parseLength(value, 1.0f), 0.0f, 1.0f);
    } else if (name == "opacity") {
        style.opacity *= std::clamp(parseLength(value, 1.0f), 0.0f, 1.0f);
    } else if (name == "stroke-linecap") {
        style.cap = value == "round"    ? SvgLineCap::Round
                    : value == "square" ? SvgLineCap::Square
                                        : SvgLineCap::Butt;
    } else if (name == "stroke-linejoin") {
        style.join = value == "round"   ? SvgLineJoin::Round
                     : value == "bevel" ? SvgLineJoin::Bevel
                                        : SvgLineJoin::Miter;
    } else if (name == "stroke-miterlimit") {
        style.miterLimit = std::max(1.0f, parseLength(value, 4.0f));
    } else if (name == "fill-rule") {
        style.evenOdd = value == "evenodd";
    } else if (name == "display") {
        if (value == "none") style.hidden = true;
    } else if (name == "visibility") {
        if (value == "hidden" || value == "collapse") style.hidden = true;
    }
}

void applyStyleAttribute(std::string_view css, Style& style) {
    while (!css.empty()) {
        size_t semi = css.find(';');
        std::string_view item = css.substr(0, semi);
        size_t colon = item.find(':');
        if (colon != std::string_view::npos)
            applyProperty(trim(item.substr(0, colon)), item.substr(colon + 1), style);
        if (semi == std::string_view::npos) break;
        css.remove_prefix(semi + 1);
    }
}

std::string_view attribute(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes)
        if (a.name == name) return a.value;
    return {};
}

float number(const std::vector<Attribute>& attributes, std::string_view name, float fallback = 0) {
    std::string_view v = attribute(attributes, name);
    return v.empty() ? fallback : parseLength(v, fallback);
}

bool isHiddenContainer(std::string_view name) {
    static constexpr std::string_view kHidden[] = {
        "defs",   "clipPath", "mask",  "symbol", "pattern",  "linearGradient", "radialGradient",
        "marker", "style",    "title", "desc",   "metadata", "text",           "filter"};
    for (std::string_view h : kHidden)
        if (name == h) return true;
    return false;
}

void addShape(std::string_view name, const std::vector<Attribute>& at, const Style& style,
              SvgDocument& doc) {
    PathBuilder path(style.transform);
    if (name == "path") {
        parsePathData(attribute(at, "d"), path);
    } else if (name == "circle") {
        float r = number(at, "r");
        if (r > 0.0f) path.ellipse(number(at, "cx"), number(at, "cy"), r, r);
    } else if (name == "ellipse") {
        float rx = number(at, "rx"), ry = number(at, "ry");
        if (rx > 0.0f && ry > 0.0f) path.ellipse(number(at, "cx"), number(at, "cy"), rx, ry);
    } else if (name == "rect") {
        float x = number(at, "x"), y = number(at, "y");
        float w = number(at, "width"), h = number(at, "height");
        if (!(w > 0.0f) || !(h > 0.0f)) return;
        bool hasRx = !attribute(at, "rx").empty(), hasRy = !attribute(at, "ry").empty();
        float rx = number(at, "rx"), ry = number(at, "ry");
        if (hasRx && !hasRy) ry = rx;
        if (hasRy && !hasRx) rx = ry;
        rx = std::clamp(rx, 0.0f, 0.5f * w);
        ry = std::clamp(ry, 0.0f, 0.5f * h);
        if (rx > 0.0f && ry > 0.0f) {
            path.moveTo(x + rx, y);
            path.lineTo(x + w - rx, y);
            path.arcTo(rx, ry, 0, false, true, x + w, y + ry);
            path.lineTo(x + w, y + h - ry);
            path.arcTo(rx, ry, 0, false, true, x + w - rx, y + h);
            path.lineTo(x + rx, y + h);
            path.arcTo(rx, ry, 0, false, true, x, y + h - ry);
            path.lineTo(x, y + ry);
            path.arcTo(rx, ry, 0, false, true, x + rx, y);
        } else {
            path.moveTo(x, y);
            path.lineTo(x + w, y);
            path.lineTo(x + w, y + h);
            path.lineTo(x, y + h);
        }
        path.close();
    } else if (name == "line") {
        path.moveTo(number(at, "x1"), number(at, "y1"));
        path.lineTo(number(at, "x2"), number(at, "y2"));
    } else if (name == "polyline" || name == "polygon") {
        parsePoints(attribute(at, "points"), path, name == "polygon");
    } else {
        return;
    }
    SvgShape shape;
    shape.path = path.take();
    if (shape.path.empty()) return;
    shape.fill = style.fill;
    shape.fill.opacity *= style.opacity;
    shape.stroke = style.stroke;
    shape.stroke.opacity *= style.opacity;
    shape.strokeWidth = style.strokeWidth * style.transform.scale();
    if (!(shape.strokeWidth > 0.0f)) shape.stroke.kind = SvgPaint::None;
    shape.cap = style.cap;
    shape.join = style.join;
    shape.miterLimit = style.miterLimit;
    shape.evenOdd = style.evenOdd;
    if (shape.fill.kind == SvgPaint::None && shape.stroke.kind == SvgPaint::None) return;
    doc.shapes.push_back(std::move(shape));
}

void readRootSize(const std::vector<Attribute>& at, SvgDocument& doc) {
    Numbers n(attribute(at, "viewBox"));
    float v[4];
    if (n.number(v[0]) && n.number(v[1]) && n.number(v[2]) && n.number(v[3]) && v[2] > 0 &&
        v[3] > 0) {
        doc.viewX = v[0];
        doc.viewY = v[1];
        doc.viewWidth = v[2];
        doc.viewHeight = v[3];
        return;
    }
    doc.viewWidth = std::max(0.0f, number(at, "width"));
    doc.viewHeight = std::max(0.0f, number(at, "height"));
}

} // namespace

SvgDocument parseSvg(std::string_view text) {
    SvgDocument doc;
    std::vector<Style> stack{Style{}};
    bool sawRoot = false;
    std::vector<Attribute> attributes;
    size_t i = 0;
    const size_t n = text.size();
    auto skipPast = [&](std::string_view marker) {
        size_t at = text.find(marker, i);
        i = at == std::string_view::npos ? n : at + marker.size();
    };
    while (i < n) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        if (text.substr(i, 3) == "!--") {
            skipPast("-->");
            continue;
        }
        if (text.substr(i, 8) == "![CDATA[") {
            skipPast("]]>");
            continue;
        }
        if (i < n && (text[i] == '?' || text[i] == '!')) {
            skipPast(">");
            continue;
        }
        if (i < n && text[i] == '/') {
            skipPast(">");
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        size_t nameStart = i;
        while (i < n && !isSpace(text[i]) && text[i] != '/' && text[i] != '>') ++i;
        std::string_view name = text.substr(nameStart, i - nameStart);
        attributes.clear();
        bool selfClosing = false;
        while (i < n) {
            while (i < n && isSpace(text[i])) ++i;
            if (i >= n) break;
            if (text[i] == '>') {
                ++i;
                break;
            }
            if (text[i] == '/') {
                selfClosing = true;
                ++i;
                continue;
            }
            size_t an = i;
            while (i < n && text[i] != '=' && !isSpace(text[i]) && text[i] != '>' && text[i] != '/')
                ++i;
            std::string_view attributeName = text.substr(an, i - an);
            while (i < n && isSpace(text[i])) ++i;
            if (i >= n || text[i] != '=') continue;
            ++i;
            while (i < n && isSpace(text[i])) ++i;
            if (i >= n || (text[i] != '"' && text[i] != '\'')) continue;
            char quote = text[i++];
            size_t vs = i;
            while (i < n && text[i] != quote) ++i;
            attributes.push_back({attributeName, text.substr(vs, i - vs)});
            if (i < n) ++i;
        }
        if (name.empty()) continue;

        Style style = stack.back();
        std::string_view transform = attribute(attributes, "transform");
        if (!transform.empty()) style.transform = style.transform.then(parseTransform(transform));
        for (const Attribute& a : attributes) applyProperty(a.name, a.value, style);
        std::string_view css = attribute(attributes, "style");
        if (!css.empty()) applyStyleAttribute(css, style);
        if (isHiddenContainer(name)) style.hidden = true;

        if (name == "svg" && !sawRoot) {
            sawRoot = true;
            readRootSize(attributes, doc);
        } else if (!style.hidden) {
            addShape(name, attributes, style, doc);
        }
        if (!selfClosing) stack.push_back(style);
    }
    return doc;
}

} // namespace visage
