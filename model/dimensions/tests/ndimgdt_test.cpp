// Tolerance callouts: the data record and its bytes, datums and symbol ids, the row count, the
// text items per format, the cells and offsets of the layout, and the frame's lines as drawn
// and exploded.
#include "model/dimensions/ndimgdt.h"

#include "foundation/base/kvolist.h"
#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "foundation/filestream/fileio_state.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/annotations/text.h"
#include "model/curves/circle.h"
#include "model/curves/line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// These values are the mode argument of the FILEIO calls and of WriteOther and ReadOther. Tests
// that loop over both run the same checks on the text form and on the binary form.
constexpr char kText = 1, kBinary = 2;

// The callout of the drawing fixture: position, diameter zone 0.05 at maximum material, datums
// A, B, C, and a size callout 2X diameter 10.00 +/- 0.02.
GDTDimData Fixture() {
    GDTDimData g;
    // Format 2 prints sizeValue2 as one plus/minus tolerance, here 0.02. The second row of
    // features keeps its default characteristic of -1, so this callout has a one-row frame.
    g.tolFormat = 2;
    g.repeatQty = 2;
    g.feature = 1;
    g.sizeValue1 = 10;
    g.sizeValue2 = 0.02;
    GDTFeatureData& f = g.features[0];
    f.geomCharac = 8;
    f.tolShape = 1;
    f.tolValue = 0.05;
    f.matCond = 1;
    char const* letters[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        f.datums[k].layout = 1;
        // A reference holds 4 chars, so at most three letters and the terminator. The bound of 4
        // makes snprintf cut longer text instead of writing past the field.
        std::snprintf(f.datums[k].ref1, 4, "%s", letters[k]);
    }
    return g;
}

// Builds a regenerated callout from g. p0 is the arrow point and p1 the knee of the leader. The
// defaults put the arrow point left of the knee, so the callout extends to the right.
std::unique_ptr<GDTDim> Callout(GDTDimData const& g, Pt3D p0 = Pt3D(0, 0, 0),
                                Pt3D p1 = Pt3D(1, 1, 0)) {
    auto d = std::make_unique<GDTDim>();
    *d->dimData.gdtData = g;
    // The tolerance format is kept both in the callout data and as the dimension's own tolerance
    // type, so the two are set to the same value here.
    d->ToleranceType(g.tolFormat);
    d->DimNumDecimals(2);
    d->DimTrailingZeros(1);
    d->TolTrailingZeros(1);
    d->dimData.arrowLeader = 0.25;
    d->dimData.textHeight = 0.2;
    const Pt3D pts[2] = {p0, p1};
    d->AssignPts(pts, 2);
    // Regen must come after the data, text settings and points. It makes the text items and fills
    // rowHeight, cellWidth and cellOrigin in the callout data, which the layout tests read back.
    d->Regen();
    return d;
}

// Returns the numbers of the text slots in use, in rising order, so a test can compare the whole
// set with a literal list and also notice a slot that should have stayed empty.
std::vector<short> Items(DimenClass const& d) {
    std::vector<short> out;
    for (short i = 0; i < kDimTextSlots; ++i)
        if (d.GetTextPtr(i)) out.push_back(i);
    return out;
}

