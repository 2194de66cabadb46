/*
 * Readers for SVG attribute syntax: numbers, lengths, colours and transform lists. Numbers::number
 * is the shared tokenizer; parseLength and parseTransform are built on it, and parsePaint uses it
 * for rgb() colours. The value readers fall back to defaults rather than reporting errors.
 */
#include "visage/graphics/svg_syntax.h"

#include <algorithm>
#include <cstdint>

namespace visage::svg {

bool Numbers::number(float& out) {
    skipSeparators();
    const char* q = p_;
    double sign = 1.0;
    // A sign is taken only at the start of the number.
    if (q < end_ && (*q == '+' || *q == '-')) sign = *q++ == '-' ? -1.0 : 1.0;
    double value = 0.0;
    bool digits = false;
    while (q < end_ && *q >= '0' && *q <= '9') value = value * 10.0 + (*q++ - '0'), digits = true;
    if (q < end_ && *q == '.') {
        ++q;
        double scale = 0.1;
        while (q < end_ && *q >= '0' && *q <= '9') {
            value += (*q++ - '0') * scale;
            scale *= 0.1;
            digits = true;
        }
    }
    // At least one digit before or after the point is needed, so "5." and ".5" are numbers but "."
    // and a lone sign are not; the number is then not consumed.
    if (!digits) return false;
    // An exponent is taken only when a digit follows the e and its optional sign; otherwise the e
    // is left unread.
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
    // Non-finite results become 0, and others are clamped to ±1e30 so the float stays finite:
    // -1e35 reads as -1e30.
    out = std::isfinite(v) ? static_cast<float>(std::clamp(v, -1e30, 1e30)) : 0.0f;
    return true;
}

// Reads the leading number and ignores any unit after it, so "12px" gives 12.
float parseLength(std::string_view s, float fallback) {
    Numbers n(s);
    float v;
    return n.number(v) ? v : fallback;
}

namespace {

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

// Folds ASCII letters only.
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

} // namespace

void parsePaint(std::string_view v, SvgPaint& paint) {
    v = trim(v);
    // Empty and inherit leave paint as it was, so the value copied from the parent style stays.
    if (v.empty() || v == "inherit") return;
    if (v == "none" || v == "transparent") {
        paint.kind = SvgPaint::None;
        return;
    }
    // From here paint is solid black, so an unknown name or a malformed hex colour gives black;
    // opacity is left as it was.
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
        // Three digits are widened by repeating each nibble: #f80 becomes 0xff8800.
        if (v.size() == 3)
            rgb =
                ((rgb >> 8) & 0xf) * 0x110000u + ((rgb >> 4) & 0xf) * 0x1100u + (rgb & 0xf) * 0x11u;
        // Other digit counts keep black.
        if (v.size() == 3 || v.size() == 6) paint.argb = 0xff000000u | rgb;
        return;
    }
    // Only the lowercase prefix rgb( is recognised. Each channel is a number or a percentage of
    // 255, rounded and clamped to 0..255, and a missing channel reads as 0: rgb(100%) gives
    // 0xff0000.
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
    // Named colours match without regard to case.
    for (const NamedColor& named : kNamedColors)
        if (equalsIgnoringCase(v, named.name)) {
            paint.argb = 0xff000000u | named.rgb;
            return;
        }
}

// Reads name(args) items in order and chains each onto the result with then(); items may be
// separated by spaces or commas.
Affine parseTransform(std::string_view s) {
    Affine result;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
        size_t open = s.find('(', i);
        if (open == std::string_view::npos) break;
        size_t close = s.find(')', open);
        // A missing ')' ends the list, keeping the items before it.
        if (close == std::string_view::npos) break;
        std::string_view name = trim(s.substr(i, open - i));
        Numbers n(s.substr(open + 1, close - open - 1));
        float v[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        while (count < 6 && n.number(v[count])) ++count;
        // An unknown name or too few arguments leave this item as a default Affine.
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
                // rotate(a, cx, cy) chains a translation by (cx, cy), the rotation and the
                // translation back.
                Affine to{1, 0, 0, 1, v[1], v[2]}, back{1, 0, 0, 1, -v[1], -v[2]};
                t = to.then(rot).then(back);
            } else {
                t = rot;
            }
        } else if (name == "skewX" && count >= 1) {
            // Skew angles are in degrees, like rotate.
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
} // namespace visage::svg
