// The drawing view's record: every stored field at the current file version in both stream
// forms, the derivations of the older record versions, byte-identical rewrites, and damaged
// records that fail without touching the view read into.
#include "model/drafting/auxview.h"

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_header.h"
#include "model/annotations/tests/scratch_stream.h"
#include "model/entities/enttypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two stream forms; most tests run in both, as text and binary are read by the same entry
// point with this mode.
constexpr char kText = 1, kBinary = 2;
// A file version, not the record version stored in the record itself. File version 5 writes record
// version 2, 8 writes 3 and 10 writes 7.
constexpr short kCurrent = 10;

// Uses values away from the defaults, such as hidden dash 0.3 for 0.2 and normal z -1 for 1, so
// that a field lost on the way shows as its default.
std::unique_ptr<AuxViewClass> Sample() {
    auto v = std::make_unique<AuxViewClass>();
    v->m_flags.SetSubType(kAuxViewModelToSheet);
    const Pt3D corners[2] = {Pt3D(1, 5, 0), Pt3D(4, 3, 0)};
    v->AssignPts(corners, 2);
    AuxViewData& d = v->Data();
    d.winXMin = -1.5, d.winXMax = 1.5, d.winYMin = -1, d.winYMax = 1, d.scale = 0.5;
    d.spareShort = 3, d.shrinkAfterRegen = 1, d.eraseBackground = 1, d.drawFrame = 1;
    d.drawName = 1, d.drawScale = 1, d.flipDirection = 1;
    // The spare flag is 0 on purpose: reading sets it to 1 whatever was stored, and the first test
    // checks that.
    d.displayMode = 5, d.shadedMode = 5, d.wireframeMode = 20, d.spareFlag = 0;
    d.sectionOrientation = 2, d.sectionHatch = 1, d.sectionOnly = 1, d.flatten = 1;
    d.hiddenDash = 0.3, d.spareDouble = 0.25, d.simplifyCurves = 1, d.manualRegen = 1;
    d.sheetNormal = Pt3D(0, 0, -1);
    // Five different values reveal a swapped pair; 255 also shows that the last one survives as an
    // unsigned byte.
    const unsigned char pens[5] = {1, 2, 3, 4, 255};
    std::memcpy(d.penStyles, pens, 5);
    v->OwnView()->SetName("Front");
    return v;
}

// Writes with the entity header and reads back from the start of the same stream. A failed write
// is reported here; the read's result goes to the caller, who decides what it should be.
short RoundTrip(AuxViewClass& from, AuxViewClass& to, char mode, short fileVersion) {
    ScratchStream f;
    EXPECT_EQ(from.WriteHeader(f.Handle(), mode, fileVersion), ENT_READ_KEEP);
    f.Rewind();
    return to.ReadHeader(f.Handle(), mode);
}

std::string Bytes(AuxViewClass& v, char mode, short fileVersion) {
    std::FILE* f = std::tmpfile();
    // This global belongs to the text form and outlives the stream, so it is cleared before and
    // after; otherwise one record could affect the next.
    asc_Start = 0;
    v.WriteOther(FILEIO_Handle(f), mode, fileVersion);
    std::fflush(f);
    std::string out;
    std::rewind(f);
    // An int is needed to tell a byte of 255 from the end of the file.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(char(c));
    std::fclose(f);
    asc_Start = 0;
    return out;
}

TEST(AuxViewRecord, EveryStoredFieldAtTheCurrentVersion) {
    for (char mode : {kText, kBinary}) {
        SCOPED_TRACE(int(mode));
        auto a = Sample();
        AuxViewClass b;
        ASSERT_EQ(RoundTrip(*a, b, mode, kCurrent), ENT_READ_KEEP);
        AuxViewData const& d = b.Data();
        EXPECT_EQ(b.m_flags.subtype, kAuxViewModelToSheet);
        EXPECT_DOUBLE_EQ(d.winXMin, -1.5);
        EXPECT_DOUBLE_EQ(d.winYMax, 1);
        EXPECT_DOUBLE_EQ(d.scale, 0.5);
        EXPECT_EQ(d.spareShort, 3);
        EXPECT_EQ(d.shrinkAfterRegen + d.eraseBackground + d.drawFrame + d.drawName, 4);
        EXPECT_EQ(d.drawScale, 1);
        EXPECT_EQ(d.flipDirection, 1);
        EXPECT_EQ(d.displayMode, 5);
        EXPECT_EQ(d.shadedMode, 5);
        EXPECT_EQ(d.wireframeMode, 20);
        EXPECT_EQ(d.spareFlag, 1) << "set after reading";
        EXPECT_EQ(d.sectionOrientation, 2);
        EXPECT_EQ(d.sectionHatch + d.sectionOnly + d.flatten, 3);
        EXPECT_DOUBLE_EQ(d.hiddenDash, 0.3);
        EXPECT_DOUBLE_EQ(d.spareDouble, 0.25);
        EXPECT_DOUBLE_EQ(d.simplifyCurves, 1);
        EXPECT_DOUBLE_EQ(d.manualRegen, 1);
        EXPECT_DOUBLE_EQ(d.sheetNormal.z, -1);
        EXPECT_EQ(d.penStyles[4], 255);
        EXPECT_EQ(d.penStyles[2], 3);
        ASSERT_NE(b.OwnView(), nullptr);
        EXPECT_EQ(b.OwnView()->auxView, 1);
        EXPECT_STREQ(b.OwnView()->name, "Front");
        // Asserted and not just expected, because the next line indexes the second point.
        ASSERT_EQ(b.NumDefPts, 2);
        EXPECT_DOUBLE_EQ(b.m_pts[1].x, 4);
    }
}

