/*
 * Fills dimension records with style values, either from the constant columns below or from the
 * standards table behind gDimStdDefs. The table is itself built on DIMEN_InitDimenStruct: the
 * columns give the starting values, and the standards files then replace some of them.
 * DIMEN_StandardInitData copies from the finished table and falls back to the columns while there
 * is none. The sign of the lower tolerance depends on gDimenData.toleranceType at the moment a
 * column is applied, so that global has to be set first.
 */
#include "model/dimensions/dimendefaults.h"

#include "model/dimensions/dimenstandards.h"

#include <cstring>

DimenStruct gDimenData;

namespace {

// One column of built-in values; index 0 is "no standard", 1 to 9 the built-in standards.
struct BuiltIn {
    // The columns are brace lists without field names, so a field moved or inserted here shifts
    // the values in them.
    uint16_t arrowType;
    double arrowHeight, arrowWidth, arrowLeader;
    double witnessOver, witnessGap, textOffset, nextOffset, firstOffset;
    uint8_t textPlacement;
    int16_t dimLeadingZeros, dimTrailingZeros, tolLeadingZeros, tolTrailingZeros;
    int16_t dimLineInside;
    double tolTextPercent;
};

// A third of the 0.125 arrow width, which makes these arrows three times as long as they are high.
constexpr double kTwentyFourth = 1.0 / 24.0;

constexpr BuiltIn kAnsi{
    1, kTwentyFourth, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 1, 0, 0, 0, 0, 0, 1.0};
constexpr BuiltIn kDin{1,     0.125, 0.25, 0.197, 0.049, 0.0, 0.088, 0.276,
                       0.394, 3,     1,    0,     1,     0,   1,     0.7};
constexpr BuiltIn kIso{1,     0.125, 0.38, 0.375, 0.05, 0.0, 0.088, 0.375,
                       0.375, 3,     1,    0,     1,    0,   0,     1.0};
// Equal to DIN except for the arrow width, 0.28 instead of 0.25.
constexpr BuiltIn kJis{1,     0.125, 0.28, 0.197, 0.049, 0.0, 0.088, 0.276,
                       0.394, 3,     1,    0,     1,     0,   1,     0.7};
// Equal to ANSI except for arrow kind 6 and text placement 3.
constexpr BuiltIn kArchitecture{
    6, kTwentyFourth, 0.125, 0.375, 0.05, 0.05, 0.088, 0.375, 0.375, 3, 0, 0, 0, 0, 0, 1.0};
// Dual, fraction and "no standard" share the ANSI lengths.
constexpr BuiltIn kOther = kAnsi;

// Takes any id: 0, the ids 6 to 9 and those above 9 all end in the default column.
BuiltIn const& Column(unsigned short id) {
    switch (id) {
    case 1:
        return kAnsi;
    case 2:
        return kDin;
    case 3:
        return kIso;
    case 4:
        return kJis;
    case 5:
        return kArchitecture;
    default:
        return kOther;
    }
}

// Leaves the record's tolerance kind, decimals, font and extension-line switches as they are; a
// caller that wants them fresh goes through DIMEN_InitDimenStruct.
void ApplyColumn(BuiltIn const& c, DimenStruct* r) {
    r->arrowType = c.arrowType;
    r->arrowHeight = c.arrowHeight;
    r->arrowWidth = c.arrowWidth;
    r->arrowLeader = c.arrowLeader;
    r->witnessOver = c.witnessOver;
    r->witnessGap = c.witnessGap;
    r->textOffset = c.textOffset;
    r->nextOffset = c.nextOffset;
    r->firstOffset = c.firstOffset;
    r->textPlacement = c.textPlacement;
    r->dimLeadingZeros = c.dimLeadingZeros;
    r->dimTrailingZeros = c.dimTrailingZeros;
    r->tolLeadingZeros = c.tolLeadingZeros;
    r->tolTrailingZeros = c.tolTrailingZeros;
    r->dimLineInside = c.dimLineInside;
    r->tolTextPercent = c.tolTextPercent;
    r->tolUpper = 0.001;
    // Tolerance kind 4 shows the lower deviation as a magnitude, so it is stored positive there.
    r->tolLower = gDimenData.toleranceType == 4 ? 0.001 : -0.001;
}

} // namespace