TEST(GDTData, DefaultsAndTheDefaultBlockSequence) {
    const GDTDimData g;
    EXPECT_EQ(g.showLeader, 1);
    EXPECT_EQ(g.tolFormat, 13);
    EXPECT_EQ(g.frameStyle, 1);
    EXPECT_EQ(g.features[1].geomCharac, -1);
    EXPECT_EQ(g.features[0].datums[2].layout, -1);
    EXPECT_EQ(g.rowHeight, 0);
    // The block is read back one field at a time with the plain FILEIO readers, not with the
    // callout's own reader. A change of order or width made in the writer and the reader alike
    // would still fail here.
    for (char mode : {kText, kBinary}) {
        SCOPED_TRACE(int(mode));
        ScratchStream f;
        ASSERT_EQ(GDT_WriteBlock(&g, f.Handle(), mode, 10), kGDTRecordOk);
        f.Rewind();
        const long h = f.Handle();
        // The first 1 belongs to the block and the second is the version of the callout data.
        // BlockAt below looks for the same two numbers.
        EXPECT_EQ(FILEIO_read_short(h, mode), 1);
        EXPECT_EQ(FILEIO_read_short(h, mode), 1);
        EXPECT_EQ(FILEIO_read_char(h, mode), 'T');
        EXPECT_EQ(FILEIO_read_char(h, mode), 'F');
        // The 13 is the default tolFormat checked above.
        for (short v : {13, 0, -1})
            EXPECT_EQ(FILEIO_read_short(h, mode), v);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(FILEIO_read_double(h, mode), 0.0);
        EXPECT_EQ(FILEIO_read_short(h, mode), -1);
        EXPECT_EQ(FILEIO_read_short(h, mode), -1);
        EXPECT_EQ(FILEIO_read_char(h, mode), 'F');
        EXPECT_EQ(FILEIO_read_short(h, mode), 1);
        EXPECT_EQ(FILEIO_read_char(h, mode), 'F');
        // Both rows are written even though the default data has no characteristic in either, so
        // the length of the block does not depend on the number of rows in use.
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(FILEIO_read_short(h, mode), 1);
            EXPECT_EQ(FILEIO_read_short(h, mode), -1);
            EXPECT_EQ(FILEIO_read_short(h, mode), -1);
            EXPECT_EQ(FILEIO_read_double(h, mode), 0.0);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(FILEIO_read_short(h, mode), -1);
            EXPECT_EQ(FILEIO_read_double(h, mode), 0.0);
            // This 1 is the version of the nested unit basis record, which carries its own number
            // just as the row and each datum do.
            EXPECT_EQ(FILEIO_read_short(h, mode), 1);
            EXPECT_EQ(FILEIO_read_short(h, mode), -1);
            EXPECT_EQ(FILEIO_read_double(h, mode), 0.0);
            EXPECT_EQ(FILEIO_read_double(h, mode), 0.0);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(FILEIO_read_short(h, mode), 1);
                EXPECT_EQ(FILEIO_read_short(h, mode), -1);
                // An empty string is stored as the length 0 with nothing after it, so the next
                // read already gets the following field.
                EXPECT_EQ(FILEIO_read_short(h, mode), 0) << "empty first letters";
                EXPECT_EQ(FILEIO_read_short(h, mode), 0) << "empty second letters";
                EXPECT_EQ(FILEIO_read_short(h, mode), -1);
                EXPECT_EQ(FILEIO_read_short(h, mode), -1);
            }
        }
        EXPECT_FALSE(fileio_ReadFailed());
    }
}

TEST(GDTData, EveryFieldSurvivesTheDimensionRecordAtVersionsFourAndTen) {
    // The values set here and in the fixture differ from the defaults, and neighbours such as
    // matCond1 = 2 and matCond2 = 3 differ from each other. A field that is skipped or swapped
    // with its neighbour therefore shows up.
    GDTDimData g = Fixture();
    g.showLeader = 0, g.suppressSize = 1, g.sizeValue3 = -0.01, g.minMaxAvg = 4, g.tolType = 2;
    g.isRef = 1, g.frameStyle = 3, g.allAround = 1;
    g.features[0].modOther = 3, g.features[0].projZone = 1, g.features[0].projHeight = 12.5;
    g.features[0].unitBasis = {2, 1.5, 2.5};
    g.features[0].datums[1].layout = 2;
    std::snprintf(g.features[0].datums[1].ref2, 4, "DE");
    g.features[0].datums[1].matCond1 = 2, g.features[0].datums[1].matCond2 = 3;
    // Characteristic 0 is a real one, and -1 means none. A reader that took 0 for an empty row
    // would fail here.
    g.features[1].geomCharac = 0, g.features[1].tolValue = 0.01;
    for (short version : {4, 10})
        for (char mode : {kText, kBinary}) {
            SCOPED_TRACE(testing::Message() << version << " " << int(mode));
            GDTDim d;
            *d.dimData.gdtData = g;
            ScratchStream f;
            ASSERT_EQ(d.WriteOther(f.Handle(), mode, version), ENT_READ_KEEP);
            f.Rewind();
            // This is global state and not an argument, so it is put at the program's own version
            // before the read, whichever version the record was written for.
            FILE_OpenedLastBuildVer = FILEIO_PROGRAM_VERSION;
            // The target is a plain DimenClass with just its subtype set. It starts without
            // callout data, so a non-null gdtData afterwards was created by ReadOther.
            DimenClass back;
            back.m_flags.SetSubType(kDimSubGDT);
            ASSERT_EQ(back.ReadOther(f.Handle(), mode), ENT_READ_KEEP);
            ASSERT_NE(back.dimData.gdtData, nullptr);
            GDTDimData const& r = *back.dimData.gdtData;
            EXPECT_EQ(r.showLeader, 0);
            EXPECT_EQ(r.suppressSize, 1);
            EXPECT_EQ(r.tolFormat, 2);
            EXPECT_EQ(r.repeatQty, 2);
            EXPECT_EQ(r.feature, 1);
            EXPECT_DOUBLE_EQ(r.sizeValue1, 10);
            EXPECT_DOUBLE_EQ(r.sizeValue2, 0.02);
            EXPECT_DOUBLE_EQ(r.sizeValue3, -0.01);
            EXPECT_EQ(r.minMaxAvg, 4);
            EXPECT_EQ(r.tolType, 2);
            EXPECT_EQ(r.isRef, 1);
            EXPECT_EQ(r.frameStyle, 3);
            EXPECT_EQ(r.allAround, 1);
            GDTFeatureData const& f0 = r.features[0];
            EXPECT_EQ(f0.geomCharac, 8);
            EXPECT_EQ(f0.tolShape, 1);
            EXPECT_DOUBLE_EQ(f0.tolValue, 0.05);
            EXPECT_EQ(f0.matCond, 1);
            EXPECT_EQ(f0.modOther, 3);
            EXPECT_EQ(f0.projZone, 1);
            EXPECT_DOUBLE_EQ(f0.projHeight, 12.5);
            EXPECT_EQ(f0.unitBasis.intervalType, 2);
            EXPECT_DOUBLE_EQ(f0.unitBasis.interval1, 1.5);
            EXPECT_DOUBLE_EQ(f0.unitBasis.interval2, 2.5);
            EXPECT_STREQ(f0.datums[0].ref1, "A");
            EXPECT_STREQ(f0.datums[2].ref1, "C");
            EXPECT_EQ(f0.datums[1].layout, 2);
            EXPECT_STREQ(f0.datums[1].ref2, "DE");
            EXPECT_EQ(f0.datums[1].matCond1, 2);
            EXPECT_EQ(f0.datums[1].matCond2, 3);
            EXPECT_EQ(r.features[1].geomCharac, 0);
            EXPECT_DOUBLE_EQ(r.features[1].tolValue, 0.01);
        }
}

