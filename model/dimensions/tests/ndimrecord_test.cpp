// The dimension's file record: every field through both stream forms at each file version, the
// old tolerance and unit codes with the lower-tolerance sign rule, hand-written old records and
// damaged records that leave the dimension as it was.
#include "model/dimensions/ndim.h"
#include "model/entities/entheader.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/annotations/fonttable.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/annotations/text.h"
#include "model/entities/enttypes.h"
#include "model/entities/featclues.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// These are the mode values handed to every read and write call. The loops over both show that a
// record means the same in either form.
constexpr char kText = 1, kBinary = 2;

// Reading a record depends on the global FILE_OpenedLastBuildVer, the program version of the
// opened drawing. The fixture sets it to the current version before each test and puts the old
// value back afterwards, so a test may change it freely without affecting others.
class DimRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FILE_OpenedLastBuildVer;
        FILE_OpenedLastBuildVer = FILEIO_PROGRAM_VERSION;
    }
    void TearDown() override { FILE_OpenedLastBuildVer = saved_; }

    // A dimension whose every field differs from the defaults.
    static std::unique_ptr<DimenClass> Sample() {
        auto d = std::make_unique<DimenClass>();
        d->m_flags.SetSubType(kDimSubTextOnly);
        const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 1, 0)};
        d->AssignPts(pts, 3);
        DimenStruct& s = d->dimData;
        s.witnessOver = 0.11, s.witnessGap = 0.12, s.textOffset = 0.13, s.nextOffset = 0.14;
        s.firstOffset = 0.15;
        s.toleranceType = 2;
        s.dimNumDecimals = 4, s.tolNumDecimals = 2;
        // The four zero flags below are 0 here while records up to version 5 read back as 1, so
        // the two cases can be told apart.
        s.textPlacement = 3;
        s.dimLeadingZeros = 0, s.dimTrailingZeros = 0, s.tolLeadingZeros = 0,
        s.tolTrailingZeros = 0;
        s.displayUnits = 4;
        s.arrowType = 5;
        s.arrowLeader = 0.21, s.arrowHeight = 0.22, s.arrowWidth = 0.23, s.tolTextPercent = 0.7;
        // Kind 2 with limits of equal size and a negative lower one: the sign must survive the
        // older records too.
        s.tolUpper = 0.1, s.tolLower = -0.1;
        s.dimLineInside = 1, s.witnessStart = 0, s.witnessEnd = 1;
        d->SetAxis(Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
        s.fontId = kDimStrokeFontId;
        s.fontStyle = 2;
        s.textHeight = 0.3;
        s.dimStandard = 0xFFFF;
        s.SetDimStdLabel("Shop");
        s.valueInText = 1;
        s.dimFlags = kDimFlagScaleWithText;
        s.legacySectionStyle = 0;
        d->SetTextStr(0, "2.5");
        // Slots 0 and 6 are the ends of the seven slots that records before version 3 hold.
        d->SetTextStr(6, "R");
        // The index goes into x and the array into y, 1 for witness points and 2 for dimension
        // line points, so a shifted or swapped read shows up.
        for (int i = 0; i < 4; ++i) {
            d->witnessPts[i] = Pt3D(i, 1, 0);
            d->dimLinePts[i] = Pt3D(i, 2, 0);
        }
        // 70000 does not fit in 16 bits, so it proves that edge ids are stored as longs from
        // record 7 on. The negative point id does the same for the sign.
        d->parentEdgeId1 = 70000, d->parentEdgeId2 = 5, d->parentPointId1 = -3;
        d->parentPointId2 = 2;
        d->startParam = 0.25, d->endParam = 0.75;
        // Only the first clue is set, so one record covers both a clue that is there and one that
        // is not.
        d->parentClue1 = new FeatureClues();
        return d;
    }

    // Writes one dimension for the given file version and reads it into the other. The result is
    // that of the read; a failed write is reported here by its own expectation. The stream must be
    // rewound in between, because writing leaves it at its end.
    static short RoundTrip(DimenClass& from, DimenClass& to, char mode, short fileVersion) {
        ScratchStream f;
        EXPECT_EQ(from.WriteHeader(f.Handle(), mode, fileVersion), ENT_READ_KEEP);
        f.Rewind();
        return to.ReadHeader(f.Handle(), mode);
    }

