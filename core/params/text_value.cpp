#include <cmath>
#include <cstring>

#include "core/params/params.h"
#include "core/support/c_locale.h"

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

// Whether D(x), the display text of x, is the same as text.
bool displays(uint32_t id, double x, const char* text) noexcept {
    char shown[64];
    Params::valueToText(id, x, shown, sizeof shown);
    return Params::sameText(shown, text);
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
bool scanDisplayTexts(uint32_t id, const char* text, double* out) noexcept {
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
    // "nan" is not a value any parameter can take: it is not reported as one.
    const bool isNumber = end != text && !std::isnan(number);

    if (id >= kParamCount) {
        if (!isNumber) return false;
        *out = number;
        return true;
    }
    if (isNumber) {
        const double c = conformValue(id, number);
        if (displays(id, c, text)) {
            *out = c;
            return true;
        }
    }
    if (scanDisplayTexts(id, text, out)) return true;
    if (!isNumber) return false;
    *out = number; // as typed: the store rule clamps it later
    return true;
}

bool Params::sameText(const char* a, const char* b) noexcept {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    while (isBlank(*a)) ++a;
    while (isBlank(*b)) ++b;
    size_t lengthA = std::strlen(a);
    size_t lengthB = std::strlen(b);
    while (lengthA > 0 && isBlank(a[lengthA - 1])) --lengthA;
    while (lengthB > 0 && isBlank(b[lengthB - 1])) --lengthB;
    if (lengthA != lengthB) return false;
    for (size_t i = 0; i < lengthA; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

} // namespace trovane