TEST(GDTData, AtVersionThreeTheCalloutIsLeftOut) {
    GDTDim d;
    ScratchStream f;
    // The result of the write itself says that the record is dropped. Version 4, used in the test
    // above, is the lowest one that these tests expect to be kept.
    EXPECT_EQ(d.WriteOther(f.Handle(), kBinary, 3), ENT_READ_DROP);
}

TEST(GDTData, ACalloutWithoutDataWritesTheDefaults) {
    // A plain DimenClass has a null gdtData even with the callout subtype. Writing it must still
    // give a complete block, and the 13 read back is the default tolFormat.
    DimenClass d;
    d.m_flags.SetSubType(kDimSubGDT);
    ScratchStream f;
    ASSERT_EQ(d.WriteOther(f.Handle(), kBinary, 10), ENT_READ_KEEP);
    f.Rewind();
    DimenClass back;
    back.m_flags.SetSubType(kDimSubGDT);
    ASSERT_EQ(back.ReadOther(f.Handle(), kBinary), ENT_READ_KEEP);
    ASSERT_NE(back.dimData.gdtData, nullptr);
    EXPECT_EQ(back.dimData.gdtData->tolFormat, 13);
    EXPECT_EQ(GDTDim::RegenGDT(d), 0) << "no data: the regeneration fails";
}

// A datum record written by hand: its version and its first letters.
void WriteDatum(long h, char mode, short version, char const* letters) {
    // The order is that of a datum in the default block: version, layout, first letters, second
    // letters, then two shorts left at -1.
    FILEIO_write_short(h, mode, version);
    FILEIO_write_short(h, mode, 1);
    FILEIO_write_nstring(h, mode, letters);
    FILEIO_write_nstring(h, mode, "");
    FILEIO_write_short(h, mode, -1);
    FILEIO_write_short(h, mode, -1);
}

