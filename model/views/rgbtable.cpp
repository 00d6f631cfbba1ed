/*
 * Keeps a table of named colours and converts between channel values, indices and names. The
 * constructor lays down a grey ramp, puts the built-in colours over its start and then reads the
 * user's colour file from entry 9 on. An entry with an empty name is free: the search by colour
 * stops at the first one and can register a new colour there. Reading records its starting entry
 * in a global, and writing starts from that entry, so the built-ins stay out of the file after a
 * successful read.
 */
#include "model/views/rgbtable.h"

#include "foundation/base/strutil.h"
#include "foundation/basics/replacefile.h"
#include "foundation/strings/istring.h"
#include "model/filemgr/initable.h"
#include "platform/system/sys_colourtable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Changed here only once the colour file has been opened; until then writing starts at entry 0.
int32_t StartNdx = 0;

namespace {

constexpr short kEnvironFolder = 2;
constexpr short kColourFile = 3;
constexpr long kLineSize = 255;

// The built-in colours with the UI strings that name them. The English name stands in when the
// string tables lack the text: an empty name would mark the entry free, so lookups would stop
// at it and registering a colour would overwrite the built-in.
struct BuiltIn {
    unsigned char r, g, b;
    unsigned stringId;
    const char* fallback;
};
constexpr BuiltIn kBuiltIns[9] = {
    {0, 0, 0, 546, "Black"},      {255, 255, 255, 547, "White"}, {255, 0, 0, 548, "Red"},
    {0, 0, 255, 550, "Blue"},     {0, 255, 0, 549, "Green"},     {0, 255, 255, 551, "Cyan"},
    {128, 128, 128, 552, "Grey"}, {255, 0, 255, 553, "Magenta"}, {255, 255, 0, 554, "Yellow"},
};

bool Within(int a, int b, unsigned char tolerance) {
    return std::abs(a - b) <= tolerance;
}

std::string ColourFilePath() {
    return FILE_BuildIniFile(kEnvironFolder, kColourFile);
}

// A colour-file line: the first three blank-separated tokens are the channels (low 8 bits of
// their decimal value); the name follows the leading run of digits and white space.
bool ParseLine(const char* line, short* r, short* g, short* b, const char** name) {
    // An exclamation mark anywhere drops the whole line, not just the text after it.
    if (std::strchr(line, '!')) return false;
    char parts[3][STR_TOKEN_SIZE];
    short count = 0;
    STR_ParseStr(line, parts, &count, " ");
    if (count < 3) return false;
    *r = static_cast<short>(std::atoi(parts[0]) & 0xFF);
    *g = static_cast<short>(std::atoi(parts[1]) & 0xFF);
    *b = static_cast<short>(std::atoi(parts[2]) & 0xFF);
    // "255 128 0 Orange" gives the name "Orange". The name points into the caller's line and lasts
    // only until the next line is read there.
    const char* p = line;
    while (*p && (std::isdigit(static_cast<unsigned char>(*p)) ||
                  std::isspace(static_cast<unsigned char>(*p))))
        ++p;
    *name = p;
    return true;
}

} // namespace

const char* RGB_FmtStr(short r, short g, short b, char* buffer, unsigned length, const char* prefix,
                       const char* suffix) {
    // Should a copy or an append report failure, the result is an empty literal and not the
    // buffer, so callers must use the returned pointer.
    if (!STR_NZCopy(buffer, prefix ? prefix : "", length)) return "";
    // Large enough for three shorts at their longest: 18 characters, two commas and the terminator
    // make 21.
    char numbers[24];
    std::snprintf(numbers, sizeof numbers, "%hd,%hd,%hd", r, g, b);
    if (!STR_NCat(buffer, numbers, length)) return "";
    if (!STR_NCat(buffer, suffix ? suffix : "", length)) return "";
    return buffer;
}

const char* RGB_FmtStr(RGB8 const& c, char* buffer, unsigned length, const char* prefix,
                       const char* suffix) {
    return RGB_FmtStr(c.red, c.green, c.blue, buffer, length, prefix, suffix);
}

RGBTableClass::RGBTableClass() {
    // The 2D layer reads the run's table through the global, whichever table it points to.
    SYS_tableColourHook = [](short index, RGB8* colour) {
        if (!rgbTable) return false;
        *colour = rgbTable->IndexToRGB(index, nullptr);
        return true;
    };
    for (RGB_ENTRYtag& e : entries)
        e = RGB_ENTRYtag{};
    for (int32_t i = 0; i < kListed; ++i) {
        // Spreads the channel over the index range: entry 128 gives 127.5, rounded to 128, and
        // entry 255 gives 254. These entries get their numbers as names.
        const short v = static_cast<short>(std::round(i * 0.00390625 * 255.0));
        SetRGB(i, v, v, v, nullptr);
    }
    for (int32_t i = 0; i < 9; ++i) {
        const BuiltIn& b = kBuiltIns[i];
        const char* text = SS ? SS->Str(b.stringId) : nullptr;
        const bool found = text && *text;
        SetRGB(i, b.r, b.g, b.b, found ? text : b.fallback);
        // Released only after SetRGB has copied the text, and also when the text was empty.
        if (text) SS->Release(b.stringId);
    }
    ReadTableFromFile(9);
    count = kListed;
}

