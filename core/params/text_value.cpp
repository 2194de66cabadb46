#include <cmath>
#include <cstring>

#include "params/params.h"
#include "support/c_locale.h"

namespace trovane {
namespace {

// A continuous row is scanned at this many steps (4097 candidates, both ends included).
constexpr int32_t kScanSteps = 4096;

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

char lowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// A text without its leading and trailing blanks, not copied.
struct Trimmed {
    const char* begin;
    size_t length;
};

Trimmed trimmed(const char* text) noexcept {
    if (text == nullptr) text = "";
    while (isBlank(*text)) ++text;
    size_t length = std::strlen(text);
    while (length > 0 && isBlank(text[length - 1])) --length;
    return {text, length};
}

bool sameTrimmed(Trimmed a, Trimmed b) noexcept {
    if (a.length != b.length) return false;
    for (size_t i = 0; i < a.length; ++i)
        if (lowerAscii(a.begin[i]) != lowerAscii(b.begin[i])) return false;
    return true;
}

// Whether D(x), the display text of x, is the same as the (trimmed) typed text.
bool displays(uint32_t id, double x, Trimmed text) noexcept {
    char shown[64];
    Params::valueToText(id, x, shown, sizeof shown);
    return sameTrimmed(trimmed(shown), text);
}

// Candidate i of the scan over the row's display texts (0 <= i <= n).
double candidate(const ParamDesc& desc, int32_t i, int32_t n) noexcept {
    const double span = desc.max - desc.min;
    if (desc.stepped)
        return n == 0 ? roundHalfAway(desc.min)
                      : roundHalfAway(desc.min + static_cast<double>(i) / n * span);
    return desc.min + i * (1.0 / kScanSteps) * span;
}

// Finds the first run of candidates whose display text is the text and returns its value:
// min when it starts at the first candidate, max when it ends at the last, else its middle.
bool scanDisplayTexts(uint32_t id, Trimmed text, double* out) noexcept {
    const ParamDesc& desc = kParamDescs[id];
    int32_t n = kScanSteps;
    if (desc.stepped) {
        const double steps = std::trunc(desc.max - desc.min);
        if (steps < 0) return false;
        n = static_cast<int32_t>(steps);
    }
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t i = 0; i <= n; ++i) {
        if (displays(id, candidate(desc, i, n), text)) {
            if (first < 0) first = i;
            last = i;
        } else if (first >= 0) {
            break; // a second run further up is never looked at
        }
    }
    if (first < 0) return false;
    double result;
    if (first == 0)
        result = desc.min;
    else if (last == n)
        result = desc.max;
    else
        result = desc.min + (last + first) * 0.5 / n * (desc.max - desc.min);
    *out = desc.stepped ? roundHalfAway(result) : result;
    return true;
}

} // namespace

bool Params::textToValue(uint32_t id, const char* text, double* out) noexcept {
    if (text == nullptr || out == nullptr) return false;
    char* end = nullptr;
    const double number = parseDoubleC(text, &end);
    // "nan", "inf" and numbers beyond the double range are not values any parameter can
    // take: they are not reported as ones.
    const bool isNumber = end != text && std::isfinite(number);
    // Trimmed once: the scan compares it with up to 4097 display texts.
    const Trimmed typed = trimmed(text);

    if (id >= kParamCount) {
        if (!isNumber) return false;
        *out = number;
        return true;
    }
    if (isNumber) {
        const double c = conformValue(id, number);
        if (displays(id, c, typed)) {
            *out = c;
            return true;
        }
    }
    if (scanDisplayTexts(id, typed, out)) return true;
    if (!isNumber) return false;
    *out = number; // as typed: the store rule clamps it later
    return true;
}

bool Params::sameText(const char* a, const char* b) noexcept {
    return sameTrimmed(trimmed(a), trimmed(b));
}

} // namespace trovane
