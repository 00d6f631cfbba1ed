#pragma once
// The constant tables that map legacy attributes onto entity attributes and back: the legacy
// colour palette, the line-font names, the pen-width tables and the arrow table. Import and
// export share them, so a value written comes back as the same value.

#include <cstdint>

inline constexpr int LK_COLOR_COUNT = 65;
inline constexpr int LK_FONT_COUNT = 13;
inline constexpr int LK_WIDTH_COUNT = 8;

// The 8-bit colour of a palette position (values above 64 count as 0).
void lkColorRGB(int position, unsigned char rgb[3]);
// The palette position of an 8-bit colour: (255, 0, 255) is 6; otherwise the first position
// whose truncated values equal it, 0 when none does.
int lkColorIndex(const unsigned char rgb[3]);

// The line-font name of an index 0 to 12 (indexes 2 and 3 have an empty name); null outside.
const char* lkFontName(int index);
// The index of the first name that equals name exactly; 0 for null, empty or unknown names.
int lkFontIndex(const char* name);

// The pen widths (negative: widths in inches or millimetres as the pens store them).
float lkWidthInch(int index);
// The weight index of a pen width: under the millimetre preference against the millimetre
// table (width x 25.4), otherwise against the inch table; 0 when none matches.
int lkWidthIndex(float width, bool millimetres);

// The pen arrow (style, length, width) of a legacy arrow kind and size, in single precision.
struct lkPenArrow {
    unsigned char style = 1;
    float length = 0;
    float width = 0;
};
lkPenArrow lkArrowFromLegacy(int kind, float size);
// The legacy arrow kind and size of a pen arrow style and length.
int lkArrowKind(int style);
float lkArrowSize(int style, float length);
