// The render modes' names: a table of (mode, string id) and the lookups over it.
#include "model/render/rendermodes.h"

#include "foundation/strings/istring.h"

#include <cstdio>
#include <string>
#include <strings.h>

namespace {

struct ModeStrMap {
    unsigned mode;
    unsigned text;
    std::string name;
};

constexpr unsigned kEntries = 8;

// A position in the table is not a mode: position 6 holds mode 11. The names start empty, so
// callers run REN2_InitModeStrings before they read them.
ModeStrMap* ren2_MSMap() {
    static ModeStrMap map[kEntries] = {{1, 2916, {}},  {2, 2917, {}}, {3, 2918, {}},
                                       {4, 4435, {}},  {5, 4436, {}}, {6, 2919, {}},
                                       {11, 4699, {}}, {12, 4698, {}}};
    return map;
}

// snprintf cuts the text and still ends it: with len 4 a name "Phong" arrives as "Pho".
const char* Give(const ModeStrMap& entry, char* buf, unsigned len) {
    if (!buf || len == 0) return entry.name.c_str();
    std::snprintf(buf, len, "%s", entry.name.c_str());
    return buf;
}

const char* Entry(unsigned cursor, unsigned* mode, char* buf, unsigned len) {
    if (cursor >= kEntries) return nullptr;
    REN2_InitModeStrings();
    const ModeStrMap& entry = ren2_MSMap()[cursor];
    if (mode) *mode = entry.mode;
    return Give(entry, buf, len);
}

} // namespace

void REN2_InitModeStrings() {
    ModeStrMap* map = ren2_MSMap();
    // The first name stands for the whole table: once it is filled, later calls return at once and
    // the texts stay as first read.
    if (!map[0].name.empty()) return;
    for (unsigned i = 0; i < kEntries; ++i)
        map[i].name = SS_Text(map[i].text);
}

const char* REN2_ModeToStr(unsigned mode, char* buf, unsigned len) {
    REN2_InitModeStrings();
    for (unsigned i = 0; i < kEntries; ++i)
        if (ren2_MSMap()[i].mode == mode) return Give(ren2_MSMap()[i], buf, len);
    return nullptr;
}

unsigned REN2_StrToMode(const char* name) {
    if (!name) return 0;
    REN2_InitModeStrings();
    for (unsigned i = 0; i < kEntries; ++i) {
        const std::string& own = ren2_MSMap()[i].name;
        // An unfilled name is skipped, so an empty text finds nothing and gives 0.
        if (!own.empty() && strcasecmp(own.c_str(), name) == 0) return ren2_MSMap()[i].mode;
    }
    return 0;
}

const char* REN2_FindFirstModeStr(unsigned& cursor, unsigned* mode, char* buf, unsigned len) {
    cursor = 0;
    return Entry(cursor, mode, buf, len);
}

const char* REN2_FindNextModeStr(unsigned& cursor, unsigned* mode, char* buf, unsigned len) {
    // Stops at kEntries: from position 7 the cursor goes to 8 and the result is null, and further
    // calls leave it there.
    if (cursor < kEntries) ++cursor;
    return Entry(cursor, mode, buf, len);
}
