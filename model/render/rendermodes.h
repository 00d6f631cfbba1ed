#pragma once
// The names the user sees of the render modes that have one: 1 to 6 (previews and ray traces,
// with and without shadows and anti-aliasing) and 11, 12 (Phong and Gouraud shading), from the
// interface strings, read once. Modes 7 to 10 and -1 have no name.

// The mode's name copied into buf (cut to len - 1 characters) and buf returned, or without a
// buffer the table's own text; null for a mode without a name.
const char* REN2_ModeToStr(unsigned mode, char* buf = nullptr, unsigned len = 0);
// The mode whose whole name equals the text, letters in any case; the first in the table's
// order; 0 when none does.
unsigned REN2_StrToMode(const char* name);
// The table's walk: the first entry (cursor set to 0), then each next one (cursor raised), its
// name as REN2_ModeToStr gives it and its mode in *mode when given; null after the last entry.
const char* REN2_FindFirstModeStr(unsigned& cursor, unsigned* mode, char* buf = nullptr,
                                  unsigned len = 0);
const char* REN2_FindNextModeStr(unsigned& cursor, unsigned* mode, char* buf = nullptr,
                                 unsigned len = 0);
// Reads the names from the strings when the first one is still empty (the render's start does).
void REN2_InitModeStrings();
