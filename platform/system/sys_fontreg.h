#pragma once
// The platform's font families: the installed families as fontconfig lists them, each with a
// 16-bit font number, and the faces that FreeType draws and traces them with. The names the
// system itself uses for the classic families ("SystemFont", "Geneva", "Helvetica", "Times",
// "Courier", "Courier New", "Monaco") are aliases with the classic numbers; they draw with the
// installed family that fontconfig substitutes (a sans face for the system and prompt fonts, a
// monospace face for the Courier families).

#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
struct FT_Outline_;
struct CharContours;

struct SysFontFace {
    std::string file;
    int index = 0;
    int weight = 80;   // fontconfig's scale: 80 regular, 200 bold
    int slant = 0;     // 0 roman, 100 italic, 110 oblique
    int width = 100;   // 100 normal
    int pixelSize = 0; // a bitmap face's size, 0 for a scalable one
};

struct SysFontFamily {
    std::string name;
    short number = 0;
    bool scalable = false;
    std::vector<SysFontFace> faces; // empty: the family has no style instance
};

// Installed families get numbers from here on, in the order of their names.
inline constexpr short kFirstFamilyNumber = 1024;
// The system's own stroke font; the platform never draws it.
inline constexpr short kStrokeFontNumber = 32000;

// The families in the platform's order (fontconfig's, by name; added families at the end). A
// family listed twice (installed in two places) appears twice with one number.
const std::vector<SysFontFamily>& SYS_FontFamilies();
// Adds a family to the list (the application's own fonts; tests). A name already known keeps
// its number. Returns the number.
short SYS_AddFontFamily(const SysFontFamily& family);
// Forgets the list, the faces and the added families; the next call lists them afresh.
void SYS_ResetFontFamilies();
// Changes whenever the faces or the families may have changed (a reset, an added family, the
// font table reloaded): what was kept of a face is then stale.
unsigned SYS_FontFacesGeneration();
void SYS_FontFacesChanged();

// The number of an installed family (by its exact name) or of an alias; 0 when there is none.
short SYS_FontNumberOf(const char* name);
// The name of the family a number stands for (an alias: the family it draws with); empty for
// an unknown number.
std::string SYS_FontFamilyName(short number);

// A FreeType face of the number's family for the style bits (1 bold, 2 italic), at size pixels
// per em (a scalable face; a bitmap face keeps its own size). An unknown number draws with the
// system font. The face needs emboldening or slanting when the family has no such face (the
// flags say so). Null when no face can be opened at all.
struct SysFaceChoice {
    FT_Face face = nullptr;
    bool emboldenNeeded = false;
    bool slantNeeded = false;
};
SysFaceChoice SYS_FontFace(short number, unsigned char style, double size);

// The contours of an outline (26.6 units, y upwards) into a character slot that holds an empty
// contour array of one record: whole points at x offset + x, y; lines and quadratic segments
// as they are, cubic segments as quadratic ones; each contour marked inner when it turns the
// way the outline's holes turn, the first outer contour moved to the front. False when memory
// ran out (the slot then holds the contours closed before).
bool SYS_TraceOutline(FT_Outline_* outline, CharContours* slot, double offset);
