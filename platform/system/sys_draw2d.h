#pragma once
// The 2D drawing calls: pens and patterns, lines, rectangles, ovals, arcs, polygons, single
// pixels, text and numbers, the colour model, pictures and icons, snap glyphs, the rubber-band
// marquee and tear-off outlines. Everything draws into the current port (a window made current
// through the window table, or an off-screen world) in local pixels, x to the right and y
// downwards; rectangles are two corners in any order and exclude their right and bottom edges.
// Without a current port the calls draw nothing. While the application state's 3D-drawing flag
// is set the colour calls go to the 3D layer and most shapes are skipped.

#include "platform/system/sys_pict.h"
#include "platform/system/sys_port.h"
#include "platform/system/sys_quartz.h"
#include "platform/system/sys_rgb.h"
#include "platform/system/sys_textfont.h"
#include "platform/system/sys_types.h"
#include "platform/ui/kvorect.h"

#include <cstdint>

// ---- Set-up, pens and patterns

inline constexpr int kPatternCount = 40;

// The last pen width set through G2D_pendrawmode or G2D_PenWidth (-1 before either).
extern short gPenWidth;
// Entries 1 to 38 are the standard patterns, 0 a copy of 1, 39 all clear.
extern Pattern gPatterns[kPatternCount];
extern Pattern gPatWhite, gPatBlack, gPatGrey;

// Fills the pattern table and the picture cache (ids 400, 401, 402, 147 and 127). Once, at
// start-up, before the first pen, pattern or picture call.
void G2D_initpatterns();
// mode 2 or -2 inverts, 10 paints only the pattern's 1 bits, others copy; pattern 0 white (and
// width 1 when inverting), 1 black, 1000 and 1001 pattern 26, 1002 pattern 8, 1003 pattern 27,
// others the table entry. While printing the width is scaled by half the print scale.
void G2D_pendrawmode(short mode, short width, short pattern);
// -1 white, -2 black, -3 grey, 1 to 39 the table entry; others beep and keep the pen pattern.
// The background pattern becomes white in every case.
void G2D_SetPenPattern(short n);
// Sets the pen size (not scaled); returns the previous gPenWidth.
short G2D_PenWidth(short w);
// A patterned line: pattern 26 horizontal or vertical, 8 shallow, 27 steep.
void G2D_StripLine(short x1, short y1, short x2, short y2, short ignored);

// ---- Lines and shapes

void G2D_MoveTo(short x, short y);
void G2D_LineTo(short x, short y);
void G2D_line2d(short x1, short y1, short x2, short y2);
// Four lines from corner to corner with the current pen.
void G2D_box(short x1, short y1, short x2, short y2);
// 1 erase, 2 paint, 3 invert, 4 and 10 fill with a table pattern, 5 frame, 6 and 8 fill a
// rounded rectangle (corners 10 x 10) with a table pattern, 7 fill white, 9 invert a band 2
// pixels wide inside the edges; other kinds nothing.
void G2D_rect(short kind, short x1, short y1, short x2, short y2, short pattern);
// The inscribed oval: 1 erase, 2 paint, 3 invert, 4 fill with a table pattern, 5 frame.
void G2D_oval(short kind, short x1, short y1, short x2, short y2, short pattern);
// Frames the arc of the inscribed oval from the angle of the point start (seen from the
// centre) over sweep degrees, clockwise from 12 o'clock.
void G2D_Arc(short x1, short y1, short x2, short y2, kvoPoint start, double sweep);
// The closed polygon: kind 2 or -2 inverts, 0 or 4 fills with pattern 20, 1 or 10 with the
// table pattern given.
void G2D_DrawPoly(short pattern, short count, const short* xs, const short* ys, short kind);
// Fills the triangle solid in the colour (set as the foreground colour, unmapped).
void G2D_DrawTriangle(RGB8 const& colour, short x1, short y1, short x2, short y2, short x3,
                      short y3);
// One pixel in the colour of the 8-bit channels; 1.
short G2D_setpixel(short x, short y, int32_t r, int32_t g, int32_t b);
// Inverts a plus sign at the point; a second call removes it.
void G2D_showpnt(short x, short y);
// The 5 x 5 square around the point: kind 1 paints, 2 inverts, 0 erases.
void G2D_hilite_pt(short x, short y, short kind);
// The port's clip rectangle.
void G2D_WinClip(short left, short top, short right, short bottom);

