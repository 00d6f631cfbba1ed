#pragma once
// Fonts and text outlines: the font table that the text tools offer (filled at start-up), font
// numbers by family name, the metrics of the current port's font, and text turned into glyph
// outlines of straight and quadratic segments for filled and extruded text.

#include "platform/system/sys_fonttable.h"
#include "platform/system/sys_textfont.h"

// The font number of "Geneva", the prompt line's font.
extern short gPromptFont;

// Builds gFontTable: entry 0 the system font, entry 1 "Plotter" (32000), then the installed
// families with a name of two characters or more that does not begin with '%', '.' or '#' and
// that have a style instance, once per number, outline families named "<O" + name; the entries
// from 2 on sorted outline families first, each group by the bytes of the stored names. 1.
short SYS_InitFonts();
// The platform's number for a family name; when it has none, the number of the last table
// entry whose stored name contains name (so "<O" names are found); 0 when nothing matches.
short SYS_GetFontNumber(const char* name);
// The default outline font: the number of the installed family "Helvetica" draws with (the
// alias's own number when there is none).
short SYS_GetTrueTypeFont();
// Ascent and descent in pixels of the current port's font (0 without a port).
void SYS_CurFontInfo(short* ascent, short* descent);
void SYS_CleanUpFonts();

// The glyph outlines of text (Mac Roman) in the font number and style bits of font (its size
// is not used), at size 120 in whole points, y upwards, the outer contour of each character
// first. index -1 fills slot i for character i, each at its x position in the line; index 0
// or more fills slots[index] with the first character at x 0. The slots' arrays come from the
// checked allocator and belong to the caller, who frees them (also after a failure). 1 done, 0
// when memory ran out. The current port's text font, size and face become the outline font.
unsigned char SYS_TextToBezier(const char* text, TextData font, CharContours* slots, short index);