TEST(AuxViewRecord, OlderFileVersionsDeriveThePassModes) {
    struct Case {
        short fileVersion;
        unsigned short displayMode;
        unsigned short storedMode, shaded, wireframe;
        short drawScale;
    };
    // Mode 3 at file version 5 is stored as 20, which reads back as no shaded mode and wireframe
    // 20. Mode 18 is kept as 18 and gives shaded 18 with wireframe 20. Only the current version
    // returns the 7 and 9 set below.
    const Case cases[] = {
        {8, 5, 5, 5, 0, 0},     // version 3: the modes come from the mode in force
        {8, 18, 18, 18, 20, 0}, // rendered with hidden lines
        {8, 21, 21, 0, 21, 0},  {8, 10, 10, 0, 10, 0},
        {5, 3, 20, 0, 20, 0},                              // version 2 stores shaded modes as 20
        {5, 18, 18, 18, 20, 0}, {kCurrent, 3, 3, 7, 9, 1}, // version 7 keeps both
    };
    for (Case const& c : cases) {
        for (char mode : {kText, kBinary}) {
            SCOPED_TRACE(testing::Message()
                         << c.fileVersion << " " << c.displayMode << " " << int(mode));
            auto a = Sample();
            a->Data().displayMode = c.displayMode;
            // Neither 7 nor 9 is a mode the older versions derive in these cases, so finding one
            // there would mean that the stored fields leaked through.
            a->Data().shadedMode = 7;
            a->Data().wireframeMode = 9;
            AuxViewClass b;
            ASSERT_EQ(RoundTrip(*a, b, mode, c.fileVersion), ENT_READ_KEEP);
            EXPECT_EQ(b.Data().displayMode, c.storedMode);
            EXPECT_EQ(b.Data().shadedMode, short(c.shaded));
            EXPECT_EQ(b.Data().wireframeMode, c.wireframe);
            EXPECT_EQ(b.Data().drawScale, c.drawScale);
            EXPECT_DOUBLE_EQ(b.Data().sheetNormal.z, -1);
            // Record version 2 has no pen styles, so the sample's second one, 2, can only come
            // back from later versions.
            if (c.fileVersion > 5) {
                EXPECT_EQ(b.Data().penStyles[1], 2);
            }
        }
    }
}

TEST(AuxViewRecord, AVersionEightRecordRewritesByteForByte) {
    for (char mode : {kText, kBinary}) {
        SCOPED_TRACE(int(mode));
        auto a = Sample();
        AuxViewClass b;
        // The first pass lets the reader derive what version 8 does not store. The comparison is
        // between the second and third views, which must agree because deriving again may change
        // nothing.
        ASSERT_EQ(RoundTrip(*a, b, mode, 8), ENT_READ_KEEP);
        AuxViewClass c;
        ASSERT_EQ(RoundTrip(b, c, mode, 8), ENT_READ_KEEP);
        EXPECT_EQ(Bytes(b, mode, 8), Bytes(c, mode, 8));
    }
}

TEST(AuxViewRecord, ANewerRecordVersionIsDeclined) {
    // A version-8 record: the reader keeps such an entity raw.
    auto a = Sample();
    std::string bytes = Bytes(*a, kBinary, kCurrent);
    ASSERT_GE(bytes.size(), 6u);
    // Bytes 4 and 5 hold the record version, high byte first, so this makes it 8, one above the
    // newest that is written. The answer is to drop the entity, which differs from the failure a
    // damaged record gives.
    bytes[4] = 0, bytes[5] = 8;
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    AuxViewClass b;
    EXPECT_EQ(b.ReadOther(FILEIO_Handle(f), kBinary), ENT_READ_DROP);
    std::fclose(f);
}

