/*
 * Keeps one process-wide table of dash patterns, addressed by index, and carries them between
 * definition text, drawings and entity pens. LFM_InitTable resets the table and passes a file's
 * text through LFM_ParseFonts, which hands each pattern to LFM_AddFont for the checks on size,
 * count and duplicate names. After the table changes, the three well-known ids are looked up
 * again. Saving writes the fonts that live entities use under their current numbers; loading
 * matches fonts by name, adds those the table lacks and then moves the pens to this table's
 * numbers.
 */
#include "model/annotations/linefonts.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/entdata.h"
#include "model/entities/entheader.h"
#include "model/entities/entlist.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// The initializer runs once, at the first call, so entry 0 exists before a caller can index the
// table; LFM_GetParams relies on that for its fallback. The 19 underscores leave the last of the
// 20 description bytes zero as terminator.
std::vector<LineFontEntry>& LFM_Table() {
    static std::vector<LineFontEntry> table = [] {
        std::vector<LineFontEntry> t(1);
        std::strncpy(t[0].name, "Solid", sizeof t[0].name - 1);
        std::memset(t[0].description, '_', 19);
        return t;
    }();
    return table;
}

// Handed out by reference so that the caller can assign the name. A new name does not reach the
// ids until LFM_SetFontIds runs.
std::string& LFM_DashedFontName() {
    static std::string name;
    return name;
}
std::string& LFM_PhantomFontName() {
    static std::string name;
    return name;
}
std::string& LFM_HiddenFontName() {
    static std::string name;
    return name;
}

// The ids are table indexes, so they are looked up afresh whenever the table is rebuilt or
// extended. LFM_FindFontId compares only the beginning of an entry's name, so a shortened name is
// enough here.
void LFM_SetFontIds() {
    auto id = [](const std::string& name) {
        return name.empty() ? short(-1) : LFM_FindFontId(name.c_str());
    };
    LFM_Dashed_ID = id(LFM_DashedFontName());
    LFM_Phantom_ID = id(LFM_PhantomFontName());
    LFM_Hidden_ID = id(LFM_HiddenFontName());
}

