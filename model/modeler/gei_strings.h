#pragma once
// Texts of the string table for the modeler interface's alerts.

#include <string>

#include "foundation/strings/istring.h"

// The text of a string id, empty when there is no table or no text.
inline std::string GEI_String(unsigned id) {
    if (!SS) return std::string();
    const char* text = SS->Str(id);
    if (!text) return std::string();
    std::string copy = text;
    SS->Release(id);
    return copy;
}
