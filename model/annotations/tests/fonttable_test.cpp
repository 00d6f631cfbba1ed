// The font table's records and error entry, and the line font table's dash lists.

#include "model/annotations/fonttable.h"
#include "model/annotations/penstyles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FontTable, RecordsAndTheErrorEntry) {
    FontTable t;
    // Add answers the index of the new record, counting from 0.
    EXPECT_EQ(t.Add("Plotter", 32000, 0, 0), 0);
    // Longer than a record's name can hold: of the 90 characters the first 79 are kept. A null
    // name is stored as an empty one.
    const std::string longName(90, 'f');
    EXPECT_EQ(t.Add(longName.c_str(), 1030, 1, 0), 1);
    EXPECT_EQ(t.Add(nullptr, 7, 0, 1), 2);
    EXPECT_EQ(t.Qty(), 3);
    EXPECT_STREQ(t[0].name, "Plotter");
    EXPECT_EQ(std::string(t[1].name), std::string(79, 'f'));
    EXPECT_EQ(t[1].trueType, 1);
    EXPECT_STREQ(t[2].name, "");
    EXPECT_EQ(t[2].used, 1);
    // A bad index gives an empty record, also after a caller wrote into it.
    t[9].fontId = 5;
    // Below the range, just past the last record, and the index written to above, whose 5 must not
    // come back.
    for (short bad : {short(-1), short(3), short(9)}) {
        EXPECT_STREQ(t[bad].name, "");
        EXPECT_EQ(t[bad].fontId, 0);
    }
}

TEST(LineFontTable, DashListsScaleAndFallBackToSolid) {
    const double values[12] = {0.5, -0.25, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The line font table is shared, so the new font's index is derived from the size before
    // adding, not from a fixed number.
    const long before = LFM_GetTableSize();
    ASSERT_EQ(LFM_AddFont("TestDash", "- - -", 2, values), 1);
    const long id = LFM_GetTableSize() - 1;
    EXPECT_EQ(id, before);
    // Slot 0 receives the count and the scaled values follow: with scale 2, 0.5 becomes 1.0 and
    // -0.25 becomes -0.5. Ten slots hold the count and at most 9 values.
    double out[10] = {};
    LFM_GetParams(id, 2, out);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1.0);
    EXPECT_EQ(out[2], -0.5);
    LFM_GetParams(9999, 2, out);
    EXPECT_EQ(out[0], 0) << "beyond the table: the solid font";
    LFM_GetParams(-1, 2, out);
    EXPECT_EQ(out[0], 0);

    EXPECT_EQ(LFM_AddFont("TestDash", "", 1, values), 0) << "the name is taken";
    EXPECT_EQ(LFM_AddFont("Empty", "", 0, values), 0) << "no values";
    ASSERT_EQ(LFM_AddFont("TestTwelve", "", 12, values), 1);
    LFM_GetParams(LFM_GetTableSize() - 1, 1, out);
    EXPECT_EQ(out[0], 9) << "the first 9 values are kept";
}

} // namespace
