#pragma once
// The font table and the glyph contour records, which the platform fills: the table at start-up
// (entry 0 the system font, entry 1 the stroke font "Plotter" (32000), then the installed
// families), the contour records of a text through its outline routine; the text owns and frees
// them.

#include "foundation/geometry/dpt3d.h"

#include <cstdint>
#include <cstring>
#include <vector>

// One font-table record.
struct FontTableData {
    char name[80] = {}; // outline families carry the prefix "<O"
    short fontId = 0;   // the platform font number, 32000 for the stroke font
    short trueType = 0; // nonzero for an outline family
    short used = 0;     // nonzero while the drawing uses the family
};
using FontEntry = FontTableData;

class FontTable {
public:
    // Appends a record (the name cut to 79 characters, empty when null); its index.
    short Add(const char* name, short fontId, short trueType, short used) {
        FontTableData e;
        if (name) std::strncpy(e.name, name, sizeof e.name - 1);
        e.fontId = fontId;
        e.trueType = trueType;
        e.used = used;
        m_entries.push_back(e);
        return static_cast<short>(m_entries.size() - 1);
    }
    short Qty() const { return static_cast<short>(m_entries.size()); }
    // The record at index, or a shared empty record for an index without one.
    FontTableData& operator[](short index) {
        if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) {
            static FontTableData error;
            error = FontTableData();
            return error;
        }
        return m_entries[static_cast<size_t>(index)];
    }
    void Clear() { m_entries.clear(); }
    // The first index of the installed families.
    static constexpr short kFirstFont = 2;

private:
    std::vector<FontTableData> m_entries;
};

inline FontTable gFontTable;

// One closed contour of a glyph outline: points at text size 120 with their on-curve flags
// (1 on the outline, 0 a quadratic control point), and whether it turns the way holes do. The
// arrays come from the checked allocator (SafeMalloc) and are freed with SafeFree.
struct Contour {
    DPt3D* points = nullptr;
    unsigned char* onCurve = nullptr;
    int32_t pointCount = 0;
    unsigned char inner = 0;
};

// The contours of one character.
struct CharContours {
    Contour* contours = nullptr;
    int32_t count = 0;
};