void _InitOther(DimenStruct* record) {
    if (!record) return;
    ApplyColumn(kOther, record);
    record->dimStandard = 0;
    record->dimFlags = 0;
}

void _StandardInitData(unsigned short id, DimenStruct* record) {
    if (!record) return;
    if (id < 1 || id > 9) {
        _InitOther(record);
        return;
    }
    ApplyColumn(Column(id), record);
    record->dimStandard = id;
    record->dimFlags = 0;
    // Only the two fraction standards force a tolerance kind. It is set after ApplyColumn, so it
    // has no influence on the sign of tolLower, which follows gDimenData and not this record.
    if (id == 8) {
        record->dimFlags = kDimFlagStackedFraction;
        record->toleranceType = 1;
    } else if (id == 9) {
        record->dimFlags = kDimFlagInlineFraction;
        record->toleranceType = 9;
    }
}

void DIMEN_InitDimenStruct(DimenStruct* record, unsigned short id) {
    if (!record) return;
    *record = DimenStruct{};
    record->displayUnits = -1;
    record->toleranceType = 1;
    record->dimNumDecimals = 3;
    record->tolNumDecimals = 3;
    record->witnessStart = 1;
    record->witnessEnd = 1;
    record->xAxis = Pt3D(1, 0, 0);
    record->yAxis = Pt3D(0, 1, 0);
    record->zAxis = Pt3D(0, 0, 1);
    record->fontId = kDimStrokeFontId;
    record->fontStyle = 0;
    record->textHeight = 0.25;
    record->scale = 1.0;
    record->valueInText = 1;
    // Provisional, as _StandardInitData sets both fields again: id 12 is stored here and ends as
    // 0.
    record->dimStandard = id;
    record->dimFlags = id == 8 ? kDimFlagStackedFraction : id == 9 ? kDimFlagInlineFraction : 0;
    _StandardInitData(id, record);
}

// Unlike _StandardInitData, this takes the label and the tolerance kind from the table for every
// id found there. Fields that are not part of a standard, such as the axes and the scale, keep the
// record's values.
void DIMEN_StandardInitData(DimenStruct* record, unsigned short id, short withFont) {
    if (!gDimStdDefs) {
        _StandardInitData(id, record);
        return;
    }
    if (!record) return;
    const DimStdDefItem* item = gDimStdDefs->Data(id, nullptr);
    if (!item) {
        // An id that is not in the table, such as that of a deleted standard, turns the record
        // into "no standard".
        _InitOther(record);
        return;
    }
    const DimenStruct& s = item->stdData;
    record->dimStandard = id;
    record->SetDimStdLabel(s.dimStdLabel);
    record->witnessOver = s.witnessOver;
    record->witnessGap = s.witnessGap;
    record->textOffset = s.textOffset;
    record->nextOffset = s.nextOffset;
    record->firstOffset = s.firstOffset;
    record->toleranceType = s.toleranceType;
    record->textPlacement = s.textPlacement;
    record->dimLeadingZeros = s.dimLeadingZeros;
    record->dimTrailingZeros = s.dimTrailingZeros;
    record->tolLeadingZeros = s.tolLeadingZeros;
    record->tolTrailingZeros = s.tolTrailingZeros;
    record->arrowType = s.arrowType;
    record->arrowLeader = s.arrowLeader;
    record->arrowHeight = s.arrowHeight;
    record->arrowWidth = s.arrowWidth;
    record->tolTextPercent = s.tolTextPercent;
    record->tolUpper = s.tolUpper;
    record->tolLower = s.tolLower;
    record->dimLineInside = s.dimLineInside;
    record->dimFlags = s.dimFlags;
    if (id >= 1 && id <= 5) {
        // The basic standards are never stacked fractions and leave decimals and extension
        // lines to the record.
        record->dimFlags &= static_cast<uint16_t>(~kDimFlagStackedFraction);
        return;
    }
    // Reached by the ids 6 to 9 and by the standards loaded from files; for 1 to 5 the return
    // above also means that withFont has no effect.
    record->dimNumDecimals = s.dimNumDecimals;
    record->tolNumDecimals = s.tolNumDecimals;
    record->witnessStart = s.witnessStart;
    record->witnessEnd = s.witnessEnd;
    if (withFont) {
        record->fontId = s.fontId;
        record->fontStyle = s.fontStyle;
        record->textHeight = s.textHeight;
    }
}