private:
    double saved_ = 0;
};

TEST_F(DimRecordTest, EveryFieldAtEveryFileVersionInBothForms) {
    struct Case {
        short fileVersion;
        short record;
    };
    // The first number is the file version asked for, the second the version of the dimension
    // record it results in; they differ, for example file 8 holds record 10. Records 1 and 6 do
    // not come up here and are written by hand further down.
    const Case cases[] = {{10, 12}, {1, 2}, {3, 4}, {4, 5}, {5, 7}, {7, 8}, {8, 10}, {9, 11}};
    for (char mode : {kText, kBinary})
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " file " << c.fileVersion);
            std::unique_ptr<DimenClass> d = Sample();
            // A new dimension is read into on each pass, so a field that the record lacks shows
            // its default and not a value left from the pass before.
            DimenClass back;
            ASSERT_EQ(RoundTrip(*d, back, mode, c.fileVersion), ENT_READ_KEEP);
            DimenStruct const& s = back.dimData;
            // The expectations go by the record version, not the file version. File 3 gives record
            // 4, for example, which has the standard's name but not yet the flags, points and
            // parent ids.
            const short v = c.record;
            EXPECT_DOUBLE_EQ(s.witnessOver, 0.11);
            EXPECT_DOUBLE_EQ(s.firstOffset, 0.15);
            EXPECT_EQ(s.toleranceType, 2);
            EXPECT_DOUBLE_EQ(s.tolLower, -0.1) << "the sign comes back";
            EXPECT_EQ(s.dimNumDecimals, 4);
            EXPECT_EQ(s.tolNumDecimals, 2);
            EXPECT_EQ(s.textPlacement, 3);
            // Old records always show their zeros.
            EXPECT_EQ(s.dimLeadingZeros, v <= 5 ? 1 : 0);
            EXPECT_EQ(s.tolTrailingZeros, v <= 5 ? 1 : 0);
            EXPECT_EQ(s.displayUnits, 4);
            EXPECT_EQ(s.arrowType, 5);
            EXPECT_DOUBLE_EQ(s.arrowWidth, 0.23);
            EXPECT_DOUBLE_EQ(s.tolTextPercent, 0.7);
            EXPECT_EQ(s.dimLineInside, 1);
            EXPECT_EQ(s.witnessStart, 0);
            EXPECT_DOUBLE_EQ(s.xAxis.y, 1);
            // The sample gave only the x and y axes, so z is derived: (0, 1, 0) cross (-1, 0, 0)
            // is (0, 0, 1).
            EXPECT_DOUBLE_EQ(s.zAxis.z, 1);
            EXPECT_EQ(s.fontId, kDimStrokeFontId);
            EXPECT_EQ(s.fontStyle, 2);
            EXPECT_DOUBLE_EQ(s.textHeight, 0.3);
            ASSERT_NE(back.GetTextPtr(0), nullptr);
            EXPECT_STREQ(back.GetTextPtr(0)->m_text, "2.5");
            ASSERT_NE(back.GetTextPtr(6), nullptr) << "slot 6 is one of the seven of version 2";
            EXPECT_STREQ(back.GetTextPtr(6)->m_text, "R");
            EXPECT_EQ(back.GetTextPtr(6)->m_flags.membership, 1);
            // Without a stored name the standard falls back to 0 and the label to empty.
            EXPECT_EQ(s.dimStandard, v >= 4 ? 0xFFFF : 0);
            EXPECT_STREQ(s.dimStdLabel, v >= 4 ? "Shop" : "");
            EXPECT_EQ(s.valueInText, 1);
            EXPECT_EQ(s.dimFlags, v >= 5 ? kDimFlagScaleWithText : 0);
            EXPECT_EQ(back.GetScaleWithText(), v >= 5 ? 1 : 0);
            EXPECT_DOUBLE_EQ(back.witnessPts[3].x, v >= 6 ? 3 : 0);
            EXPECT_DOUBLE_EQ(back.dimLinePts[2].y, v >= 6 ? 2 : 0);
            EXPECT_EQ(back.parentEdgeId1, v >= 6 ? 70000 : 0);
            EXPECT_EQ(back.parentPointId1, v >= 6 ? -3 : 0);
            EXPECT_DOUBLE_EQ(back.endParam, v >= 6 ? 0.75 : 0);
            // Clues are stored from record 8. The second one was never set and must stay null at
            // every version.
            EXPECT_EQ(back.parentClue1 != nullptr, v >= 8);
            EXPECT_EQ(back.parentClue2, nullptr);
            // Stored from record 10; older records are of the older section style.
            EXPECT_EQ(s.legacySectionStyle, v <= 8 ? 1 : 0);
            EXPECT_EQ(back.regenOnDraw, 1);
        }
}

