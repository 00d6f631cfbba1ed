/*
 * Checks how a dimension record gets a standard's values, first as a fresh record through
 * DIMEN_InitDimenStruct and then over a record in use through DIMEN_StandardInitData. The expected
 * numbers sit in one table of columns, which a loop compares field by field with the filled
 * record. Both calls run here without a table of standards, so the values come from the code
 * itself. The global gDimenData is an input too: its tolerance kind decides the sign of the lower
 * tolerance.
 */
#include "model/dimensions/dimendefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts and ends with a zero-filled default record.
class DimenDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { gDimenData = DimenStruct{}; }
    void TearDown() override { gDimenData = DimenStruct{}; }
};

// One row of expectations: id is the number passed in, standard the number the record must report.
// They differ for 12, which names no standard and so comes back as 0.
struct Column {
    unsigned short id;
    unsigned short standard; // dimStandard afterwards
    uint16_t arrowType;
    double arrowHeight, arrowWidth, arrowLeader, witnessOver, witnessGap, nextOffset, firstOffset;
    int placement, dimLeading, tolLeading, lineInside;
    double tolPercent;
    uint16_t flags;
    int16_t toleranceType; // after a base record of kind 1
};

constexpr double k24 = 1.0 / 24.0;
// Apart from their ids, rows 0 and 12 repeat the values of row 1, which "no standard" falls back
// to. Row 8 differs from row 1 by its flag, and row 9 by its flag and tolerance kind.
const Column kColumns[] = {
    {1, 1, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0, 1},
    {2, 2, 1, 0.125, 0.25, 0.197, 0.049, 0.0, 0.276, 0.394, 3, 1, 1, 1, 0.7, 0, 1},
    {3, 3, 1, 0.125, 0.38, 0.375, 0.05, 0.0, 0.375, 0.375, 3, 1, 1, 0, 1.0, 0, 1},
    {4, 4, 1, 0.125, 0.28, 0.197, 0.049, 0.0, 0.276, 0.394, 3, 1, 1, 1, 0.7, 0, 1},
    {5, 5, 6, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 3, 0, 0, 0, 1.0, 0, 1},
    {6, 6, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0, 1},
    {7, 7, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0, 1},
    {8, 8, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0x04, 1},
    {9, 9, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0x40, 9},
    {0, 0, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0, 1},
    {12, 0, 1, k24, 0.125, 0.375, 0.05, 0.05, 0.375, 0.375, 1, 0, 0, 0, 1.0, 0, 1},
};

TEST_F(DimenDefaultsTest, EveryStandardStartsFromTheBaseValuesAndItsColumn) {
    for (Column const& c : kColumns) {
        SCOPED_TRACE("standard " + std::to_string(c.id));
        DimenStruct r;
        // Dirty the label and the units first, so the checks for an empty label and -1 prove that
        // the call overwrites an old record.
        r.dimStdLabel[0] = 'X';
        r.displayUnits = 4;
        DIMEN_InitDimenStruct(&r, c.id);
        EXPECT_EQ(r.dimStandard, c.standard);
        EXPECT_EQ(r.arrowType, c.arrowType);
        EXPECT_DOUBLE_EQ(r.arrowHeight, c.arrowHeight);
        EXPECT_DOUBLE_EQ(r.arrowWidth, c.arrowWidth);
        EXPECT_DOUBLE_EQ(r.arrowLeader, c.arrowLeader);
        EXPECT_DOUBLE_EQ(r.witnessOver, c.witnessOver);
        EXPECT_DOUBLE_EQ(r.witnessGap, c.witnessGap);
        EXPECT_DOUBLE_EQ(r.textOffset, 0.088);
        EXPECT_DOUBLE_EQ(r.nextOffset, c.nextOffset);
        EXPECT_DOUBLE_EQ(r.firstOffset, c.firstOffset);
        EXPECT_EQ(r.textPlacement, c.placement);
        EXPECT_EQ(r.dimLeadingZeros, c.dimLeading);
        EXPECT_EQ(r.tolLeadingZeros, c.tolLeading);
        EXPECT_EQ(r.dimTrailingZeros, 0);
        EXPECT_EQ(r.tolTrailingZeros, 0);
        EXPECT_EQ(r.dimLineInside, c.lineInside);
        EXPECT_DOUBLE_EQ(r.tolTextPercent, c.tolPercent);
        EXPECT_DOUBLE_EQ(r.tolUpper, 0.001);
        EXPECT_DOUBLE_EQ(r.tolLower, -0.001);
        EXPECT_EQ(r.dimFlags, c.flags);
        EXPECT_EQ(r.toleranceType, c.toleranceType);
        // The base values.
        EXPECT_STREQ(r.dimStdLabel, "");
        EXPECT_EQ(r.displayUnits, -1);
        EXPECT_EQ(r.dimNumDecimals, 3);
        EXPECT_EQ(r.tolNumDecimals, 3);
        EXPECT_EQ(r.witnessStart, 1);
        EXPECT_EQ(r.witnessEnd, 1);
        EXPECT_EQ(r.fontId, kDimStrokeFontId);
        EXPECT_DOUBLE_EQ(r.textHeight, 0.25);
        EXPECT_DOUBLE_EQ(r.scale, 1.0);
        EXPECT_EQ(r.valueInText, 1);
        EXPECT_DOUBLE_EQ(r.xAxis.x, 1.0);
        EXPECT_DOUBLE_EQ(r.yAxis.y, 1.0);
        EXPECT_DOUBLE_EQ(r.zAxis.z, 1.0);
    }
}

