#pragma once
// The program's own outline family of geometric tolerance symbols, "ZevedUvuruzaGDT": no
// installed face holds these symbols, so the platform builds a TrueType face of 37 glyphs drawn
// from lines and arcs, at the codes the symbol font's section of "gdt.ini" lists. It is listed,
// measured, drawn, printed and traced like any installed family.

#include <vector>

inline constexpr char const* kSysGDTFamily = "ZevedUvuruzaGDT";
// The face's file name in the family list; it is opened from memory.
inline constexpr char const* kSysGDTFaceFile = "builtin:ZevedUvuruzaGDT";
inline constexpr int kSysGDTGlyphs = 37;

// The character code of each symbol id (0 to 36), as "gdt.ini" ships them.
int SYS_GDTSymbolCode(int id);
// The TrueType font, built once.
std::vector<unsigned char> const& SYS_GDTFontData();
