#pragma once
// The user-interface texts of the native drawing file by string id (internal to the library).

#include "foundation/strings/istring.h"

#include <string>

// The text of string id from the string tables, or fallback when the tables have none.
inline std::string NATIVE_String(unsigned id, const char* fallback = "") {
    if (SS) {
        const char* text = SS->Str(id);
        if (text && *text) {
            std::string out = text;
            SS->Release(id);
            return out;
        }
        if (text) SS->Release(id);
    }
    return fallback ? fallback : "";
}

// What the file-error alert says of a file that is not a native drawing: its name, then the
// text of string 5112.
inline std::string NATIVE_NotADrawing(const char* name) {
    return "\"" + std::string(name ? name : "") + "\" " +
           NATIVE_String(5112, "is not a Quillmark drawing.");
}