// File 7 still uses the old tolerance codes: kind 13 has none of its own and comes back as 4, with
// its lower limit as the magnitude 0.05. Kinds 2 and 5 get their minus sign back on reading. From
// file 8 kind 13 is stored as it is, so -0.05 survives.
TEST_F(DimRecordTest, OldToleranceCodesAndTheLowerToleranceSign) {
    struct Case {
        unsigned char subtype;
        short type;
        double upper, lower;
        short fileVersion;
        short typeBack;
        double lowerBack;
    };
    const Case cases[] = {
        {kDimSubTextOnly, 13, 0.1, -0.05, 7, 4, 0.05},
        {kDimSubTextOnly, 2, 0.1, -0.1, 7, 2, -0.1},
        // Kind 3 keeps its magnitude and reads back as the equal kind 4.
        {kDimSubTextOnly, 3, 0.1, -0.05, 7, 4, 0.05},
        {kDimSubTextOnly, 10, 0, 0, 7, 10, 0},
        {kDimSubTextOnly, 5, 0.01, -0.02, 5, 5, -0.02},
        {kDimSubTextOnly, 13, 0.1, -0.05, 8, 13, -0.05},
        // A section label's orientation flag passes unmapped.
        {kDimSubSectionLine + 1, 0, 0, 0, 5, 0, 0},
        {kDimSubAlignedSection, 1, 0, 0, 7, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.subtype) << " kind " << c.type << " file " << c.fileVersion);
        DimenClass d;
        d.m_flags.SetSubType(c.subtype);
        d.ToleranceType(c.type);
        d.TolUpper(c.upper);
        d.TolLower(c.lower);
        DimenClass back;
        // The subtype is set on the reading side too, before the read, because it decides whether
        // the stored number is a tolerance code to be mapped or a section label's flag to be left
        // alone.
        back.m_flags.SetSubType(c.subtype);
        ASSERT_EQ(RoundTrip(d, back, kBinary, c.fileVersion), ENT_READ_KEEP);
        EXPECT_EQ(back.ToleranceType(), c.typeBack);
        EXPECT_DOUBLE_EQ(back.TolLower(), c.lowerBack);
    }
}

// File 4 still stores units in the old codes. Each unit is mapped on writing and mapped back on
// reading, so a gap in either direction shows up as a changed number.
TEST_F(DimRecordTest, OldUnitCodes) {
    const short units[] = {-1, 1, 2, 3, 4, 5, 6};
    for (short u : units) {
        SCOPED_TRACE(u);
        DimenClass d;
        d.SetDisplayUnits(u);
        DimenClass back;
        ASSERT_EQ(RoundTrip(d, back, kText, 4), ENT_READ_KEEP);
        EXPECT_EQ(back.GetDisplayUnits(0), u);
    }
}

