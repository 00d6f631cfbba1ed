#pragma once
// The data of a geometric tolerance callout (dimension subtype 104): the size callout and the two
// frame rows with their datums, as plain values, and their file records. The cell fields are
// the layout's working data and never stored.

#include "foundation/geometry/pt3d.h"

#include <cstdint>

// The record layer's answers.
inline constexpr short kGDTRecordOk = 101;
inline constexpr short kGDTRecordFailed = 102;

struct GDTIntervalData {
    int16_t intervalType = -1; // 1 per length, 2 per area
    double interval1 = 0.0;
    double interval2 = 0.0;
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode);
};

struct GDTDatumRefs {
    int16_t layout = -1; // -1 none (nor the following ones), 1 one datum, 2 two
    char ref1[4] = {};
    char ref2[4] = {};
    int16_t matCond1 = -1;
    int16_t matCond2 = -1;
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode);
};

struct GDTFeatureData {
    int16_t geomCharac = -1; // 1 to 14; -1 no such row; 0 no symbol
    int16_t tolShape = -1;   // 1 diameter
    double tolValue = 0.0;
    GDTIntervalData unitBasis;
    int16_t matCond = -1;
    int16_t modOther = -1;
    int16_t projZone = -1;
    double projHeight = 0.0;
    GDTDatumRefs datums[3];
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode);
};

struct GDTDimData {
    int16_t showLeader = 1;
    int16_t suppressSize = 0;
    int16_t tolFormat = 13;
    int16_t repeatQty = 0;
    int16_t feature = -1;
    double sizeValue1 = 0.0;
    double sizeValue2 = 0.0;
    double sizeValue3 = 0.0;
    int16_t minMaxAvg = -1;
    int16_t tolType = -1;
    int16_t isRef = 0;
    int16_t frameStyle = 1;
    int16_t allAround = 0;
    GDTFeatureData features[2];
    Pt3D cellOrigin{0, 0, 0};
    double cellWidth[7] = {};
    double rowHeight = 0.0;
    short Write(long file, char mode, short version) const;
    short Read(long file, char mode);
};

// The tolerance block of a subtype-104 dimension record: a 16-bit 1, then the data record.
short GDT_WriteBlock(GDTDimData const* data, long file, char mode, short version);
// Reads the block into a new record (*out, owned by the caller; null when it could not be made).
// Each nested record must be of version 1; any other version fails the block with a message
// naming it.
short GDT_ReadBlock(long file, char mode, GDTDimData** out);

// 1 when s is non-empty and holds only the 23 datum letters (capitals without I, O and Q).
short GDT_IsValidDatum(char const* s);
