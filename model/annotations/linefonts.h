#pragma once
// The process-wide line-font table: the dash patterns that entity pens refer to by number.
// Entry 0 is the built-in solid font; the others come from "tesk.lin" at start-up and from the
// drawings read later. Fonts are only ever added, so a number stays valid for the whole run.

#include <string>
#include <vector>

class EntData;

// One line font.
struct LineFontEntry {
    double count = 0;      // dash values in use, 0 to 9
    double values[9] = {}; // > 0 a dash, < 0 a gap, 0 a dot, at pattern scale 1
    char name[20] = {};
    char description[20] = {};
    unsigned char usedId = 0; // work mark of the writer
};

inline constexpr int kLineFontMax = 75;

// The table; entry 0 is the solid font.
std::vector<LineFontEntry>& LFM_Table();

// The numbers of the dashed, phantom and hidden fonts (strings 4153 to 4155); -1 without one.
inline short LFM_Dashed_ID = -1;
inline short LFM_Phantom_ID = -1;
inline short LFM_Hidden_ID = -1;

// The names the three well-known fonts go by; the shell sets them from the string file.
std::string& LFM_DashedFontName();
std::string& LFM_PhantomFontName();
std::string& LFM_HiddenFontName();
// Looks the three well-known fonts up by their names.
void LFM_SetFontIds();

// Rebuilds the table: the solid font named solidName, then the fonts of the definition file at
// path (none when it cannot be read); then the well-known ids. Returns the fonts added.
long LFM_InitTable(const std::string& path, const char* solidName);
// Adds the fonts of the text of a definition file; returns how many were added.
long LFM_ParseFonts(const std::string& text);

long LFM_GetTableSize();
// out[0] := the count of font n, out[1..count] := scale times its values; font 0 for a number
// outside the table. out holds at least 10 doubles.
void LFM_GetParams(long n, double scale, double* out);
// The name (buffer of 32) and description cut to 18 characters (buffer of 19); 0 past the table.
short LFM_GetInfo(long n, char* name, char* description);
// The first font whose name begins with name, compared with case; -1 for none or an empty name.
short LFM_FindFontId(char const* name);
// Copies font n's name into out (20 bytes); 0 for a number outside the table or a null buffer.
short LFM_FindFontName(short n, char* out);
// Appends a font of the first min(count, 9) values; 0 when the table is full, count <= 0 or the
// name (cut to 19 characters) is taken.
short LFM_AddFont(const char* name, const char* description, short count, const double* values);

// The drawing's line-font section: the fonts that entities use. Reading adds the fonts the table
// lacks and renumbers the fonts of the entities read behind previousLast.
short LFM_Write(long stream, char mode);
short LFM_Read(long stream, char mode, EntData* previousLast);