namespace {

// Runs of separators count as one, so empty fields vanish: "A,,0.5" split at commas gives "A" and
// "0.5". A line of separators alone gives no tokens.
std::vector<std::string> Split(const std::string& line, const char* separators) {
    std::vector<std::string> tokens;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(separators, at);
        if (start == std::string::npos) break;
        size_t end = line.find_first_of(separators, start);
        if (end == std::string::npos) end = line.size();
        tokens.push_back(line.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// Lines are read up to 249 characters; the rest of a longer line is dropped.
bool NextLine(std::istringstream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // LFM_InitTable opens the file in binary, so the carriage return of a CRLF line end is still
    // present and would stick to the last token.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 249) line.resize(249);
    return true;
}

} // namespace

// A font takes two lines: name and description, then a tag and the values. "Dash,Short dashes"
// followed by "A,0.5,-0.25" calls LFM_AddFont with count 2 and the values 0.5 and -0.25.
long LFM_ParseFonts(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    long added = 0;
    while (NextLine(in, line)) {
        // Short lines and comments; the line end counts towards the length.
        if (line.size() + 1 <= 4 || line[0] == ';' || line[1] == ';') continue;
        const std::vector<std::string> head = Split(line, ",;\t");
        std::string values;
        // The second line is consumed before the first is judged, so a heading made only of
        // separators drops its whole pair and the reading stays in step. A heading with no line
        // behind it ends the parse.
        if (!NextLine(in, values)) break;
        if (head.empty()) continue;
        // Trim the blanks around the name and the description.
        auto trim = [](std::string s) {
            const size_t a = s.find_first_not_of(' ');
            const size_t b = s.find_last_not_of(' ');
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        std::string name = trim(head[0]);
        std::string description = head.size() > 1 ? trim(head[1]) : std::string();
        const std::vector<std::string> tokens = Split(values, " ,;\t");
        double dashes[9] = {};
        short count = 0;
        // The first token is an alignment tag; only the first 9 values are kept.
        for (size_t i = 1; i < tokens.size() && count < 9; ++i)
            dashes[count++] = std::strtod(tokens[i].c_str(), nullptr);
        // A tag without values leaves count at 0, which LFM_AddFont refuses, as it does a name
        // already in the table; neither is counted.
        if (LFM_AddFont(name.c_str(), description.c_str(), count, dashes)) ++added;
    }
    return added;
}

long LFM_InitTable(const std::string& path, const char* solidName) {
    std::vector<LineFontEntry>& t = LFM_Table();
    t.assign(1, LineFontEntry{});
    std::snprintf(t[0].name, sizeof t[0].name, "%s", solidName ? solidName : "Solid");
    std::memset(t[0].description, '_', 19);
    long added = 0;
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        added = LFM_ParseFonts(text.str());
    }
    // Needed even when no font was added: the ids may still hold indexes into the table just
    // discarded.
    LFM_SetFontIds();
    return added;
}

long LFM_GetTableSize() {
    return static_cast<long>(LFM_Table().size());
}

// For a font of 0.5 and -0.25 at scale 2, out becomes 2, 1.0, -0.5 and the places behind stay
// untouched.
void LFM_GetParams(long n, double scale, double* out) {
    if (!out) return;
    std::vector<LineFontEntry>& t = LFM_Table();
    const LineFontEntry& e = n >= 0 && n < long(t.size()) ? t[size_t(n)] : t[0];
    const int count = std::clamp(static_cast<int>(e.count), 0, 9);
    out[0] = count;
    for (int i = 0; i < count; ++i)
        out[i + 1] = e.values[i] * scale;
}

short LFM_GetInfo(long n, char* name, char* description) {
    if (n < 0 || n >= LFM_GetTableSize()) return 0;
    const LineFontEntry& e = LFM_Table()[size_t(n)];
    if (name) std::snprintf(name, 32, "%.19s", e.name);
    if (description) std::snprintf(description, 19, "%.18s", e.description);
    return 1;
}

// Only the length of the given name is compared: "Dash" finds "Dashed" if that entry comes first,
// while "Dashed" does not find "Dash".
short LFM_FindFontId(char const* name) {
    if (!name || !*name) return -1;
    const std::vector<LineFontEntry>& t = LFM_Table();
    const size_t n = std::strlen(name);
    for (size_t i = 0; i < t.size(); ++i)
        if (std::strncmp(t[i].name, name, n) == 0) return static_cast<short>(i);
    return -1;
}

short LFM_FindFontName(short n, char* out) {
    const std::vector<LineFontEntry>& t = LFM_Table();
    if (!out || n < 0 || n >= static_cast<short>(t.size())) return 0;
    std::snprintf(out, 20, "%s", t[size_t(n)].name);
    return 1;
}

// The name is cut before it is compared, so two long names that differ only after 19 characters
// count as the same font. The limit includes the solid entry, which leaves room for 74 others.
short LFM_AddFont(const char* name, const char* description, short count, const double* values) {
    std::vector<LineFontEntry>& t = LFM_Table();
    if (static_cast<int>(t.size()) >= kLineFontMax || count <= 0 || !values) return 0;
    LineFontEntry e;
    if (name) std::strncpy(e.name, name, sizeof e.name - 1);
    if (description) std::strncpy(e.description, description, sizeof e.description - 1);
    for (const LineFontEntry& other : t)
        if (std::strcmp(other.name, e.name) == 0) return 0;
    const short n = count < 9 ? count : 9;
    for (short i = 0; i < n; ++i)
        e.values[i] = values[i];
    e.count = n;
    // Growing the vector can move its entries, so a reference into the table must not be kept
    // across this call.
    t.push_back(e);
    LFM_SetFontIds();
    return 1;
}

// ---- the drawing's section

namespace {

constexpr long kFontBytes = 10 * 8 + 20 + 20 + 1;

// A string field of n characters: at most n in text, exactly n bytes in binary; whatever it
// holds, at most keep characters stay.
std::string ReadField(long stream, char mode, long n, size_t keep) {
    std::vector<char> buffer(size_t(n) + 1, '\0');
    const long got = FILEIO_read_string(stream, mode, buffer.data(), n);
    if (got < 0) return {};
    buffer[size_t(std::min(got, n))] = '\0';
    std::string s = buffer.data();
    if (s.size() > keep) s.resize(keep);
    return s;
}

} // namespace

// Works in two passes because the count stands ahead of the records: the first marks the fonts in
// use and counts each once, the second writes the marked ones. It can also change pens, where
// their font has no values.
short LFM_Write(long stream, char mode) {
    std::vector<LineFontEntry>& table = LFM_Table();
    for (LineFontEntry& e : table)
        e.usedId = 0;
    short count = 0;
    for (EntListElement* el = thelist ? thelist->GetFirst() : nullptr; el; el = el->Next()) {
        EntData* e = el->Data();
        // A deleted entity, also one pending an undo, is not written: nor is its font.
        if (!e || e->m_flags.deleted) continue;
        const unsigned n = e->m_flags.pen.GetLineStyle();
        if (n < 1 || n >= table.size() || n >= unsigned(kLineFontMax) || table[n].usedId) continue;
        if (table[n].count <= 0) {
            // A font without values draws nothing: the pen falls back to solid.
            e->m_flags.pen.SetLineStyle(0);
            continue;
        }
        // Numbers start at 1 here, so the mark is never zero, and the limit of 75 keeps it within
        // a byte.
        table[n].usedId = static_cast<unsigned char>(n);
        ++count;
    }
    FILEIO_write_short(stream, mode, count);
    for (size_t n = 0; n < table.size(); ++n) {
        LineFontEntry const& font = table[n];
        if (!font.usedId) continue;
        // Nine values go out whatever the count, so that a record has a fixed layout and the
        // reader can take ten doubles unconditionally.
        FILEIO_write_double(stream, mode, font.count);
        for (double v : font.values)
            FILEIO_write_double(stream, mode, v);
        FILEIO_write_string(stream, mode, font.name, sizeof font.name);
        FILEIO_write_string(stream, mode, font.description, sizeof font.description);
        FILEIO_write_char(stream, mode, static_cast<char>(n));
    }
    return 1;
}

short LFM_Read(long stream, char mode, EntData* previousLast) {
    if (mode == 4) return 100;
    fileio_ClearReadFailure();
    const short count = FILEIO_read_short(stream, mode);
    if (fileio_ReadFailed()) return 0;
    if (count <= 0) return 1;
    // Bounds the count by the bytes left before anything is read: if a record needs at least 121
    // bytes and 1210 remain, a count of 11 is refused.
    const long each = ENTU_MinValueBytes(mode, kFontBytes);
    if (each > 0 && count > ENTU_StreamRemaining(stream) / each) return 0;
    // Old number to new number, decided for every record before any entity changes, so that
    // one font's new number is never taken for another font's old one.
    std::vector<int> renumber(256, -1);
    for (short i = 0; i < count; ++i) {
        double values[10];
        for (double& v : values)
            v = FILEIO_read_double(stream, mode);
        const std::string name = ReadField(stream, mode, 20, 19);
        const std::string description = ReadField(stream, mode, 20, 19);
        const auto old = static_cast<unsigned char>(FILEIO_read_char(stream, mode));
        // A failure here leaves the pens untouched, but fonts added from earlier records stay in
        // the table.
        if (fileio_ReadFailed()) return 0;
        const short id = LFM_FindFontId(name.c_str());
        if (id < 0) {
            const double n = values[0];
            const short dashes = n >= 1 && n <= 9 ? static_cast<short>(n) : 0;
            // A font that cannot be added draws solid rather than as some other font.
            renumber[old] = LFM_AddFont(name.c_str(), description.c_str(), dashes, values + 1)
                                ? int(LFM_GetTableSize() - 1)
                                : 0;
        } else if (id != old) {
            renumber[old] = id;
        }
    }
    for (EntListElement* el = thelist ? thelist->SetCurrent(previousLast) : nullptr; el;
         el = el->Next()) {
        EntData* e = el->Data();
        if (!e) continue;
        // -1 means the number stays as it is, either because the font has the same number in both
        // places or because the section does not mention it.
        const int to = renumber[e->m_flags.pen.GetLineStyle()];
        if (to >= 0) e->m_flags.pen.SetLineStyle(static_cast<unsigned char>(to));
    }
    return 1;
}
