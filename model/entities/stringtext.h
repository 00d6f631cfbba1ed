#pragma once
// The text of a string id as a copy, for code that only shows or formats it: Str, copy,
// Release. Empty when there are no string tables or the id has no text.

#include "foundation/strings/istring.h"

#include <string>

inline std::string ENTU_StringText(unsigned id) {
    const char* text = SS ? SS->Str(id) : nullptr;
    if (!text) return std::string();
    std::string copy(text);
    SS->Release(id);
    return copy;
}

// The same, with the text used when the tables have none (for names the system makes from it).
inline std::string ENTU_StringText(unsigned id, const char* fallback) {
    std::string text = ENTU_StringText(id);
    return text.empty() && fallback ? std::string(fallback) : text;
}