// Hand-written records of old versions, binary, as the old writers left them.
class OldRecord {
public:
    explicit OldRecord(short version) : v_(version) {}
    // Writes the record; the standard name only from version 4.
    void Write(long f, short slots, char const* name, bool withText) const {
        // Remembers where the record's size belongs. SetDataSize fills it in at the end, and a
        // reader needs that size to find the end of a record whose contents it can't follow.
        const long at = FILEIO_GetDataPos(f, kBinary);
        // From here on the order and width of the writes are the format itself. Moving or resizing
        // one shifts every field behind it.
        FILEIO_write_short(f, kBinary, v_);
        for (int i = 0; i < 5; ++i)
            FILEIO_write_double(f, kBinary, 0.1 * (i + 1));
        FILEIO_write_short(f, kBinary, 3); // old deviation code
        FILEIO_write_short(f, kBinary, 2);
        FILEIO_write_short(f, kBinary, 2);
        FILEIO_write_char(f, kBinary, 1);
        // The zero flags are written as 0 in every version, yet records up to version 5 are
        // expected to read back as 1.
        for (int i = 0; i < 4; ++i)
            FILEIO_write_char(f, kBinary, 0);
        FILEIO_write_short(f, kBinary, -7); // millimetres in the old codes
        FILEIO_write_short(f, kBinary, 1);
        for (double x : {0.2, 0.1, 0.1, 1.0, 0.02, 0.01})
            FILEIO_write_double(f, kBinary, x);
        for (int i = 0; i < 3; ++i)
            FILEIO_write_char(f, kBinary, 1);
        Pt3D(1, 0, 0).Write(f, kBinary);
        Pt3D(0, 1, 0).Write(f, kBinary);
        Pt3D(0, 0, 1).Write(f, kBinary);
        FILEIO_write_short(f, kBinary, kDimStrokeFontId);
        FILEIO_write_char(f, kBinary, 0);
        FILEIO_write_double(f, kBinary, 0.2);
        // The slot count is stored from version 3 on; earlier records hold exactly seven slots and
        // no count.
        if (v_ >= 3) FILEIO_write_short(f, kBinary, slots);
        TextClass t(Pt3D(0, 0, 0), "7.25");
        // A count of -1 writes no slots at all and 56 writes one too many; the damage test uses
        // both.
        for (short i = 0; i < (v_ >= 3 ? slots : 7); ++i) {
            const bool here = withText && i == 0;
            // Each slot starts with a pointer value that serves only as a marker: nonzero means
            // that a text follows, zero that the slot is empty.
            FILEIO_write_pointer(f, kBinary, here ? 1u : 0u);
            if (here) t.WriteHeader(f, kBinary, 3);
        }
        // The fields do not stand in the order in which the versions added them: the name, new in
        // version 4, comes before the byte that version 2 added.
        if (v_ >= 4) FILEIO_write_nstring(f, kBinary, name);
        if (v_ >= 2) FILEIO_write_char(f, kBinary, 1);
        if (v_ >= 5) FILEIO_write_short(f, kBinary, 0x02);
        if (v_ >= 6) {
            // These are the four witness points followed by the four dimension line points.
            for (int i = 0; i < 8; ++i)
                Pt3D(i, 0, 0).Write(f, kBinary);
            // The order is first and second edge id, then first and second point id. Version 6
            // stores them as shorts and later versions as longs; the negative ones show whether a
            // short is read with its sign.
            for (short id : {short(-1), short(2), short(-4), short(3)})
                if (v_ == 6)
                    FILEIO_write_short(f, kBinary, id);
                else
                    FILEIO_write_long(f, kBinary, id);
            FILEIO_write_double(f, kBinary, 0);
            FILEIO_write_double(f, kBinary, 1);
        }
        if (v_ >= 8) {
            // Two null markers say that neither clue is there.
            FILEIO_write_pointer(f, kBinary, 0);
            FILEIO_write_pointer(f, kBinary, 0);
        }
        FILEIO_SetDataSize(f, kBinary, at);
    }

private:
    short v_;
};

