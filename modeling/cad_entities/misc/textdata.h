#pragma once
// LEAST FORM of the text settings record and the font services of the text module, until text
// entities are built: a font id names a family through a small fixed table. The record itself,
// by which the platform draws text, is declared with the platform's fonts (sys_textfont.h).

#include "modeling/macfiles/sys_textfont.h"

#include <cstring>

inline const char* const* TEXT_FamilyTable() {
    static const char* const names[] = {"Times", "Helvetica", "Courier New", nullptr};
    return names;
}

// The family name of a font id into buffer (at most length bytes, terminated); "UNDEFINED"
// when no font has that id.
inline void TEXT_GetFamilyName(short fontId, char* buffer, unsigned length) {
    if (!buffer || length == 0) return;
    const char* name = "UNDEFINED";
    if (fontId >= 0 && fontId < 3) name = TEXT_FamilyTable()[fontId];
    std::strncpy(buffer, name, length - 1);
    buffer[length - 1] = '\0';
}

// The font id of a family name; 0 when there is none of that name.
inline short TEXT_GetFontID(const char* familyName) {
    if (!familyName) return 0;
    for (short i = 0; TEXT_FamilyTable()[i]; ++i)
        if (std::strcmp(TEXT_FamilyTable()[i], familyName) == 0) return i;
    return 0;
}