TEST(GDTData, DatumRecords) {
    struct Case {
        short version;
        char const* stored;
        short result;
        char const* read;
    };
    // Version 1 is accepted, while 0 and 2 on either side of it fail. The four stored letters
    // "ABCD" are no failure: they are cut to "ABC", which is what ref1 can hold with its
    // terminator.
    const Case cases[] = {{1, "ABCD", kGDTRecordOk, "ABC"},
                          {1, "B", kGDTRecordOk, "B"},
                          {0, "A", kGDTRecordFailed, ""},
                          {2, "A", kGDTRecordFailed, ""}};
    for (Case const& c : cases)
        for (char mode : {kText, kBinary}) {
            SCOPED_TRACE(testing::Message() << c.version << c.stored << int(mode));
            ScratchStream f;
            WriteDatum(f.Handle(), mode, c.version, c.stored);
            f.Rewind();
            // The failure flag is shared by all reads, so it is cleared before each case and an
            // earlier failure cannot count against this one.
            fileio_ClearReadFailure();
            GDTDatumRefs r;
            EXPECT_EQ(r.Read(f.Handle(), mode), c.result);
            if (c.result == kGDTRecordOk) {
                EXPECT_STREQ(r.ref1, c.read);
            }
        }
    struct Letters {
        char const* s;
        short valid;
    };
    // One to three capitals pass. "I" is refused although it is a capital, and "AQ" shows that one
    // refused letter is enough to reject the whole reference. Null is a permitted argument and
    // gives 0.
    const Letters letters[] = {{"A", 1}, {"AB", 1}, {"XYZ", 1}, {"I", 0},
                               {"a", 0}, {"", 0},   {"AQ", 0},  {nullptr, 0}};
    for (Letters const& l : letters) {
        SCOPED_TRACE(l.s ? l.s : "null");
        EXPECT_EQ(GDTDim::IsValidDatum(l.s), l.valid);
    }
    // Ids end at 36, so 37 gives null, and so does -1, the value that stands for no
    // characteristic.
    EXPECT_EQ(GDTDim::CharId2Str(37), nullptr);
    EXPECT_EQ(GDTDim::CharId2Str(-1), nullptr);
    // The characters themselves come from the shipped "gdt.ini" (the application test).
    EXPECT_NE(GDTDim::CharId2Str(36), nullptr);
    // Eight bytes hold the first seven characters and the terminator, so the name arrives cut to
    // "ZevedUv". With a null buffer of size 0 nothing can be copied, and the full name comes from
    // the return value.
    char name[8];
    GDTDim::GetFontName(name, sizeof name);
    EXPECT_STREQ(name, "ZevedUv");
    EXPECT_STREQ(GDTDim::GetFontName(nullptr, 0), "ZevedUvuruzaGDT");
}

TEST(GDTData, CopiesAndSavedSettingsCarryTheirOwnData) {
    auto d = Callout(Fixture());
    const Matrix4 identity;
    // Copy returns a new entity that the caller owns, hence the unique_ptr.
    std::unique_ptr<EntData> copy(d->Copy(identity));
    auto* c = dynamic_cast<DimenClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->dimData.gdtData, nullptr);
    EXPECT_NE(c->dimData.gdtData, d->dimData.gdtData);
    // Changing the original after the copy tells a deep copy from a shared pointer: the copy stays
    // at 2. The GDTDim built from the settings below comes after the change, so it must show 7.
    d->dimData.gdtData->repeatQty = 7;
    EXPECT_EQ(c->dimData.gdtData->repeatQty, 2);
    GDTDim fromSettings(&d->dimData);
    EXPECT_NE(fromSettings.dimData.gdtData, d->dimData.gdtData);
    EXPECT_EQ(fromSettings.dimData.gdtData->repeatQty, 7);
    DimenStruct* saved = SaveDimData(d.get());
    ASSERT_NE(saved->gdtData, nullptr);
    EXPECT_NE(saved->gdtData, d->dimData.gdtData);
    // This releases the saved callout data and sets the pointer to null. The next line still reads
    // saved, so the struct itself has to outlive the call.
    DIMEN_FreeSavedData(reinterpret_cast<long*>(saved));
    EXPECT_EQ(saved->gdtData, nullptr);
}

TEST(GDTLayout, RowCounts) {
    struct Case {
        short style, first, second, rows;
        bool composite;
    };
    // Style 2 counts the second row when it has a characteristic. Style 3 gives two rows and is
    // composite even if the second is empty. Style 0 gives one row for 8 and -1 but none once the
    // second is set. Without a first characteristic there are 0 rows, and style 3 is then not
    // composite either.
    const Case cases[] = {{1, 8, -1, 1, false}, {2, 8, 3, 2, false},  {2, 8, -1, 1, false},
                          {3, 8, -1, 2, true},  {0, 8, -1, 1, false}, {0, 8, 3, 0, false},
                          {3, -1, 3, 0, false}, {1, 0, -1, 1, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.first << " " << c.second);
        GDTDimData g;
        g.frameStyle = c.style;
        g.features[0].geomCharac = c.first;
        g.features[1].geomCharac = c.second;
        // Starting from the opposite of the expected answer proves that RowCount sets the flag in
        // each case, including those that return 0 rows.
        bool composite = !c.composite;
        EXPECT_EQ(GDTDim::RowCount(g, &composite), c.rows);
        EXPECT_EQ(composite, c.composite);
    }
}