TEST_F(DimenDefaultsTest, LowerToleranceIsPositiveOnlyForDefaultToleranceKindFour) {
    for (int16_t kind : {0, 1, 3, 4, 5, 9}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // The sign follows this global default, not the standard's own kind: with 4 here, even
        // standard 9, whose column sets kind 9, gets 0.001.
        gDimenData.toleranceType = kind;
        for (unsigned short id = 0; id <= 10; ++id) {
            DimenStruct r;
            DIMEN_InitDimenStruct(&r, id);
            EXPECT_DOUBLE_EQ(r.tolLower, kind == 4 ? 0.001 : -0.001) << "id " << id;
        }
    }
}

TEST_F(DimenDefaultsTest, WithoutATableApplyingAStandardWritesOnlyItsColumn) {
    DimenStruct r;
    DIMEN_InitDimenStruct(&r, 1);
    // These fields lie outside the column and get values unlike the base ones, such as 2 decimals
    // for 3, so a reset would show. dimFlags is part of the column and must be cleared.
    r.SetDimStdLabel("Mine");
    r.dimNumDecimals = 2;
    r.fontId = 7;
    r.textHeight = 0.5;
    r.witnessStart = 0;
    r.toleranceType = 5;
    r.dimFlags = kDimFlagAlignedText;
    DIMEN_StandardInitData(&r, 2, 1);
    EXPECT_EQ(r.dimStandard, 2);
    EXPECT_DOUBLE_EQ(r.arrowWidth, 0.25);
    EXPECT_EQ(r.textPlacement, 3);
    EXPECT_EQ(r.dimFlags, 0);
    EXPECT_STREQ(r.dimStdLabel, "Mine");
    EXPECT_EQ(r.dimNumDecimals, 2);
    EXPECT_EQ(r.fontId, 7);
    EXPECT_DOUBLE_EQ(r.textHeight, 0.5);
    EXPECT_EQ(r.witnessStart, 0);
    EXPECT_EQ(r.toleranceType, 5);

    // Standard 9 also sets the tolerance kind, here from 5 to 9, along with the inline fraction
    // flag.
    DIMEN_StandardInitData(&r, 9, 0);
    EXPECT_EQ(r.toleranceType, 9);
    EXPECT_TRUE(r.IsInlineFraction());
    DIMEN_StandardInitData(&r, 40, 0);
    EXPECT_EQ(r.dimStandard, 0);
    EXPECT_EQ(r.dimFlags, 0);
    EXPECT_EQ(r.toleranceType, 9); // "no standard" keeps the kind
    // Null records must be accepted; the test passes by returning.
    DIMEN_InitDimenStruct(nullptr, 3);
    DIMEN_StandardInitData(nullptr, 3, 1);
}

} // namespace