TEST(AuxViewRecord, ADamagedNestedRecordFailsAndKeepsTheView) {
    auto a = Sample();
    const std::string whole = Bytes(*a, kBinary, kCurrent);
    // Cut inside the nested own view's record.
    for (size_t cut : {size_t(150), size_t(200), whole.size() - 60}) {
        SCOPED_TRACE(cut);
        std::FILE* f = std::tmpfile();
        std::fwrite(whole.data(), 1, cut, f);
        std::rewind(f);
        AuxViewClass b;
        // 3 is neither the default 1 nor the sample's 0.5, so the check below notices both a
        // partly taken record and a reset view.
        b.Data().scale = 3;
        // The reader must not replace the own view before the nested record has been read
        // completely; comparing the pointer shows that it did not.
        ViewClass* own = b.OwnView();
        const short r = b.ReadOther(FILEIO_Handle(f), kBinary);
        EXPECT_EQ(r, ENT_READ_FAILED);
        EXPECT_DOUBLE_EQ(b.Data().scale, 3) << "nothing taken from a failed record";
        EXPECT_EQ(b.OwnView(), own);
        std::fclose(f);
    }
}

TEST(AuxViewRecord, OldRecordsGetTheirPenStyles) {
    struct Case {
        unsigned short displayMode;
        unsigned char visible, hidden, hole, tangent;
    };
    // Written at file version 5 (record version 2): no pen styles stored.
    const Case cases[] = {{7, 255, 0, 0, 255}, {10, 255, 255, 0, 255}, {11, 255, 0, 255, 255}};
    // 255 switches a line kind on and 0 off, derived from the display mode: 7 has visible and
    // tangent lines, 10 adds the hidden ones and 11 the hole lines instead. The sample's own
    // styles, 1 to 4, must not appear.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.displayMode);
        auto a = Sample();
        a->Data().displayMode = c.displayMode;
        AuxViewClass b;
        ASSERT_EQ(RoundTrip(*a, b, kBinary, 5), ENT_READ_KEEP);
        EXPECT_EQ(b.Data().penStyles[0], c.visible);
        EXPECT_EQ(b.Data().penStyles[1], c.hidden);
        EXPECT_EQ(b.Data().penStyles[2], c.hole);
        EXPECT_EQ(b.Data().penStyles[3], c.tangent);
    }
}

// The fuzz seeds: records of each version in both forms (byte 0 as the fuzz target reads it).
// QM_AUXVIEW_WRITE_SEEDS=1 writes them anew; otherwise every seed must read.
TEST(AuxViewRecord, TheFuzzSeedsRead) {
    struct Seed {
        const char* name;
        char mode;
        short fileVersion;
    };
    const Seed seeds[] = {{"current_binary", kBinary, kCurrent},
                          {"current_text", kText, kCurrent},
                          {"v8_binary", kBinary, 8},
                          {"v5_text", kText, 5}};
    // Writing is opt-in, so a normal run checks the stored seeds against the present reader
    // instead of renewing them.
    const bool write = std::getenv("QM_AUXVIEW_WRITE_SEEDS") != nullptr;
    for (Seed const& s : seeds) {
        SCOPED_TRACE(s.name);
        const std::string path = std::string(QM_AUXVIEW_SEEDS) + "/" + s.name;
        if (write) {
            auto a = Sample();
            const std::string bytes = Bytes(*a, s.mode, s.fileVersion);
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            // Bit 0 is the form and the bits above it the file version: binary at 10 gives 1 | 20
            // = 21, text at 5 gives 10.
            const unsigned char head =
                static_cast<unsigned char>((s.mode == kBinary ? 1 : 0) | (s.fileVersion << 1));
            std::fputc(head, f);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // Skips that leading byte, which is not part of the record; form comes from the table
        // here.
        std::fgetc(f);
        std::string rest;
        for (int c; (c = std::fgetc(f)) != EOF;)
            rest.push_back(char(c));
        std::fclose(f);
        // The record is copied to a stream of its own, so that it begins at offset 0 as it does
        // when written by Bytes.
        std::FILE* g = std::tmpfile();
        std::fwrite(rest.data(), 1, rest.size(), g);
        std::rewind(g);
        asc_Start = 0;
        AuxViewClass b;
        EXPECT_EQ(b.ReadOther(FILEIO_Handle(g), s.mode), ENT_READ_KEEP);
        std::fclose(g);
        asc_Start = 0;
    }
}

} // namespace