TEST(GDTLayout, TextItemsPerFormat) {
    struct Case {
        short format;
        std::vector<short> items;
        char const* item3;
        char const* item4;
    };
    // Slot 0 holds the quantity, and slots 3 and 4 the tolerance texts. With 0.02 and 0.01, format
    // 13 adds the signs, format 5 leaves both numbers bare and format 6 puts " - " before the
    // second. The plus/minus literal is split because a hex escape takes in every hex digit after
    // it and would swallow the start of 0.02.
    const Case cases[] = {{1, {0, 1, 2}, nullptr, nullptr},
                          {2,
                           {0, 1, 2, 3},
                           "\xB1"
                           "0.02",
                           nullptr},
                          {13, {0, 1, 2, 3, 4}, "+0.02", "-0.01"},
                          {5, {0, 1, 3, 4}, "0.02", "0.01"},
                          {6, {0, 1, 3, 4}, "0.02", " - 0.01"},
                          {7, {0, 1}, nullptr, nullptr}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.format);
        GDTDimData g = Fixture();
        g.tolFormat = c.format;
        g.sizeValue3 = 0.01;
        // Without a characteristic there is no frame, so the list holds just the items of the size
        // callout, which lie below slot 8.
        g.features[0].geomCharac = -1;
        auto d = Callout(g);
        EXPECT_EQ(Items(*d), c.items);
        EXPECT_STREQ(d->GetTextPtr(0)->m_text, "2X ");
        if (c.item3) {
            EXPECT_STREQ(d->GetTextPtr(3)->m_text, c.item3);
        }
        if (c.item4) {
            EXPECT_STREQ(d->GetTextPtr(4)->m_text, c.item4);
        }
    }
    GDTDimData g = Fixture();
    g.tolFormat = 1;
    g.repeatQty = 1;
    // Each of these adds an item after the size: " MAX" in slot 5, a symbol in slot 6 and " REF"
    // in slot 7.
    g.minMaxAvg = 2, g.tolType = 1, g.isRef = 1;
    // The unit basis is joined to the zone value in slot 10. The value 0.05 with intervals 1 and 2
    // at two decimals reads "0.05 / 1.00 X 2.00".
    g.features[0].unitBasis = {2, 1, 2};
    g.features[0].datums[0].layout = -1;
    auto d = Callout(g);
    EXPECT_EQ(d->GetTextPtr(0), nullptr) << "one place makes no quantity";
    EXPECT_STREQ(d->GetTextPtr(5)->m_text, " MAX");
    EXPECT_STREQ(d->GetTextPtr(7)->m_text, " REF");
    EXPECT_EQ(d->GetTextPtr(6)->GetTextType(), GDTDim::GetFontId());
    EXPECT_STREQ(d->GetTextPtr(10)->m_text, "0.05 / 1.00 X 2.00");
    // Each datum has four slots, starting at 15, 19 and 23. B and C still have layout 1 in the
    // data, but with the first datum at -1 none of the twelve slots is filled.
    for (short i = 15; i <= 26; ++i)
        EXPECT_EQ(d->GetTextPtr(i), nullptr) << "no primary datum hides the others: " << i;
}

