#pragma once
// The drawing state of a port, as each window content and each off-screen world keeps its own:
// the pen (size, pattern, transfer mode, position), the background pattern, the foreground
// colour and the text settings. The background colour is the window's backColor.

#include "platform/system/sys_types.h"

#include <cstdint>

// An 8 x 8 one-bit pattern, one byte per row from the top, the most significant bit leftmost.
struct Pattern {
    uint8_t pat[8] = {};
};

// Pen transfer modes: the pattern's 1 bits take the foreground colour and its 0 bits the
// background (copy), only the 1 bits are painted (or), the 1 bits invert the destination (xor)
// or take the background colour (bic).
inline constexpr short patCopy = 8;
inline constexpr short patOr = 9;
inline constexpr short patXor = 10;
inline constexpr short patBic = 11;
// Text transfer modes.
inline constexpr short srcCopy = 0;
inline constexpr short srcOr = 1;
inline constexpr short srcXor = 2;
inline constexpr short srcBic = 3;

// Text style bits.
inline constexpr unsigned char kFaceBold = 1;
inline constexpr unsigned char kFaceItalic = 2;
inline constexpr unsigned char kFaceUnderline = 4;
inline constexpr unsigned char kFaceOutline = 8;
inline constexpr unsigned char kFaceShadow = 16;
inline constexpr unsigned char kFaceCondense = 32;
inline constexpr unsigned char kFaceExtend = 64;

struct SysPortState {
    short penMode = patCopy;
    short penSize = 1; // square
    Pattern penPat{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    Pattern bkPat;
    Point penLoc;
    unsigned short foreColor[3] = {0, 0, 0}; // 16 bits a channel
    short txFont = 0;
    short txSize = 0; // 0: the default size, 12
    unsigned char txFace = 0;
    short txMode = srcOr;
};