// The same contents are written at four versions, so each column shows which version brought its
// field: version 1 lacks the value-in-text byte and reads 0, and the flags and ids appear in the
// rows for 6 and 8.
TEST_F(DimRecordTest, HandWrittenOldRecordsReadAsTheOldWritersMeantThem) {
    struct Case {
        short version;
        unsigned char valueInText;
        uint16_t flags;
        int32_t pointId;
    };
    const Case cases[] = {{1, 0, 0, 0}, {2, 1, 0, 0}, {6, 1, 0x02, -4}, {8, 1, 0x02, -4}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.version);
        ScratchStream f;
        // The name is passed at every version but written only from version 4.
        OldRecord(c.version).Write(f.Handle(), 55, "Shop standard with a very long name indeed",
                                   true);
        f.Rewind();
        DimenClass d;
        ASSERT_EQ(d.ReadOther(f.Handle(), kBinary), ENT_READ_KEEP);
        // The record holds the old code 3, which reads as kind 4.
        EXPECT_EQ(d.ToleranceType(), 4);
        EXPECT_DOUBLE_EQ(d.TolLower(), 0.01) << "deviation kinds keep their magnitude";
        // Up to record 6 the stored -7 is an old code and becomes 4; in record 8 the number is
        // taken as it stands.
        EXPECT_EQ(d.GetDisplayUnits(0), c.version <= 6 ? 4 : -7);
        EXPECT_EQ(d.DimLeadingZeros(), c.version <= 5 ? 1 : 0);
        EXPECT_EQ(d.dimData.valueInText, c.valueInText);
        EXPECT_EQ(d.dimData.dimFlags, c.flags);
        EXPECT_EQ(d.parentEdgeId1, c.version >= 6 ? -1 : 0) << "shorts in version 6, signed";
        EXPECT_EQ(d.parentEdgeId2, c.version >= 6 ? 2 : 0);
        EXPECT_EQ(d.parentPointId1, c.pointId);
        ASSERT_NE(d.GetTextPtr(0), nullptr);
        EXPECT_STREQ(d.GetTextPtr(0)->m_text, "7.25");
        EXPECT_EQ(d.dimData.legacySectionStyle, 1);
        if (c.version >= 4) {
            // The name has 42 characters, of which the label keeps the first 32.
            EXPECT_EQ(std::strlen(d.dimData.dimStdLabel), 32u) << "a long name is cut";
            EXPECT_EQ(d.dimData.dimStandard, 0xFFFF);
        }
    }
}

