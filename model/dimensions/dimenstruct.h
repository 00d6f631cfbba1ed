#pragma once
// The dimension record: the style, tolerance, text and plane settings of one dimension. The same
// plain value is the payload of a dimension standard, the template the dimension tools copy into
// new dimensions, the unit of a dimension's undo and the body of its file record, so it is copied
// whole; the text items and the tolerance-frame data it points at are owned by the dimension
// that holds the record, never by the record.

#include "foundation/geometry/pt3d.h"

#include <cstdint>

class TextClass;
struct GDTDimData;

// Text slots: the slot index is the text's role.
inline constexpr short kDimTextSlots = 55;
inline constexpr short kDimTextValue = 0;     // the value
inline constexpr short kDimTextUpperTol = 1;  // upper tolerance or second limit
inline constexpr short kDimTextLowerTol = 2;  // lower tolerance
inline constexpr short kDimTextNumerator = 3; // fraction numerator
inline constexpr short kDimTextDenominator = 4;
inline constexpr short kDimTextSuffix = 5;
inline constexpr short kDimTextPrefix = 6;
inline constexpr short kDimTextDualValue = 7; // second value of a dual stacked dimension

// dimFlags bits.
inline constexpr uint16_t kDimFlagSwapEnds = 0x01;    // linked linear: start and end swapped
inline constexpr uint16_t kDimFlagAlignedText = 0x02; // texts along the dimension
inline constexpr uint16_t kDimFlagStackedFraction = 0x04;
inline constexpr uint16_t kDimFlagScaleWithText = 0x08;
inline constexpr uint16_t kDimFlagOrdinateOrigin = 0x10;
inline constexpr uint16_t kDimFlagSketch = 0x20; // a driving dimension of a sketch
inline constexpr uint16_t kDimFlagInlineFraction = 0x40;

// The stroke font: the font id of new dimension texts.
inline constexpr short kDimStrokeFontId = 32000;

struct DimenStruct {
    uint16_t dimStandard = 0; // 0xFFFF: only the name identifies the standard
    char dimStdLabel[33] = {};
    double witnessOver = 0.0;
    double witnessGap = 0.0;
    double textOffset = 0.0;
    double nextOffset = 0.0;
    double firstOffset = 0.0;
    int16_t toleranceType = 0;
    int16_t dimNumDecimals = 0;
    int16_t tolNumDecimals = 0;
    uint8_t textPlacement = 0;
    int16_t dimLeadingZeros = 0;
    int16_t dimTrailingZeros = 0;
    int16_t tolLeadingZeros = 0;
    int16_t tolTrailingZeros = 0;
    int16_t displayUnits = 0; // -1: the drawing's default units
    uint16_t arrowType = 0;   // only the low byte is used
    double arrowLeader = 0.0;
    double arrowHeight = 0.0;
    double arrowWidth = 0.0;
    double tolTextPercent = 0.0;
    double tolUpper = 0.0;
    double tolLower = 0.0; // signed: a deviation below the value is negative
    int16_t dimLineInside = 0;
    int16_t witnessStart = 0;
    int16_t witnessEnd = 0;
    Pt3D xAxis, yAxis, zAxis; // zero until initialised
    TextClass* textPtr[kDimTextSlots] = {};
    int16_t fontId = 0;
    uint8_t fontStyle = 0;
    double textHeight = 0.0;
    double scale = 0.0;
    uint8_t valueInText = 0;
    uint16_t dimFlags = 0;
    GDTDimData* gdtData = nullptr;
    int16_t legacySectionStyle = 0;

    // Stores the standard's index and returns the previous one; standard 8 sets the stacked
    // fraction bit, standards below 8 clear it, standard 9 sets the inline fraction bit.
    uint16_t SetDimStandard(uint16_t index);
    uint16_t GetDimStandard() const { return dimStandard; }
    // Copies at most 32 characters; returns the stored label.
    char const* SetDimStdLabel(char const* label);
    // Copies the label into buffer (size - 1 characters at most); the stored label itself when
    // no buffer or size is given.
    char const* GetDimStdLabel(char* buffer = nullptr, unsigned size = 0) const;
    bool IsStackedFraction() const {
        return dimStandard == 8 || (dimFlags & kDimFlagStackedFraction) != 0;
    }
    bool IsInlineFraction() const {
        return dimStandard == 9 || (dimFlags & kDimFlagInlineFraction) != 0;
    }
};
