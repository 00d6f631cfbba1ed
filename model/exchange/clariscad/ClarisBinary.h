#pragma once
// The big-endian primitives of ClarisCAD drawings: readers from the open file and from a cursor
// into a memory block, the 16.16 fixed-point point and rectangle every record uses, and the
// single-precision point fixed points are converted into.

#include <cstdint>
#include <cstdio>

namespace ClarisCad {

// Whether the host stores numbers least significant byte first (tested once).
bool bin_swapped();

// Readers from the stream: 0 for a null stream; missing bytes at the end of the file read as 0.
long BIN_read_char(FILE* file);
long BIN_read_short(FILE* file);
long BIN_read_long(FILE* file);
long BIN_read_pointer(FILE* file);
double BIN_read_double(FILE* file);
// The bytes read; 0 for length <= 0; -1 when nothing was read at the end of the file or on a
// stream error.
long BIN_read_string(FILE* file, void* buffer, long length);
void BIN_close_file(FILE* file);

// Readers from a cursor (advanced past what was read): 0 for a null cursor; a null byte pointer
// gives 0 for every byte. The caller keeps the cursor inside its block.
long BINBUF_read_short(const unsigned char** cursor);
long BINBUF_read_long(const unsigned char** cursor);
long BINBUF_read_pointer(const unsigned char** cursor);

// A 16.16 fixed value as a float, exact for negative values too.
float FixToFloat(int64_t value);

} // namespace ClarisCad

// A point in QuickDraw order: v (y down) then h.
struct FixPnt {
    int32_t v = 0;
    int32_t h = 0;
    bool Read(const unsigned char** cursor);
};

// A rectangle in QuickDraw order: top, left, bottom, right.
struct FixRct {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int32_t ftop() const { return top; }
    int32_t fleft() const { return left; }
    int32_t fbot() const { return bottom; }
    int32_t frght() const { return right; }
    // True only when the stream advanced by exactly 16 bytes.
    bool Read(FILE* file);
    bool Read(const unsigned char** cursor);
};

namespace ClarisCad {

struct Pt3D {
    float x = 0, y = 0, z = 0;
    Pt3D() = default;
    Pt3D(float px, float py, float pz) : x(px), y(py), z(pz) {}
    // Still in points with y down: x from h, y from v.
    explicit Pt3D(const FixPnt& p) : x(FixToFloat(p.h)), y(FixToFloat(p.v)), z(0) {}
};

} // namespace ClarisCad
