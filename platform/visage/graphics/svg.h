#pragma once

#include <memory>

namespace visage {

class SvgDocument;

// A parsed SVG document. Parsing happens once per document (cached by its bytes' address and
// size), so building an Svg at every paint is cheap.
class Svg {
public:
    Svg() = default;
    Svg(const unsigned char* data, int size);
    Svg(const char* data, int size) : Svg(reinterpret_cast<const unsigned char*>(data), size) {}

    bool isValid() const { return document_ != nullptr; }
    // The view box (or, lacking one, 0, 0, width, height) in the document's user units.
    float viewX() const;
    float viewY() const;
    float viewWidth() const;
    float viewHeight() const;

    const std::shared_ptr<const SvgDocument>& document() const { return document_; }

private:
    std::shared_ptr<const SvgDocument> document_;
};

} // namespace visage
