#include "core/support/c_locale.h"

#include <cstdio>
#include <cstdlib>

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
    // Counting call first: _vsnprintf_l neither terminates a cut text nor reports its length.
    va_list counting;
    va_copy(counting, args);
    const int length = _vscprintf_l(format, cLocale(), counting);
    va_end(counting);
    if (size > 0) {
        _vsnprintf_l(buffer, size - 1, format, cLocale(), args);
        buffer[length >= 0 && static_cast<size_t>(length) < size ? length : size - 1] = '\0';
    }
    return length;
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
    return _strtod_l(text, end, cLocale());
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