// A bad slot count is found while the record's size is still known, so the reader can continue
// behind the record. When the stream itself ends early there is nowhere to go on. In both cases
// the read must fail without having changed the dimension.
TEST_F(DimRecordTest, DamagedRecordsLeaveTheDimensionAsItWas) {
    struct Case {
        char const* what;
        short slots;
        long cut;        // bytes taken off the end
        bool passedOver; // the record's end is known: the reader goes on behind it
    };
    const Case cases[] = {{"count above 55", 56, 0, true},
                          {"count below 0", -1, 0, true},
                          {"cut inside a text", 55, 0, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchStream f;
        OldRecord(8).Write(f.Handle(), c.slots, "x", true);
        // The intact record is first taken out as plain bytes, so that a shortened copy can be
        // written to a second stream.
        std::string bytes;
        f.Rewind();
        std::FILE* raw = FILEIO_File(f.Handle());
        for (int ch; (ch = std::getc(raw)) != EOF;)
            bytes.push_back(char(ch));
        ScratchStream g;
        std::string damaged = bytes;
        if (std::string(c.what) == "cut inside a text") damaged.resize(200);
        std::fwrite(damaged.data(), 1, damaged.size(), FILEIO_File(g.Handle()));
        g.Rewind();
        DimenClass d;
        // The text and the tolerance kind are given values of their own, so that a partly applied
        // read would be noticed.
        d.SetTextStr(0, "kept");
        d.ToleranceType(2);
        testing::internal::CaptureStderr();
        // Taking the damage report also clears it. This call drops whatever an earlier read left
        // behind, so the report taken after the read belongs to this record.
        ENTU_TakeDamage();
        EXPECT_EQ(d.ReadOther(g.Handle(), kBinary), ENT_READ_FAILED);
        testing::internal::GetCapturedStderr();
        // The drawing reader is told what was damaged, in words, and where to go on.
        const ENTU_Damage damage = ENTU_TakeDamage();
        EXPECT_EQ(damage.kind, "a dimension");
        EXPECT_FALSE(damage.why.empty());
        EXPECT_EQ(damage.passedOver, c.passedOver);
        if (c.passedOver) {
            // The stream holds a single record, so the end of the record is also the end of the
            // bytes.
            EXPECT_EQ(FILEIO_Tell(g.Handle()), long(damaged.size()));
        }
        EXPECT_TRUE(ENTU_TakeDamage().why.empty()) << "told once";
        ASSERT_NE(d.GetTextPtr(0), nullptr);
        EXPECT_STREQ(d.GetTextPtr(0)->m_text, "kept");
        EXPECT_EQ(d.ToleranceType(), 2);
    }
}

// An unknown version is treated differently from damage: the result is a drop, not a failure, and
// the dimension's old text is cleared.
TEST_F(DimRecordTest, VersionsAndTheSectionStyleShort) {
    // An unknown version clears the record and is declined.
    {
        ScratchStream f;
        const long at = FILEIO_GetDataPos(f.Handle(), kBinary);
        // The number is one above 12, the record that file version 10 produces. Nothing follows it
        // but the size, so the decision must be made on the version alone.
        FILEIO_write_short(f.Handle(), kBinary, 13);
        FILEIO_SetDataSize(f.Handle(), kBinary, at);
        f.Rewind();
        DimenClass d;
        d.SetTextStr(0, "gone");
        EXPECT_EQ(d.ReadOther(f.Handle(), kBinary), ENT_READ_DROP);
        EXPECT_EQ(d.GetTextPtr(0), nullptr);
    }
    // A drawing of program version 8.05 holds no section-style short in a record of 12.
    struct Case {
        double program;
        bool held;
    };
    // No single threshold separates the rows: 7.0 and 0.0 count as holding the short while 6.1 and
    // 8.05 do not. A plain comparison with one version number would break some of them.
    const Case cases[] = {{8.05, false}, {9.07, true}, {7.0, true}, {0.0, true}, {6.1, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.program);
        DimenClass d;
        d.m_flags.SetSubType(kDimSubSectionLine);
        // The style is written as 1, so reading back 0 shows that the reader did not look for the
        // short.
        d.dimData.legacySectionStyle = 1;
        ScratchStream f;
        d.WriteOther(f.Handle(), kBinary, 10);
        f.Rewind();
        // Set between writing and reading, because the read consults it; the fixture restores it
        // after the test.
        FILE_OpenedLastBuildVer = c.program;
        DimenClass back;
        back.m_flags.SetSubType(kDimSubSectionLine);
        ASSERT_EQ(back.ReadOther(f.Handle(), kBinary), ENT_READ_KEEP);
        EXPECT_EQ(back.dimData.legacySectionStyle, c.held ? 1 : 0);
    }
}

// The version must be checked before the first byte goes out. If a size or version had already
// been written, the stream would no longer stand at 0 and would hold the start of a record that
// never follows.
TEST_F(DimRecordTest, CalloutsAreNotWrittenToVersionThreeOrBelow) {
    DimenClass d;
    d.m_flags.SetSubType(kDimSubGDT);
    ScratchStream f;
    EXPECT_EQ(d.WriteOther(f.Handle(), kBinary, 3), ENT_READ_DROP);
    EXPECT_EQ(std::ftell(FILEIO_File(f.Handle())), 0) << "nothing written";
}

// The fuzzer's seeds: a record of every file version in both forms, one with nested texts and
// clues, a GDT callout and a section label; each must read as the fuzzer reads it. With
// QM_UPDATE_GOLDEN set they are written anew.
TEST_F(DimRecordTest, TheFuzzersSeedsRead) {
    struct Seed {
        char const* name;
        // Bit 1 selects the binary form, 2 the GDT subtype, 4 the section line and 8 the older
        // program version. With neither 2 nor 4 set, the subtype is text only.
        unsigned char flags; // the fuzzer's first byte: form, subtype, old program version
        short fileVersion;
        short expected;
    };
    std::vector<Seed> seeds;
    // A seed keeps only a pointer to its name, so the names need storage that stays put while the
    // vector grows. Eight versions in two forms use 16 of the 32 places.
    static char names[32][32];
    int n = 0;
    for (short v : {1, 3, 4, 5, 7, 8, 9, 10})
        for (unsigned char form : {0, 1}) {
            std::snprintf(names[n], sizeof names[n], "v%d_%s", v, form ? "binary" : "text");
            seeds.push_back({names[n++], form, v, ENT_READ_KEEP});
        }
    seeds.push_back({"gdt_binary", 1 | 2, 10, ENT_READ_KEEP});
    // The flags add up to 13: binary, section line and older program version.
    seeds.push_back({"section_old_program", 1 | 4 | 8, 10, ENT_READ_KEEP});
    for (Seed const& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const std::string path = std::string(QM_DIMEN_SEEDS) + "/" + seed.name;
        const char mode = (seed.flags & 1) ? kBinary : kText;
        const unsigned char subtype = (seed.flags & 2)   ? kDimSubGDT
                                      : (seed.flags & 4) ? kDimSubSectionLine
                                                         : kDimSubTextOnly;
        // Writing the seeds anew does not skip the check: the same pass goes on to read the file
        // just written.
        if (std::getenv("QM_UPDATE_GOLDEN")) {
            std::unique_ptr<DimenClass> d = Sample();
            d->m_flags.SetSubType(subtype);
            ScratchStream f;
            d->WriteOther(f.Handle(), mode, seed.fileVersion);
            f.Rewind();
            std::FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            // A seed file is this one byte followed by the bare record, as WriteOther leaves it.
            std::fputc(seed.flags, out);
            for (int c; (c = std::getc(FILEIO_File(f.Handle()))) != EOF;)
                std::fputc(c, out);
            std::fclose(out);
        }
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        // The first byte is taken off here and must match the table; the rest is the record and
        // goes into the stream.
        EXPECT_EQ(std::fgetc(in), seed.flags);
        ScratchStream f;
        for (int c; (c = std::getc(in)) != EOF;)
            std::fputc(c, FILEIO_File(f.Handle()));
        std::fclose(in);
        f.Rewind();
        // Set for every seed, both ways, so that the older version does not carry over from one
        // seed to the next.
        FILE_OpenedLastBuildVer = (seed.flags & 8) ? 8.05 : FILEIO_PROGRAM_VERSION;
        DimenClass back;
        back.m_flags.SetSubType(subtype);
        EXPECT_EQ(back.ReadOther(f.Handle(), mode), seed.expected);
    }
}

} // namespace