// ---- Text (Mac Roman bytes, cut to their first 254 characters)

// Draws text with its baseline starting at (x, y) in the port's font, size, style and mode.
void G2D_writes(short x, short y, const char* text);
void G2D_writei(short x, short y, int32_t value, short width);
void G2D_writer(short x, short y, double value, short width, short decimals);
// Inverts the pixels under the glyphs in the prompt font at size 9 (bold when asked); drawing
// it again removes it. Afterwards the style is plain and the text mode OR again.
void G2D_DrawTextXOR(short x, short y, const char* text, short bold);
// font 32000 changes nothing; the size only with the application state (scaled while
// printing); style bits 1 bold, 2 italic, 4 underline, 8 outline, 16 shadow, 32 condensed,
// 64 extended.
void SYS_SetFont(short font, short size, short style);
// SYS_SetFont with the application state's current text settings.
void G2D_setcurfont();
// Width in pixels in the port's font; height (when given, with the application state) gets
// ascent + descent.
short G2D_getstrwidth(const char* text, short* height);
// Selects the text data's font, size and style first; height gets its size.
short G2D_getstrwidth(TextData const& font, const char* text, short* height);

// ---- Colour

// The pen colour from an entry of the colour table (black and white on a one-bit screen and
// while printing); the 3D layer's result while a 3D view is drawn, else 0.
short G2D_setcolor(short index);
// The pen colour (remembered as the last colour); the 3D layer's result while a 3D view is
// drawn, else 0.
short G2D_setRGBcolor(RGB8 const& colour);
// Saves the last colour; with a colour, maps it in place for the screen and sets it.
void G2D_pushRGBcolor(RGB8* colour);
// Sets the most recently saved colour again and forgets it.
void G2D_popRGBcolor();
// Row n of the shade colours of drawn buttons and frames, in a record that the next call
// overwrites; copied to out when given.
RGB8* G2D_GetShadeColor(short n, RGB8* out);
// The window's background colour; the port current before stays current.
void G2D_SetBackGroundColor(short windowId, RGB8 const& colour);
RGB8 G2D_SetGlobalBGColor(RGB8 const& colour);
// Runs the colour picker, starting from *colour when *index is -1, else from white; 1 with the
// picked colour in *colour, 0 when cancelled.
short G2D_PickColor(short* index, RGB8* colour, short ignored, short dialog);
// The colour picker's answerer: the prompt and the starting colour (16 bits a channel) in, the
// picked colour out; true when the user accepted. Tests script it; without one the picker
// window asks the user.
using SysColorPickerResponder = bool (*)(const char* prompt, const unsigned short start[3],
                                         unsigned short picked[3]);
void SYS_SetColorPickerResponder(SysColorPickerResponder responder);

// ---- Pictures and icons

// Draws a picture into the box (see the kinds in sys_draw2d_picture.cpp).
void G2D_drawpicture(short kind, short x1, short y1, short x2, short y2, int32_t source,
                     short centre);
// Plots the icon centred in the rectangle at its own size.
void G2D_DrawIcon(kvoRect const& rect, CGImageRef icon);

// ---- Interaction

// Tracks a marching-ants rectangle from the anchor while the button is held; the last mouse
// position (local) comes back through x2 and y2. An anchor coordinate below -10000 becomes
// the centre of the current window.
void G2D_TrackMarquee(short x, short y, short* x2, short* y2);
// Draws a snap glyph with its hot spot at (x, y): mode 0 clears its pixels to the background,
// 2 inverts them, others paint them.
void G2D_SnapPtDraw(short x, short y, const unsigned char* glyph, short mode);
// Lets the user drag a tear-off palette's outline from (*x, *y); the snapped position comes
// back (x below the title strip).
void G2D_tearoff(short paletteId, short* x, short* y, short width, short height);
// How G2D_tearoff snaps the drop position to the other palettes and the screen's edges; the
// palette table installs its rule (null: the position stays).
using SysTearOffSnap = void (*)(short windowId, short* x, short* y, short width, short height);
void G2D_SetTearOffSnap(SysTearOffSnap snap);
// The system's own window drag: none, so the window system's drag runs. 0.
short G2D_DragWindow(WindowRef window, short x, short y);
