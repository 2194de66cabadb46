#include "support/c_locale.h"

#include <cstdio>
#include <cstdlib>

#include "support/c_portable.h"

#include <locale.h>

namespace trovane {
namespace {

#if defined(_WIN32)

_locale_t cLocale() noexcept {
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

#else

// Made once and kept for the life of the process; (locale_t)0 if it could not be made,
// in which case the process locale is used as a last resort.
locale_t cLocale() noexcept {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches the calling thread to the C locale for its lifetime; other threads are not
// affected.
class ThreadCLocale {
public:
    ThreadCLocale() noexcept {
        if (locale_t c = cLocale()) previous = uselocale(c);
    }
    ~ThreadCLocale() {
        if (previous) uselocale(previous);
    }
    ThreadCLocale(const ThreadCLocale&) = delete;
    ThreadCLocale& operator=(const ThreadCLocale&) = delete;

private:
    locale_t previous = static_cast<locale_t>(0);
};

#endif

} // namespace

int vformatC(char* buffer, size_t size, const char* format, va_list args) noexcept {
    if (buffer == nullptr) size = 0;
#if defined(_WIN32)
    // The Windows runtime's printf rounds halves away from zero and writes three exponent
    // digits, and mingw's own follows the process locale: the texts would differ from
    // Linux's. The portable formatter writes what the C locale's printf writes.
    return vformatPortable(buffer, size, format, args);
#else
    ThreadCLocale scope;
    return std::vsnprintf(buffer, size, format, args);
#endif
}

int formatC(char* buffer, size_t size, const char* format, ...) noexcept {
    va_list args;
    va_start(args, format);
    const int length = vformatC(buffer, size, format, args);
    va_end(args);
    return length;
}

double parseDoubleC(const char* text, char** end) noexcept {
#if defined(_WIN32)
    // The Windows runtime's strtod reads neither hexadecimal nor inf and nan.
    return parseDoublePortable(text, end);
#elif defined(__GLIBC__)
    if (locale_t c = cLocale()) return strtod_l(text, end, c);
    return std::strtod(text, end);
#else
    ThreadCLocale scope;
    return std::strtod(text, end);
#endif
}

unsigned long parseUnsignedC(const char* text, char** end) noexcept {
#if defined(_WIN32)
    return _strtoul_l(text, end, 10, cLocale());
#elif defined(__GLIBC__)
    if (locale_t c = cLocale()) return strtoul_l(text, end, 10, c);
    return std::strtoul(text, end, 10);
#else
    ThreadCLocale scope;
    return std::strtoul(text, end, 10);
#endif
}

} // namespace trovane