// Font numbers belong to the running program: a drawing opened where other fonts are installed
// finds its dimension's family again by its texts' family names, not by the stored number.
TEST_F(DimRecordTest, TheFontIsFoundByItsTextsFamilyWhereTheFontsAreNumberedOtherwise) {
    // Rebuilds the global font table with two fixed entries and the given families, each under the
    // number it is to have. Clearing first removes the numbering used before.
    auto table = [](std::initializer_list<std::pair<const char*, short>> families) {
        gFontTable.Clear();
        gFontTable.Add("System", 0, 0, 0);
        gFontTable.Add("Plotter", kDimStrokeFontId, 0, 0);
        for (auto [name, id] : families)
            gFontTable.Add(name, id, 1, 0);
    };
    table({{"<OAlpha", 1500}, {"<OBeta", 1501}});
    std::unique_ptr<DimenClass> d = Sample();
    d->dimData.fontId = 1500;
    // Runs after the font id is set and gives the texts that font, so that their family name goes
    // into the record.
    d->UpdateFonts();
    // This one has no texts, so its record carries nothing but the number 1501.
    DimenClass bare;
    bare.dimData.fontId = 1501;
    for (char mode : {kText, kBinary}) {
        SCOPED_TRACE(int(mode));
        ScratchStream f;
        ASSERT_EQ(d->WriteHeader(f.Handle(), mode, 10), ENT_READ_KEEP);
        // Both records go into one stream and must be read back in the same order.
        ASSERT_EQ(bare.WriteHeader(f.Handle(), mode, 10), ENT_READ_KEEP);
        // Elsewhere two more families sort first: Alpha is 1502, and 1501 names nothing.
        table({{"<OAardvark", 1499}, {"<OBeta", 1500}, {"<OAlpha", 1502}});
        f.Rewind();
        DimenClass back, backBare;
        ASSERT_EQ(back.ReadHeader(f.Handle(), mode), ENT_READ_KEEP);
        ASSERT_EQ(backBare.ReadHeader(f.Handle(), mode), ENT_READ_KEEP);
        // The record says 1500, which now belongs to the Beta family. Going by the number would
        // pick the wrong font; going by the text's family finds Alpha at 1502.
        EXPECT_EQ(back.dimData.fontId, 1502);
        ASSERT_NE(back.GetTextPtr(0), nullptr);
        EXPECT_EQ(back.GetTextPtr(0)->GetTextType(), 1502);
        EXPECT_EQ(backBare.dimData.fontId, TEXT_DefaultFont()) << "a number naming no family";
        // The next pass writes again and needs Alpha back at 1500.
        table({{"<OAlpha", 1500}, {"<OBeta", 1501}});
    }
    // The table is global, so the test leaves it empty and not with its made-up families.
    gFontTable.Clear();
}
