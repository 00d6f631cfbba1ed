#pragma once
// Number text that never depends on the user's locale: printf-style formatting and strtod run
// in the C locale on the calling thread only, so a decimal comma in LC_NUMERIC never reaches a
// file or a parsed value and the process locale is never switched.

#include <cstddef>

// snprintf in the C locale: at most size - 1 characters and a terminator (nothing when size is
// 0). Returns the length the full text would have had, or a negative value on an error.
int CNUM_Format(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// strtod in the C locale.
double CNUM_StrToD(const char* text, char** end);