TEST(GDTLayout, ThePositionFrameCellsAndOffsets) {
    auto d = Callout(Fixture());
    // The frame's items start at slot 8: characteristic, zone shape, value and material condition,
    // then the first letters of A, B and C, four slots apart.
    const std::vector<short> frame = {8, 9, 10, 11, 15, 19, 23};
    std::vector<short> items;
    for (short i : Items(*d))
        if (i >= 8) items.push_back(i);
    EXPECT_EQ(items, frame);
    GDTDimData const& g = *d->dimData.gdtData;
    // A is 0.16 here, so a row is 0.32 high and the characteristic cell 0.48 wide. cellWidth[3]
    // stays 0 because the fixture has nothing to put in that cell, while the datum cells are
    // numbers 4 to 6.
    const double A = 0.8 * 0.2; // no font metrics here: the common split
    EXPECT_NEAR(g.rowHeight, 2 * A, 1e-9);
    EXPECT_NEAR(g.cellWidth[0], 3 * A, 1e-9);
    EXPECT_EQ(g.cellWidth[3], 0.0);
    EXPECT_NEAR(g.cellWidth[4], _GetTextWidth(*d, 15) + A, 1e-9);
    EXPECT_GT(g.cellWidth[6], A);
    // The symbols are in the symbol font at 1.2 times the height.
    TextClass* sym = d->GetTextPtr(8);
    EXPECT_EQ(sym->GetTextType(), GDTDim::GetFontId());
    EXPECT_NEAR(sym->GetHeight(nullptr, 1), 0.24, 1e-6);
    EXPECT_STREQ(sym->m_text, GDTDim::CharId2Str(27));
    // The frame hangs below the size line, which starts H / 3 past S.
    const Pt3D S(1.25, 1, 0);
    EXPECT_NEAR(Pt3D(d->m_dpts[2]).x, S.x, 1e-9);
    EXPECT_NEAR(g.cellOrigin.x, S.x + 0.2 / 3, 1e-9);
    EXPECT_NEAR(g.cellOrigin.y, S.y - (0.2 * 0.2 + A / 2), 1e-9);

    // The arrow point to the right of the knee puts the whole callout to the left.
    auto left = Callout(Fixture(), Pt3D(2, 0, 0), Pt3D(1, 1, 0));
    GDTDimData const& l = *left->dimData.gdtData;
    double frameWidth = 0;
    for (double w : l.cellWidth)
        frameWidth += w;
    // On this side S lies at 1 - 0.25 = 0.75, and C0 is where the frame would start if it were not
    // moved. The shift is measured from there. It may exceed the frame's width, so the check is a
    // lower bound.
    const double C0 = 0.75 + 0.2 / 3, shift = C0 - l.cellOrigin.x;
    EXPECT_GE(shift, frameWidth - 1e-9) << "moved by W, at least the frame's width";
    // Two moves add up here: 0.5 because S goes from 1.25 to 0.75, and then the same shift as the
    // frame.
    EXPECT_NEAR(left->GetTextPtr(2)->m_pts[0].x, d->GetTextPtr(2)->m_pts[0].x - 0.5 - shift, 1e-9)
        << "the size callout moves with the frame";

    // Tolerance format 5 drops the frame a further A / 2.
    GDTDimData g5 = Fixture();
    g5.tolFormat = 5;
    g5.sizeValue2 = 10.02, g5.sizeValue3 = 9.98;
    auto stacked = Callout(g5);
    EXPECT_NEAR(stacked->dimData.gdtData->cellOrigin.y, g.cellOrigin.y - A / 2, 1e-9);
    EXPECT_NEAR(stacked->GetTextPtr(3)->m_pts[0].y - stacked->GetTextPtr(4)->m_pts[0].y, A, 1e-9);

    // Suppressed size, one row: the row's middle line passes through S.
    GDTDimData gs = Fixture();
    gs.suppressSize = 1;
    auto bare = Callout(gs);
    // With no size line above it the row is centred on the leader's end: the origin is at y =
    // 1.16, half the row height of 0.32 above S.
    EXPECT_NEAR(bare->dimData.gdtData->cellOrigin.y - bare->dimData.gdtData->rowHeight / 2, S.y,
                1e-9);
}

