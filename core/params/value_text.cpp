/*
 * Makes a parameter's display text from its row's DisplayRule: a number with the row's decimals
 * and unit, an option or gear name, a threshold label, a note name or a division count. Each text
 * goes through formatC, so numbers come out as the C locale writes them.
 */
#include <cmath>
#include <cstdint>

#include "params/display_rules.h"
#include "params/params.h"
#include "support/c_locale.h"

namespace trovane {
namespace {

void labelledText(const DisplayRule& rule, double v, char* buffer, uint32_t size) noexcept {
    // With magnitude set, only the threshold test uses abs(v); the band test below still compares
    // the signed v.
    const double compared = rule.magnitude ? std::fabs(v) : v;
    // NaN fails every comparison here and in the band test, so it gets high or the formatted
    // number.
    if (compared < rule.threshold) {
        formatC(buffer, size, "%s", rule.low);
    } else if (rule.bandText != nullptr && rule.bandLow < v && v < rule.bandHigh) {
        formatC(buffer, size, "%s", rule.bandText);
    } else if (rule.high != nullptr) {
        formatC(buffer, size, "%s", rule.high);
    } else {
        formatC(buffer, size, rule.format, v * rule.scale);
    }
}

} // namespace

bool Params::valueToText(uint32_t id, double v, char* buffer, uint32_t size) noexcept {
    if (buffer == nullptr || size == 0) return true;
    if (id >= kParamCount) {
        // Not a parameter: the plain number, so that the text still reads back.
        formatC(buffer, size, "%g", v);
        return true;
    }
    const ParamDesc& desc = kParamDescs[id];
    const DisplayRule& rule = displayRule(id);
    switch (rule.kind) {
    case DisplayRule::Number:
        // Pitch at 950 with 0 decimals and " Hz" prints "950 Hz"; Decay at 0.06 with 3 decimals
        // prints "0.060 s".
        formatC(buffer, size, "%.*f%s", static_cast<int>(desc.decimals), v, desc.unit);
        break;
    case DisplayRule::Options:
        formatC(buffer, size, "%s", rule.options[truncClamped(v, 0, rule.count - 1)]);
        break;
    case DisplayRule::Gear:
        formatC(buffer, size, "%s", rule.options[gearIndex(v)]);
        break;
    case DisplayRule::Labelled:
        labelledText(rule, v, buffer, size);
        break;
    case DisplayRule::NoteName:
        if (rule.low != nullptr && v < rule.threshold)
            formatC(buffer, size, "%s", rule.low);
        else
            noteName(truncClamped(v, 0, rule.count), buffer, size);
        break;
    case DisplayRule::Division: {
        // A value of 1.9 gives 1 and prints low; 4.7 gives 4 and prints through format as an int;
        // anything above count prints count.
        const int32_t k = truncClamped(v, 0, rule.count);
        if (k < 2)
            formatC(buffer, size, "%s", rule.low);
        else
            formatC(buffer, size, rule.format, k);
        break;
    }
    }
    return true;
}

} // namespace trovane
