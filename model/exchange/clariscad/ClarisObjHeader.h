#pragma once
// The 32-byte header every ClarisCAD object starts with, decoded from its layer's object data.

#include "model/exchange/clariscad/ClarisBinary.h"

#include <cstdint>

struct DPObj {
    FixRct extents;     // including the pen
    int16_t flags = 0;  // type in bits 0-4
    int16_t pen = 0;    // low byte: the 1-based pen number
    int16_t colour = 0; // low byte: the colour index when bit 14 is set
    int16_t fill = 0;
    int32_t data = 0; // top byte: the dash number
    int32_t spare = 0;

    // Reads 32 bytes from the cursor; false for a null cursor.
    bool Read(const unsigned char** cursor) {
        if (!cursor || !extents.Read(cursor)) return false;
        flags = int16_t(ClarisCad::BINBUF_read_short(cursor));
        pen = int16_t(ClarisCad::BINBUF_read_short(cursor));
        colour = int16_t(ClarisCad::BINBUF_read_short(cursor));
        fill = int16_t(ClarisCad::BINBUF_read_short(cursor));
        data = int32_t(ClarisCad::BINBUF_read_long(cursor));
        spare = int32_t(ClarisCad::BINBUF_read_long(cursor));
        return true;
    }

    int ObjType() const { return flags & 0x1F; }
    bool IsHorizontal() const { return flags & 0x20; }
    bool IsVertical() const { return flags & 0x40; }
    bool IsPolyClosed() const { return flags & 0x20; }
    bool IsPolySmooth() const { return flags & 0x40; }
    bool RoundEnds() const { return flags & 0x20; }
    bool IsSpline() const { return flags & 0x80; }
    bool IsDeleted() const { return flags & 0x200; }
    bool Locked() const { return flags & 0x2000; }
    bool Extended() const { return flags & 0x4000; }
    bool Rotated() const { return flags < 0; }
    // Bits no writer of the format sets: a header that carries them was damaged.
    bool UndefinedFlags() const { return flags & 0x1D00; }
    int ObjPen() const { return pen & 0xFF; }
    int ColorIndex() const { return (colour & 0x4000) ? (colour & 0xFF) : 0; }
    int FillPattern() const { return fill; }
    int32_t ObjData() const { return data; }
    int DashInfo() const { return int(static_cast<int8_t>(uint32_t(data) >> 24)); }
};