TEST(GDTLines, OutlinesRowAndCellLines) {
    struct Case {
        char const* name;
        short style;
        short secondCharac;
        short secondDatums; // datum references of the second row
        size_t outline;     // points of the outline
        size_t lines;       // all lines with the leader's two
    };
    // The sums follow the order of drawing: two leader lines, the outline, the row line if there
    // are two rows, the line after the characteristic cell, then one line for each datum of each
    // row. A single row closes its rectangle with 5 points; rows of different lengths need 8.
    const Case cases[] = {
        {"one row, three datums", 1, -1, 0, 5, 2 + 1 + 1 + 3},
        {"two rows", 2, 3, 1, 8, 2 + 1 + 1 + 1 + 3 + 1},
        {"composite", 3, 3, 1, 8, 2 + 1 + 1 + 1 + 3 + 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GDTDimData g = Fixture();
        g.frameStyle = c.style;
        g.features[1].geomCharac = c.secondCharac;
        g.features[1].tolValue = 0.1;
        for (int k = 0; k < c.secondDatums; ++k) {
            g.features[1].datums[k].layout = 1;
            std::snprintf(g.features[1].datums[k].ref1, 4, "A");
        }
        auto d = Callout(g);
        // It starts as true so that the check below proves GDT_Lines clears it when the data has
        // no all-around mark.
        bool around = true;
        const std::vector<GDTLine> lines = GDT_Lines(*d, &around);
        EXPECT_FALSE(around);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(lines[0].arrow);
        // Indexes 0 and 1 are the leader, so the outline is at 2. With two rows, the row line
        // follows at 3 and the line after the characteristic cell at 4.
        EXPECT_EQ(lines[2].pts.size(), c.outline);
        GDTDimData const& gd = *d->dimData.gdtData;
        if (c.style == 3) {
            // The row line starts after the characteristic cell, which spans both rows.
            EXPECT_NEAR(lines[3].pts[0].x, gd.cellOrigin.x + gd.cellWidth[0], 1e-9);
            EXPECT_NEAR(lines[4].pts[1].y, gd.cellOrigin.y - 2 * gd.rowHeight, 1e-9);
        }
        if (c.style == 1) {
            // Unused cells have width 0, so summing all seven gives the frame's width whatever the
            // callout contains.
            const double width = gd.cellWidth[0] + gd.cellWidth[1] + gd.cellWidth[2] +
                                 gd.cellWidth[3] + gd.cellWidth[4] + gd.cellWidth[5] +
                                 gd.cellWidth[6];
            EXPECT_NEAR(lines[2].pts[2].x - lines[2].pts[1].x, width, 1e-9);
        }
    }
    // No characteristic: the leader alone; no leader: no arrow, no all-around mark.
    GDTDimData g = Fixture();
    g.features[0].geomCharac = -1;
    g.allAround = 1;
    auto d = Callout(g);
    bool around = false;
    EXPECT_EQ(GDT_Lines(*d, &around).size(), 2u);
    EXPECT_TRUE(around);
    // The flag is changed without another Regen, because GDT_Lines reads it when called. allAround
    // is still 1 at this point, yet the mark goes away together with the leader.
    d->dimData.gdtData->showLeader = 0;
    EXPECT_TRUE(GDT_Lines(*d, &around).empty());
    EXPECT_FALSE(around);
}

TEST(GDTLines, ExplodeGivesTheDrawnLinesTheArrowAndTheAllAroundCircle) {
    GDTDimData g = Fixture();
    g.allAround = 1;
    auto d = Callout(g);
    d->ArrowType(3);
    d->dimData.arrowWidth = 0.3, d->dimData.arrowHeight = 0.1;
    kvoList out;
    GDTDim::GDTExplode(*d, out);
    const size_t lines = GDT_Lines(*d, nullptr).size();
    // The one extra entity is the all-around circle. It comes after the two leader lines, so it is
    // at index 2 and the outline moves from 2 to 3.
    ASSERT_EQ(size_t(out.Qty()), lines + 1);
    auto* leader = dynamic_cast<LineClass*>(static_cast<EntData*>(out.Data(0)));
    ASSERT_NE(leader, nullptr);
    EXPECT_TRUE(leader->m_flags.pen.QryShowArrowEnd());
    EXPECT_EQ(leader->m_flags.pen.GetArrowEnd(), 3);
    // The pen's arrow length comes from arrowWidth, not from arrowHeight. It is compared in float
    // precision.
    EXPECT_FLOAT_EQ(leader->m_flags.pen.GetArrowLength(), 0.3f);
    EXPECT_NE(dynamic_cast<CircleClass*>(static_cast<EntData*>(out.Data(2))), nullptr);
    auto* outline = dynamic_cast<LineClass*>(static_cast<EntData*>(out.Data(3)));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->NumDefPts, 5);
    // The list holds plain pointers to new entities, and whoever asked for the explosion must
    // delete them. The same goes for the second list below.
    for (long i = 0; i < out.Qty(); ++i)
        delete static_cast<EntData*>(out.Data(i));
    // The whole dimension explodes its texts as curves, then these lines.
    kvoList all;
    d->Explode(all);
    // This is a lower bound because the curves made from the texts come on top of the lines and
    // the circle.
    EXPECT_GE(size_t(all.Qty()), lines + 1);
    for (long i = 0; i < all.Qty(); ++i) {
        EXPECT_EQ(dynamic_cast<TextClass*>(static_cast<EntData*>(all.Data(i))), nullptr);
        delete static_cast<EntData*>(all.Data(i));
    }
}

} // namespace

