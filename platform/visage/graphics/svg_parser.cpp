/*
 * Turns SVG text into an SvgDocument in one forward scan over its tags, with no tree built. Each
 * opening tag copies the style on top of a stack and applies its transform, its presentation
 * attributes and then its style attribute. Unless that style is hidden, the tag's geometry goes to
 * addShape, which builds the path through PathBuilder and stores the paints. Tags that are not
 * self-closing push their style so children inherit it, and each closing tag pops one level; the
 * first svg element supplies the view size instead of a shape.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "visage/graphics/svg_document.h"
#include "visage/graphics/svg_path.h"
#include "visage/graphics/svg_syntax.h"

namespace visage {
namespace {

using svg::Affine;
using svg::isSpace;
using svg::Numbers;
using svg::parseLength;
using svg::parsePaint;
using svg::parseTransform;
using svg::PathBuilder;
using svg::trim;

// The inherited state at one nesting level: by default a solid black fill and no stroke.
struct Style {
    SvgPaint fill{SvgPaint::Solid, 0xff000000u, 1.0f};
    SvgPaint stroke{SvgPaint::None, 0xff000000u, 1.0f};
    // Multiplies down the nesting and is folded into both paints' opacities in addShape.
    float opacity = 1.0f;
    float strokeWidth = 1.0f;
    SvgLineCap cap = SvgLineCap::Butt;
    SvgLineJoin join = SvgLineJoin::Miter;
    float miterLimit = 4.0f;
    bool evenOdd = false;
    // Set by display, visibility or a non-painting container and never cleared by a child, so
    // everything beneath such an element is skipped.
    bool hidden = false;
    Affine transform;
};

struct Attribute {
    std::string_view name;
    std::string_view value;
};

// Names not listed here are ignored, including transform and style, which parseSvg reads itself.
void applyProperty(std::string_view name, std::string_view value, Style& style) {
    value = trim(value);
    if (name == "fill") {
        parsePaint(value, style.fill);
    } else if (name == "stroke") {
        parsePaint(value, style.stroke);
    } else if (name == "stroke-width") {
        // parseLength ignores a unit suffix, so "2px" gives 2; an unreadable value keeps the
        // current width, and negative widths become 0.
        style.strokeWidth = std::max(0.0f, parseLength(value, style.strokeWidth));
    } else if (name == "fill-opacity") {
        style.fill.opacity = std::clamp(parseLength(value, 1.0f), 0.0f, 1.0f);
    } else if (name == "stroke-opacity") {
        style.stroke.opacity = std::clamp(parseLength(value, 1.0f), 0.0f, 1.0f);
    } else if (name == "opacity") {
        // Multiplied, not replaced: a group at 0.5 holding an element at 0.5 gives 0.25.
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

// Splits on ';' and then on each item's first ':'. Items without a colon are skipped, so "fill:
// red; ;stroke:blue" applies two properties.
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

// The first match wins. An absent attribute gives an empty view, which callers treat as missing.
std::string_view attribute(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes)
        if (a.name == name) return a.value;
    return {};
}

float number(const std::vector<Attribute>& attributes, std::string_view name, float fallback = 0) {
    std::string_view v = attribute(attributes, name);
    // An empty value, or one with no leading number, gives the fallback.
    return v.empty() ? fallback : parseLength(v, fallback);
}

// Elements whose content is not painted in place; parseSvg marks their whole subtree hidden.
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
    // The coordinates below are in user space; PathBuilder maps them through the accumulated
    // transform as it stores them.
    PathBuilder path(style.transform);
    if (name == "path") {
        parsePathData(attribute(at, "d"), path);
    } else if (name == "circle") {
        float r = number(at, "r");
        // A zero or negative radius adds nothing, and the empty path then drops the shape below.
        if (r > 0.0f) path.ellipse(number(at, "cx"), number(at, "cy"), r, r);
    } else if (name == "ellipse") {
        float rx = number(at, "rx"), ry = number(at, "ry");
        if (rx > 0.0f && ry > 0.0f) path.ellipse(number(at, "cx"), number(at, "cy"), rx, ry);
    } else if (name == "rect") {
        float x = number(at, "x"), y = number(at, "y");
        float w = number(at, "width"), h = number(at, "height");
        // Non-positive sizes add no shape at all.
        if (!(w > 0.0f) || !(h > 0.0f)) return;
        bool hasRx = !attribute(at, "rx").empty(), hasRy = !attribute(at, "ry").empty();
        float rx = number(at, "rx"), ry = number(at, "ry");
        // A radius given on one axis only is used for both: rx="4" alone gives rx = ry = 4.
        if (hasRx && !hasRy) ry = rx;
        if (hasRy && !hasRx) rx = ry;
        // Each radius is capped at half its side: w = 10 with rx = 8 gives rx = 5.
        rx = std::clamp(rx, 0.0f, 0.5f * w);
        ry = std::clamp(ry, 0.0f, 0.5f * h);
        // Four quarter arcs with sweep set join the straight sides, starting just right of the
        // top-left corner.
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
    // An element whose data gave no commands adds nothing.
    if (shape.path.empty()) return;
    shape.fill = style.fill;
    shape.fill.opacity *= style.opacity;
    shape.stroke = style.stroke;
    shape.stroke.opacity *= style.opacity;
    // The width is in user units, so it is scaled by the transform's scale(); a result that is not
    // positive turns the stroke off.
    shape.strokeWidth = style.strokeWidth * style.transform.scale();
    if (!(shape.strokeWidth > 0.0f)) shape.stroke.kind = SvgPaint::None;
    shape.cap = style.cap;
    shape.join = style.join;
    shape.miterLimit = style.miterLimit;
    shape.evenOdd = style.evenOdd;
    // A shape with neither fill nor stroke is dropped.
    if (shape.fill.kind == SvgPaint::None && shape.stroke.kind == SvgPaint::None) return;
    doc.shapes.push_back(std::move(shape));
}

void readRootSize(const std::vector<Attribute>& at, SvgDocument& doc) {
    // viewBox counts only with four numbers and a positive width and height. Otherwise the width
    // and height attributes are used, and missing ones give 0, which Svg then treats as invalid.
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
    // The bottom entry is the default style, and closing tags never pop it, so unmatched closing
    // tags leave it in place.
    std::vector<Style> stack{Style{}};
    bool sawRoot = false;
    std::vector<Attribute> attributes;
    size_t i = 0;
    const size_t n = text.size();
    // Moves i just past the next marker, or to the end when there is none, which ends the scan.
    auto skipPast = [&](std::string_view marker) {
        size_t at = text.find(marker, i);
        i = at == std::string_view::npos ? n : at + marker.size();
    };
    while (i < n) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        // Comments and CDATA are tested before the general '!' case because they may contain '>'
        // before their own end marker.
        if (text.substr(i, 3) == "!--") {
            skipPast("-->");
            continue;
        }
        if (text.substr(i, 8) == "![CDATA[") {
            skipPast("]]>");
            continue;
        }
        // Processing instructions and declarations are skipped up to the next '>'.
        if (i < n && (text[i] == '?' || text[i] == '!')) {
            skipPast(">");
            continue;
        }
        // A closing tag's name is not checked; it simply pops one style level.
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
            // A '/' anywhere among the attributes marks the tag as self-closing.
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
            // An attribute without '=' or without a quoted value is not stored, and scanning goes
            // on from the current character.
            if (i >= n || text[i] != '=') continue;
            ++i;
            while (i < n && isSpace(text[i])) ++i;
            if (i >= n || (text[i] != '"' && text[i] != '\'')) continue;
            char quote = text[i++];
            size_t vs = i;
            while (i < n && text[i] != quote) ++i;
            attributes.push_back({attributeName, text.substr(vs, i - vs)});
            // Steps over the closing quote. An unterminated value runs to the end of the text.
            if (i < n) ++i;
        }
        // Text such as "<>" gives an empty name and is skipped without touching the stack.
        if (name.empty()) continue;

        // The transform is chained onto the parent's first, then presentation attributes apply,
        // then the style attribute, so CSS values override attributes of the same name.
        Style style = stack.back();
        std::string_view transform = attribute(attributes, "transform");
        if (!transform.empty()) style.transform = style.transform.then(parseTransform(transform));
        for (const Attribute& a : attributes) applyProperty(a.name, a.value, style);
        std::string_view css = attribute(attributes, "style");
        if (!css.empty()) applyStyleAttribute(css, style);
        if (isHiddenContainer(name)) style.hidden = true;

        // Only the first svg element reads the view size. It is pushed like any container, so its
        // attributes style the whole document.
        if (name == "svg" && !sawRoot) {
            sawRoot = true;
            readRootSize(attributes, doc);
        } else if (!style.hidden) {
            addShape(name, attributes, style, doc);
        }
        // Only elements that can have children push, which keeps the stack matched with closing
        // tags.
        if (!selfClosing) stack.push_back(style);
    }
    return doc;
}

} // namespace visage