// The lowest index within the tolerance wins. A notFound of -512 asks for registration: the colour
// goes into the first free entry, or -1 comes back when the table is full. With another value the
// table is not changed.
int32_t RGBTableClass::RGBToIndex(short r, short g, short b, int32_t notFound,
                                  unsigned char tolerance) {
    int32_t i = 0;
    for (; i < kSize && entries[i].name[0] != '\0'; ++i) {
        const RGB8& c = entries[i].color;
        if (Within(c.red, r, tolerance) && Within(c.green, g, tolerance) &&
            Within(c.blue, b, tolerance))
            return i;
    }
    if (notFound != -512) return notFound;
    if (i == kSize) return -1;
    SetRGB(i, r, g, b, nullptr);
    return i;
}

int32_t RGBTableClass::RGBToIndex(RGB8 const& c, int32_t notFound, unsigned char tolerance) {
    return RGBToIndex(c.red, c.green, c.blue, notFound, tolerance);
}

short RGBTableClass::SetRGB(int32_t index, short r, short g, short b, const char* name) {
    // The unsigned comparison also rejects negative indices, which turn into very large numbers.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kSize)) return 0;
    RGB_ENTRYtag& e = entries[index];
    e.color = RGB8(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                   static_cast<unsigned char>(b));
    if (name) {
        std::strncpy(e.name, name, sizeof e.name);
        // strncpy adds no terminator when the name fills the field, so a long name is cut here.
        e.name[sizeof e.name - 1] = '\0';
    } else {
        // The numbers serve as the name, so the entry does not count as free.
        RGB_FmtStr(r, g, b, e.name, sizeof e.name);
    }
    return 1;
}

int32_t RGBTableClass::NameToIndex(const char* name, int32_t notFound) const {
    if (!name) return notFound;
    for (int32_t i = 0; i < kSize; ++i)
        if (STR_ICompare(entries[i].name, name, -1)) return i;
    return notFound;
}

RGB8 RGBTableClass::IndexToRGB(int32_t index, short* ok) const {
    const bool inside = index >= 0 && index < kSize;
    if (ok) *ok = inside ? 1 : 0;
    return inside ? entries[index].color : RGB8();
}

const char* RGBTableClass::RGBToName(RGB8 const& c, char* buffer, unsigned length,
                                     unsigned char tolerance) {
    // The table's own buffer is overwritten by the next call that uses it, so such a result must
    // be used or copied before then.
    if (!buffer || length == 0) {
        buffer = m_nameBuffer;
        length = sizeof m_nameBuffer;
    }
    // Passing -1 keeps a mere question for a name from registering the colour.
    const int32_t i = RGBToIndex(c, -1, tolerance);
    if (i < 0) return RGB_FmtStr(c, buffer, length);
    std::strncpy(buffer, entries[i].name, length);
    buffer[length - 1] = '\0';
    return buffer;
}

// Emptying the names frees these entries for later registrations.
void RGBTableClass::ClearOtherColors() {
    for (int32_t i = kListed; i < kSize; ++i)
        entries[i] = RGB_ENTRYtag{};
}

bool RGBTableClass::WriteTableToFile() {
    const std::string path = ColourFilePath();
    if (path.empty()) return false;
    // Written beside the old file and renamed over it, so a failed write leaves it whole.
    // A setting of the program's own: a read-only one is replaced as before.
    FILE_ReplacingFile out(path, FILE_ReadOnlyTarget::replaced);
    bool ok = out.Good();
    for (int32_t i = StartNdx < 0 ? 0 : StartNdx; i < kListed && ok; ++i) {
        const RGB_ENTRYtag& e = entries[i];
        // A line reads "255 128 000 Orange", the form ParseLine takes back; the padded channels
        // are read as decimal.
        ok = out.Printf("%03hd %03hd %03hd %s\n", short(e.color.red), short(e.color.green),
                        short(e.color.blue), e.name);
    }
    return ok && out.Commit();
}

short RGBTableClass::ReadTableFromFile(int32_t start) {
    if (start > 255) return 1;
    std::FILE* f = std::fopen(ColourFilePath().c_str(), "rb");
    // A missing file counts as success and leaves both the table and the starting entry as they
    // were.
    if (!f) return 1;
    StartNdx = start;
    int32_t next = start;
    char line[kLineSize];
    while (next <= 255 && STR_ReadString(f, line, kLineSize)) {
        short r = 0, g = 0, b = 0;
        const char* name = nullptr;
        if (!ParseLine(line, &r, &g, &b, &name)) continue;
        const int32_t c = RGBToIndex(r, g, b, -1, 0);
        const int32_t n = NameToIndex(name, -1);
        // The colour already stands under this very name, so the line is skipped and uses up no
        // entry.
        if (c != -1 && n == c) continue;
        char unique[kLineSize];
        // The name is taken by another entry, so the channels are added to tell them apart: "Red"
        // with 200, 0, 0 becomes "Red (200,0,0)". A known colour under a new name is stored as it
        // is.
        if (n != -1) {
            const std::string prefix = std::string(name) + " (";
            name = RGB_FmtStr(r, g, b, unique, sizeof unique, prefix.c_str(), ")");
        }
        SetRGB(next, r, g, b, name);
        ++next;
    }
    std::fclose(f);
    return 1;
}