namespace {

// The bytes of a binary dimension record of the fixture callout.
std::string RecordBytes() {
    GDTDim d;
    *d.dimData.gdtData = Fixture();
    ScratchStream f;
    d.WriteOther(f.Handle(), kBinary, 10);
    f.Rewind();
    std::string out;
    // The character is kept in an int so that a byte of 0xFF is not taken for EOF.
    for (int c; (c = std::getc(FILEIO_File(f.Handle()))) != EOF;)
        out.push_back(char(c));
    return out;
}

// Where the callout's data record starts: its version 1 and "T" "F" after the block's 1.
size_t BlockAt(std::string const& r) {
    // The length is given explicitly because the pattern starts with a zero byte, which would
    // otherwise end the string at once. "T" and "F" match a shown leader and an unsuppressed size,
    // so a fixture with other flags would not be found.
    const std::string head("\0\1\0\1TF", 6);
    return r.find(head);
}

// The fuzzer's seeds of callout records: whole ones read, damaged ones fail and leave the
// dimension as it was. With QM_UPDATE_GOLDEN set they are written anew.
TEST(GDTData, TheFuzzersSeedsOfCalloutRecords) {
    struct Seed {
        char const* name;
        short expected;
    };
    // The record with 64 extra bytes is kept, since the reader stops at the end of its own data. A
    // record that is cut short, has a wrong version or claims too long a string must fail.
    const Seed seeds[] = {
        {"gdt_fixture", ENT_READ_KEEP},       {"gdt_short", ENT_READ_FAILED},
        {"gdt_long", ENT_READ_KEEP},          {"gdt_string_past_end", ENT_READ_FAILED},
        {"gdt_version0", ENT_READ_FAILED},    {"gdt_version2", ENT_READ_FAILED},
        {"gdt_row_version2", ENT_READ_FAILED}};
    for (Seed const& s : seeds) {
        SCOPED_TRACE(s.name);
        const std::string path = std::string(QM_DIMEN_SEEDS) + "/" + s.name;
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            std::string r = RecordBytes();
            const size_t at = BlockAt(r);
            ASSERT_NE(at, std::string::npos);
            const std::string name = s.name;
            // Twenty bytes are the two ones (4), the two flags (2), three shorts (6) and the first
            // size value (8), so the data ends where the second size value should begin.
            if (name == "gdt_short") r.resize(at + 20);
            if (name == "gdt_long") r += std::string(64, '\x7F');
            // Shorts are stored high byte first, so the low byte of the version at offset 2 is at
            // offset 3.
            if (name == "gdt_version0") r[at + 3] = 0;
            if (name == "gdt_version2") r[at + 3] = 2;
            if (name == "gdt_row_version2") {
                // The first row's version follows the callout's 13 fixed fields.
                const size_t row = at + 2 + 2 + 2 + 6 + 24 + 4 + 1 + 2 + 1;
                ASSERT_EQ(r[row + 1], 1);
                r[row + 1] = 2;
            }
            if (name == "gdt_string_past_end") {
                // This is the stored letter A: length 1, the character, and the first byte of the
                // next length. Changing the high byte to 0x7F turns the length into 0x7F01 =
                // 32513, far more than the record has left.
                const std::string letter("\0\1A\0", 4);
                const size_t a = r.find(letter, at);
                ASSERT_NE(a, std::string::npos);
                r[a] = '\x7F';
            }
            std::FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            std::fputc(1 | 2, out);
            std::fwrite(r.data(), 1, r.size(), out);
            std::fclose(out);
        }
        // The file is read back whether or not it has just been written, so a normal run checks
        // the stored seeds.
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // The first byte is for the fuzzer and not part of the record, so it is taken off before
        // the rest goes into the scratch stream.
        EXPECT_EQ(std::fgetc(in), 1 | 2);
        ScratchStream f;
        for (int c; (c = std::getc(in)) != EOF;)
            std::fputc(c, FILEIO_File(f.Handle()));
        std::fclose(in);
        f.Rewind();
        FILE_OpenedLastBuildVer = FILEIO_PROGRAM_VERSION;
        DimenClass back;
        back.m_flags.SetSubType(kDimSubGDT);
        // The text is set before the read so that a failed read can be shown to leave it alone.
        back.SetTextStr(0, "kept");
        EXPECT_EQ(back.ReadOther(f.Handle(), kBinary), s.expected);
        if (s.expected == ENT_READ_KEEP) {
            ASSERT_NE(back.dimData.gdtData, nullptr);
            // The third datum comes last in the first row, so finding "C" shows that everything
            // before it was read with the right lengths.
            EXPECT_STREQ(back.dimData.gdtData->features[0].datums[2].ref1, "C");
        } else {
            EXPECT_EQ(back.dimData.gdtData, nullptr);
            ASSERT_NE(back.GetTextPtr(0), nullptr) << "a damaged record changes nothing";
            EXPECT_STREQ(back.GetTextPtr(0)->m_text, "kept");
        }
    }
}

} // namespace
