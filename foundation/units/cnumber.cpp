/*
 * Formatting switches the calling thread to one shared C locale and back, while parsing passes
 * that locale straight to strtod_l.
 */
#include "foundation/units/cnumber.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale() {
    // Created on first use and kept for the process's life.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

int CNUM_Format(char* out, std::size_t size, const char* format, ...) {
    locale_t previous = uselocale(cLocale());
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    uselocale(previous);
    return n;
}

double CNUM_StrToD(const char* text, char** end) {
    return strtod_l(text, end, cLocale());
}
