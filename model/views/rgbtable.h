#pragma once
// The named colour table: 512 entries of a colour and a name, the one instance made by the
// shell at start-up and reached through rgbTable. Entries 0 to 255 are the listed colours (nine
// built-ins, a grey ramp, the user's colours from "RGB.txt" from StartNdx on); 256 to 511 take
// the colours that drawings use and the table lacked, and are emptied when a drawing window
// closes. An entry whose name is empty is free. Callers read and write entries directly.

#include "model/entities/pen.h"

#include <cstdint>

struct RGB_ENTRYtag {
    RGB8 color;
    char name[80];
};

class RGBTableClass {
public:
    static constexpr int32_t kSize = 512;
    static constexpr int32_t kListed = 256;

    // Zeroes the entries, lays down the grey ramp and the built-ins and reads the colour file
    // into the entries from 9 on.
    RGBTableClass();
    ~RGBTableClass() = default;
    RGBTableClass(RGBTableClass const&) = delete;
    RGBTableClass& operator=(RGBTableClass const&) = delete;

    // The index of the first entry before the first free one whose channels each lie within
    // tolerance of the colour. Without a match: notFound, except that -512 registers the colour
    // in the free entry where the scan stopped (named by its channels) and gives its index, or
    // -1 when no entry is free.
    int32_t RGBToIndex(short r, short g, short b, int32_t notFound, unsigned char tolerance);
    int32_t RGBToIndex(RGB8 const& c, int32_t notFound, unsigned char tolerance);
    // Stores the colour and the name (at most 79 characters; null names it by its channels).
    // 0 for an index outside 0 to 511.
    short SetRGB(int32_t index, short r, short g, short b, const char* name);
    // The first of all 512 entries whose name equals name without regard to case (an empty
    // name finds the first free entry); notFound without a match or for a null name.
    int32_t NameToIndex(const char* name, int32_t notFound) const;
    // The colour of an index; black outside 0 to 511, with ok (when given) 1 or 0.
    RGB8 IndexToRGB(int32_t index, short* ok) const;
    // The name of the colour's entry, or its channels when the table has none, into buffer (at
    // most length bytes; a null buffer or length 0 uses the table's own 80-byte buffer, which
    // the next such call overwrites). Returns the text written.
    const char* RGBToName(RGB8 const& c, char* buffer, unsigned length, unsigned char tolerance);
    // Empties entries 256 to 511.
    void ClearOtherColors();
    // Writes entries StartNdx to 255 into the colour file; false when it cannot be written (the
    // old file then stays as it was).
    bool WriteTableToFile();
    // Reads the colour file into the entries from start on; always 1.
    short ReadTableFromFile(int32_t start);

    int32_t count = kListed; // entries that colour lists show
    RGB_ENTRYtag entries[kSize];

private:
    char m_nameBuffer[80] = {};
};

// The table; null before start-up.
inline RGBTableClass* rgbTable = nullptr;

// The first index the colour file covers: 0 until the file is opened for reading.
extern int32_t StartNdx;

// prefix, the channels as "r,g,b", then suffix into buffer (at most length bytes with the
// terminator). An appended piece that does not fit is cut; the empty text comes back for a null
// buffer, a length of 0, or a buffer already full when the numbers or the suffix come.
const char* RGB_FmtStr(short r, short g, short b, char* buffer, unsigned length,
                       const char* prefix = nullptr, const char* suffix = nullptr);
const char* RGB_FmtStr(RGB8 const& c, char* buffer, unsigned length, const char* prefix = nullptr,
                       const char* suffix = nullptr);
