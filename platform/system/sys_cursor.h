#pragma once
// The cursor table: 159 cursor images by id (0 the system arrow), loaded by SYS_SetCursor(-1).
// The platform cursor changes only when another id is asked for, or after the pointer entered
// another window (which forgets the last id).

#include "platform/system/sys_backend.h"

inline constexpr short kCursorCount = 159;

// Ids 0-158 show the cursor unless it is the last one set; -1 loads the table; other ids do
// nothing. Returns 1.
short SYS_SetCursor(short id);
// The next SYS_SetCursor applies whatever the last id was.
void SYS_InvalidateCursor();
// The last id set, -10 when unknown.
short SYS_LastCursor();
// The image of a table slot (an image that is not present for an empty slot or a bad id).
const SysCursorImage& SYS_CursorImage(short id);
typedef struct _cairo cairo_t;

// The pointer picture is drawn this far up and left of the point it shows.
inline constexpr short kPointerHotSpotH = 8;
inline constexpr short kPointerHotSpotV = 10;
// Paints the 16 x 16 pointer picture with its top left corner at (h, v).
void SYS_PaintPointer(cairo_t* cr, double h, double v);
// Draws the pointer picture at a global position into the current drawing window (both
// coordinates negative: the last event's position).
void SYS_DrawCusor(short x, short y);
// The application's resource file becomes current: there are no resource files here.
void SYS_RestoreResource();
