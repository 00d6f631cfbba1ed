// The solid's file record: the fields each level keeps in both stream forms, which solids store
// their bodies in a compact file, and damaged records that fail cleanly.

#include "model/solids/primitives.h"
#include "model/solids/solid.h"

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"
#include "foundation/logging/testing/logcapture.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_filedata.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/preferences/prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Four different bytes, so that the damage test can find the id in a record by searching for 01 02
// 03 04.
constexpr long kMiscId = 0x01020304;
using gei_test::Faces;
using gei_test::Ids;

// A file the record is written to and read back from, as bytes that a test may damage.
class Stream {
public:
    // asc_Start is shared state outside this class. It is set back to 0 whenever the position
    // returns to the start, or a record would be handled with the value an earlier stream left
    // behind.
    Stream() : f_(std::tmpfile()) { asc_Start = 0; }
    ~Stream() { std::fclose(f_); }
    // The handle belongs to the current file. SetBytes replaces that file, so callers ask again
    // after it instead of keeping an old handle.
    long Handle() const { return FILEIO_Handle(f_); }
    void Rewind() {
        // Flushing first puts the written bytes into the file before it is read; C requires a
        // flush or a repositioning between writing and reading one stream.
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }
    // Reads from the start to the end and leaves the stream rewound, so a read may follow
    // directly. The character is held in an int, which keeps a byte of 0xFF apart from EOF.
    std::vector<unsigned char> Bytes() {
        Rewind();
        std::vector<unsigned char> out;
        for (int c; (c = std::getc(f_)) != EOF;)
            out.push_back(static_cast<unsigned char>(c));
        Rewind();
        return out;
    }
    // A fresh file replaces the old one, because a shorter record written over a longer one would
    // leave the old tail behind it.
    void SetBytes(std::vector<unsigned char> const& b) {
        std::fclose(f_);
        f_ = std::tmpfile();
        std::fwrite(b.data(), 1, b.size(), f_);
        Rewind();
    }
    long Tell() const { return std::ftell(f_); }

private:
    std::FILE* f_;
};

// Where a big-endian value sits in the bytes; -1 when nowhere.
template <class T> long Find(std::vector<unsigned char> const& b, T value) {
    unsigned char be[sizeof(T)];
    std::memcpy(be, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(be[i], be[sizeof(T) - 1 - i]);
    // The sum on the left keeps the unsigned arithmetic from wrapping when the bytes are fewer
    // than the value; the loop then does not run and the result is -1.
    for (size_t at = 0; at + sizeof(T) <= b.size(); ++at)
        if (std::memcmp(&b[at], be, sizeof(T)) == 0) return long(at);
    return -1;
}
// Matches the letters without their terminator, so a hit says nothing about the byte behind the
// text.
long FindText(std::vector<unsigned char> const& b, const char* text) {
    const size_t n = std::strlen(text);
    for (size_t at = 0; at + n <= b.size(); ++at)
        if (std::memcmp(&b[at], text, n) == 0) return long(at);
    return -1;
}
// Needs four bytes from at onwards and does not check for them, so callers assert the position
// first. The bytes 00 00 00 42 give 66.
int32_t Be32(std::vector<unsigned char> const& b, long at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | b[size_t(at + i)];
    return int32_t(v);
}
// Overwrites four existing bytes and never lengthens the record. 1000001 is 0x000F4241 and becomes
// 00 0F 42 41; the unsigned cast makes -1 four bytes of FF.
void PutBe32(std::vector<unsigned char>& b, long at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[size_t(at + i)] = static_cast<unsigned char>(uint32_t(v) >> (24 - 8 * i));
}

// A volume that cannot be measured comes back as -1, which differs from the 24 expected of the
// full solid.
double VolumeOf(SolidClass* s) {
    double v = 0;
    return GEI_ClosedVolume(s, &v) ? v : -1;
}

class SolidRecord : public gei_test::GeiTest {
protected:
    // The preferences are set up before a test runs, because Compact writes into them. TearDown
    // undoes the steps in reverse and clears the placeholders while the modeler's fixture is still
    // up.
    void SetUp() override {
        gei_test::GeiTest::SetUp();
        PREFS_Init();
        GEI_SetFileMode(1);
    }
    void TearDown() override {
        GEI_ClearPlaceholders();
        PREFS_CleanUp();
        gei_test::GeiTest::TearDown();
    }
    // Decides whether bodies that can be rebuilt are left out. It takes effect on the next
    // question or write, so a test that depends on stored bodies sets it first.
    void Compact(bool on) { prefs->m_filing->m_compactFile = on ? 1 : 0; }

    // A plain solid with a body and a value in every field a record carries.
    SolidClass* Full() {
        // A block of 2 by 3 by 4 gives the volume 24 and the six face ids that the level test
        // expects.
        SolidClass* s = MakeSolid("full", gei_test::Block(2, 3, 4));
        s->SetEdgeFaceIds(0);
        // The numbered fields get different values, so a reader that swaps two of them or skips
        // one is noticed.
        s->data.RefId1 = 11;
        s->data.RefId2 = 12;
        s->data.S1 = 1, s->data.S2 = 2, s->data.S3 = 3, s->data.S4 = 4, s->data.S5 = 5;
        s->data.S6 = 6;
        s->data.L1 = 21, s->data.L2 = 22;
        s->data.D1 = 1.5, s->data.D7 = 7.5;
        s->data.P1 = Pt3D(1, 2, 3), s->data.P4 = Pt3D(4, 5, 6);
        s->data.XAxis = Pt3D(0, 1, 0), s->data.YAxis = Pt3D(0, 0, 1);
        s->data.IsoU = 3, s->data.IsoV = 4;
        s->data.Analysis.m_curvaturePlot = 1;
        s->data.FaceColors[7] = RGB8(10, 20, 30);
        s->data.FaceColors[2] = RGB8(1, 2, 3);
        // The four calls share one id and so fill one record: selector 13 sets V3, 14 sets V4, 10
        // sets F1 and 7 sets N3. The value 200 does not fit a signed char and returns as 200 - 256
        // = -56.
        s->SetMiscClass(13, kMiscId, 0, 3.25);
        s->SetMiscClass(14, kMiscId, 0, 4.25);
        s->SetMiscClass(10, kMiscId, 200, 0);
        s->SetMiscClass(7, kMiscId, 77, 0);
        FeatureStruct clue;
        clue.id = 55;
        s->data.Clues = new kvoList(sizeof(FeatureStruct), 10);
        s->data.Clues->Add(&clue);
        // Five letters and the terminator.
        s->data.Text1 = new char[6];
        std::strcpy(s->data.Text1, "hello");
        s->SetMaterialId(5);
        s->SetDensity(0.25);
        return s;
    }

    // Writes s at the level and reads it into a new solid of the same subtype.
    SolidClass* RoundTrip(SolidClass* s, short level, char mode, short* result = nullptr) {
        Stream f;
        s->WriteOther(f.Handle(), mode, level);
        f.Rewind();
        SolidClass* back = Make<SolidClass>();
        back->m_flags.SetSubType(s->m_flags.subtype);
        const short r = back->ReadOther(f.Handle(), mode);
        if (result) *result = r;
        return back;
    }
};

TEST_F(SolidRecord, EachLevelKeepsExactlyTheFieldsOfItsVersion) {
    struct Case {
        short level, version;
    };
    // Pairs the level asked of the writer with the version it puts into the record. The
    // expectations below are stated by version, so a new level needs just another pair here.
    const Case cases[] = {{0, 3}, {1, 4}, {2, 6}, {3, 9}, {5, 10}, {6, 11}, {9, 15}};
    Compact(false);
    for (char mode : {char(1), char(2)})
        for (Case const& c : cases) {
            SCOPED_TRACE(std::to_string(c.level) + (mode == 1 ? " text" : " binary"));
            SolidClass* s = Full();
            // Taken before the write, to show that a body travelling in the record keeps its face
            // ids and not merely its shape.
            const std::vector<long> faceIds = Ids(Faces(static_cast<BODY*>(s->data.Body)));
            short r = 0;
            SolidClass* b = RoundTrip(s, c.level, mode, &r);
            ASSERT_EQ(r, ENT_READ_KEEP);
            const short v = c.version;
            EXPECT_EQ(b->data.RefId1, 11);
            EXPECT_EQ(b->data.S4, 4);
            EXPECT_EQ(b->data.D7, 7.5);
            EXPECT_EQ(b->data.YAxis.z, 1);
            EXPECT_EQ(b->MiscCount(), 1) << "records from version 3";
            ASSERT_NE(b->GetMiscClass(kMiscId), nullptr);
            EXPECT_EQ(b->GetMiscClass(kMiscId)->V3, 3.25);
            // The record itself exists from the lowest version on, but V4 joins it later: at
            // version 6 it reads as 0, at version 9 as 4.25.
            EXPECT_EQ(b->GetMiscClass(kMiscId)->V4, v >= 9 ? 4.25 : 0.0);
            EXPECT_EQ(b->GetMiscClass(kMiscId)->F1, -56) << "a char read back sign-extended";
            EXPECT_EQ(b->GetMiscClass(kMiscId)->N3, 77);
            EXPECT_EQ(b->data.IsoV, 4);
            EXPECT_EQ(b->data.FaceIds->Qty(), v >= 4 ? 6 : 0);
            EXPECT_EQ(b->data.Clues ? b->data.Clues->Qty() : 0, v >= 6 ? 1 : 0);
            // Some thresholds lie between the versions in the table. The text's 8 is first met by
            // version 9, and the 12, 13 and 14 further down are all first met by 15, so these
            // cases cannot tell those three apart.
            EXPECT_STREQ(b->data.Text1 ? b->data.Text1 : "", v >= 8 ? "hello" : "");
            EXPECT_EQ(b->data.Text2, nullptr);
            // A solid whose record has no material keeps the value 0xFFFF, not 0, and its density
            // stays 0.
            EXPECT_EQ(b->GetMaterialId(), v >= 10 ? 5 : 0xFFFF);
            EXPECT_EQ(b->GetDensity(), v >= 10 ? 0.25 : 0.0);
            EXPECT_EQ(b->data.S5, v >= 12 ? 5 : 0);
            EXPECT_EQ(b->data.P4.y, v >= 12 ? 5 : 0);
            EXPECT_EQ(b->data.L2, v >= 13 ? 22 : 0);
            EXPECT_EQ(b->data.Analysis.m_curvaturePlot, v >= 14 ? 1 : 0);
            EXPECT_EQ(b->data.FaceColors.size(), v >= 15 ? 2u : 0u);
            if (v >= 15) {
                EXPECT_EQ(b->data.FaceColors[7], RGB8(10, 20, 30));
            }
            // Levels 6 and 9 give versions 11 and 15, with the body inside the record. The lower
            // levels read back a solid without a body, marked as waiting for one.
            if (v >= 11) {
                ASSERT_NE(b->data.Body, nullptr) << "the body travels in the record";
                EXPECT_NEAR(VolumeOf(b), 24, 1e-9);
                EXPECT_EQ(Ids(Faces(static_cast<BODY*>(b->data.Body))), faceIds);
            } else {
                EXPECT_EQ(b->data.Body, nullptr);
                EXPECT_EQ(GEI_HasPlaceholder(b), 1) << "the older forms wait for the block";
                EXPECT_EQ(b->m_bodyFollows, 1);
            }
            // Placeholders outlive the solid's read. Clearing them keeps one case from answering
            // for the next.
            GEI_ClearPlaceholders();
        }
}

TEST_F(SolidRecord, ACompactFileStoresOnlyTheBodiesThatCannotBeRebuilt) {
    Compact(true);
    auto owner = std::make_unique<BlockClass>(Pt3D(0, 0, 0), 1.0, 2.0, 3.0);
    BlockClass* block = owner.get();
    // Declared after owner and so destroyed before it: GEI_Delete runs while the block still
    // exists, also when an ASSERT leaves the test early.
    struct Drop {
        SolidClass* s;
        ~Drop() { GEI_Delete(s); }
    } drop{block};
    // The block needs a body of its own here; otherwise the missing body after the read would
    // prove nothing about the choice made when writing.
    ASSERT_EQ(block->Regen(), 1);
    SolidClass* plain = MakeSolid("plain", gei_test::Block(1, 1, 1));
    SolidClass* piece = MakeSolid("piece", gei_test::Block(1, 1, 1));
    piece->m_flags.SetSubType(204);
    SolidClass* root = MakeSolid("root", gei_test::Block(1, 1, 1));
    root->m_flags.SetSubType(4);
    SolidClass* middle = MakeSolid("middle", gei_test::Block(1, 1, 1));
    // Middle and last have the same subtype. What separates them is the chain: middle has a step
    // after it and is left out, last is the result and is stored.
    middle->m_flags.SetSubType(211);
    SolidClass* last = MakeSolid("last", gei_test::Block(1, 1, 1));
    last->m_flags.SetSubType(211);
    ASSERT_EQ(LINK_AddPCLink(root, middle, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    ASSERT_EQ(LINK_AddPCLink(middle, last, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    struct Case {
        const char* name;
        SolidClass* solid;
        bool stored;
    };
    const Case cases[] = {{"primitive", block, false},    {"plain", plain, true},
                          {"split piece", piece, true},   {"first step without inputs", root, true},
                          {"middle step", middle, false}, {"last step", last, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The solid's own answer and the modeler's are compared for the same solid, since a record
        // that announces a body and a body that is left out would not fit together.
        EXPECT_EQ(c.solid->SaveACISData(), c.stored ? 1 : 0);
        EXPECT_EQ(GEI_EmbedsEntity(c.solid, 1), c.stored ? 1 : 0) << "block and marker agree";
        for (char mode : {char(1), char(2)}) {
            SolidClass* b = RoundTrip(c.solid, 10, mode);
            // Presence is checked in both directions. For a stored body the volume and the face
            // ids must survive as well, in the text form and the binary form.
            EXPECT_EQ(b->data.Body != nullptr, c.stored);
            if (c.stored) {
                EXPECT_NEAR(VolumeOf(b), VolumeOf(c.solid), 1e-9);
                EXPECT_EQ(Ids(Faces(static_cast<BODY*>(b->data.Body))),
                          Ids(Faces(static_cast<BODY*>(c.solid->data.Body))));
            }
        }
    }
    // Not compact: everything that has a body stores it.
    Compact(false);
    // The block and the middle step were refused above; with the same solids and links, the
    // preference alone changes the answer.
    EXPECT_EQ(block->SaveACISData(), 1);
    EXPECT_EQ(middle->SaveACISData(), 1);
}

TEST_F(SolidRecord, ASweepsOldExtentOptionBecomesOne) {
    SolidClass s;
    s.m_flags.SetSubType(3);
    // For subtype 3 an S2 of 0 returns as 1. The second pass with 3 shows that a value other than
    // 0 is not flattened to 1 as well.
    s.data.S2 = 0;
    SolidClass* b = RoundTrip(&s, 9, 2);
    EXPECT_EQ(b->data.S2, 1);
    s.data.S2 = 3;
    EXPECT_EQ(RoundTrip(&s, 9, 2)->data.S2, 3);
}

TEST_F(SolidRecord, AVersion12RecordHasItsPointsAndShortsButNoLongs) {
    // The writer never makes version 12: it is version 15 without the longs, the analysis
    // record and the colours, which stand between S6 and D1.
    SolidClass s;
    s.data.P2 = Pt3D(7, 8, 9);
    s.data.S6 = 66;
    // Written with a value other than 0, so that the 0 expected at the end shows the field was
    // absent and not merely empty.
    s.data.L1 = 5;
    s.data.D1 = 1234.5;
    Stream f;
    s.WriteOther(f.Handle(), 2, 9);
    std::vector<unsigned char> bytes = f.Bytes();
    // The parts add up to 182 bytes. They begin with the data size of 4, the version of 2, three
    // counts of 4 and two reference ids of 4. The last 4 are the shorts S5 and S6, which read
    // together as one number give 66.
    const long afterShorts = 4 + 2 + 12 + 8 + 8 + 48 + 96 + 4;
    ASSERT_EQ(Be32(bytes, afterShorts - 4), 66) << "S5 0 and S6 66 close the shorts";
    const long d1 = Find<double>(bytes, 1234.5);
    ASSERT_GT(d1, afterShorts);
    // Cuts from behind S6 up to D1, so that D1 follows the shorts directly, as version 12 has it.
    bytes.erase(bytes.begin() + afterShorts, bytes.begin() + d1);
    // Bytes 4 and 5 hold the version behind the data size, and the low byte is enough for 12. The
    // size counts the whole record, itself included, and has to be rewritten after the cut.
    bytes[5] = 12;
    PutBe32(bytes, 0, int32_t(bytes.size()));
    f.SetBytes(bytes);
    SolidClass* b = Make<SolidClass>();
    ASSERT_EQ(b->ReadOther(f.Handle(), 2), ENT_READ_KEEP);
    EXPECT_EQ(b->data.P2.z, 9);
    EXPECT_EQ(b->data.S6, 66);
    EXPECT_EQ(b->data.L1, 0);
    EXPECT_EQ(b->data.D1, 1234.5);
    // The reader must stop exactly at the end of the shortened record, which shows that it looked
    // for none of the removed fields.
    EXPECT_EQ(f.Tell(), long(bytes.size()));
}

TEST_F(SolidRecord, TextsCarryTheirTerminator) {
    SolidClass s;
    s.data.Text2 = new char[6];
    std::strcpy(s.data.Text2, "abcde");
    Stream f;
    s.WriteOther(f.Handle(), 2, 9);
    const std::vector<unsigned char> bytes = f.Bytes();
    const long at = FindText(bytes, "abcde");
    // The length stands in the four bytes before the text, so the position must be at least 4. For
    // "abcde" it is 6, the terminator included, and the sixth byte is 0.
    ASSERT_GE(at, 4);
    EXPECT_EQ(Be32(bytes, at - 4), 6);
    EXPECT_EQ(bytes[size_t(at + 5)], 0);
}

TEST_F(SolidRecord, DamagedRecordsFailCleanly) {
    Compact(false);
    SolidClass* s = Full();
    // Leaves one recognisable edge id in the list, so its count of 1 lies in the four bytes
    // directly before it and can be changed there.
    s->data.EdgeIds->Reset();
    const int32_t edge = 0x0A0B0C0D;
    s->data.EdgeIds->Add(&edge);
    Stream f;
    s->WriteOther(f.Handle(), 2, 9);
    const std::vector<unsigned char> good = f.Bytes();

    // Each call gets a fresh file and a fresh solid, so nothing left by one failed read reaches
    // the next.
    auto read = [&](std::vector<unsigned char> const& bytes, SolidClass** out = nullptr) {
        f.SetBytes(bytes);
        SolidClass* b = Make<SolidClass>();
        if (out) *out = b;
        return b->ReadOther(f.Handle(), 2);
    };
    // The untouched bytes must read first; only then can a failure below be put down to the one
    // value changed.
    EXPECT_EQ(read(good), ENT_READ_KEEP);

    // The record count sits in front of the first record, whose id follows three doubles.
    const long v1 = Find<int32_t>(good, int32_t(kMiscId)) - 24;
    ASSERT_GT(v1, 4);
    ASSERT_EQ(Be32(good, v1 - 4), 1);
    std::vector<unsigned char> bad = good;
    PutBe32(bad, v1 - 4, 1000001);
    EXPECT_EQ(read(bad), ENT_READ_FAILED) << "more records than may be";
    PutBe32(bad, v1 - 4, 1000000);
    EXPECT_EQ(read(bad), ENT_READ_FAILED) << "more records than the record holds";

    // The edge-id count sits in front of the id.
    const long id = Find<int32_t>(good, edge);
    ASSERT_GT(id, 4);
    bad = good;
    // 5000 ids of four bytes would take 20000 bytes where a single id was written. The negative
    // count after it must be refused too, and not be taken as an empty list.
    PutBe32(bad, id - 4, 5000);
    EXPECT_EQ(read(bad), ENT_READ_FAILED);
    bad = good;
    PutBe32(bad, id - 4, -1);
    EXPECT_EQ(read(bad), ENT_READ_FAILED);

    // A text longer than the record.
    const long text = FindText(good, "hello") - 4;
    ASSERT_GT(text, 0);
    ASSERT_EQ(Be32(good, text), 6);
    bad = good;
    // This length is 16 below 2^31, so adding it to a position in 32 bits could overflow. It must
    // be refused like any other length that is too large.
    PutBe32(bad, text, 0x7FFFFFF0);
    EXPECT_EQ(read(bad), ENT_READ_FAILED);

    // An unknown version is logged and declined, the stream behind the record.
    bad = good;
    const long version = 4; // behind the data size
    ASSERT_EQ(bad[size_t(version + 1)], 15);
    bad[size_t(version + 1)] = 16;
    // Throws away what the reads above logged, so the message found afterwards comes from this
    // read.
    logtest::TakeLog();
    // An unknown version gives a different answer from damage: the record is dropped, and its size
    // still leads the stream past it to whatever follows.
    EXPECT_EQ(read(bad), ENT_READ_DROP);
    EXPECT_NE(logtest::TakeLog().find("Unsupported solid version!"), std::string::npos);
    EXPECT_EQ(f.Tell(), long(good.size())) << "the record passed over";
}

TEST_F(SolidRecord, ABodyThatDoesNotReadLeavesTheSolidUnreadableAndTheNextRecordReadable) {
    Compact(false);
    SolidClass* s = Full();
    Stream f;
    s->WriteOther(f.Handle(), 2, 9);
    // The end of the first record, noted between two identical writes, is where the stream must
    // stand after the broken one.
    const long first = f.Tell();
    s->WriteOther(f.Handle(), 2, 9);
    std::vector<unsigned char> bytes = f.Bytes();
    // The body starts behind the density and the flag 1.
    const long density = Find<double>(bytes, 0.25);
    ASSERT_GT(density, 0);
    // Skips the 8 bytes of the density and the 2 of the flag, then spoils 20 bytes of the body.
    // The record's length and the fields before the body stay intact.
    for (long i = density + 10; i < density + 30; ++i)
        bytes[size_t(i)] = 0xEE;
    f.SetBytes(bytes);
    SolidClass* a = Make<SolidClass>();
    EXPECT_EQ(a->ReadOther(f.Handle(), 2), ENT_READ_KEEP);
    // The solid itself is kept: status 3 marks a body that did not read, and no half-read body is
    // left attached.
    EXPECT_EQ(a->data.Status, 3);
    EXPECT_EQ(a->data.Body, nullptr);
    EXPECT_EQ(f.Tell(), first) << "at the record's end";
    // Reads on without rewinding, so it succeeds only if the first read ended at the record's end
    // and not where the body broke off.
    SolidClass* b = Make<SolidClass>();
    EXPECT_EQ(b->ReadOther(f.Handle(), 2), ENT_READ_KEEP);
    EXPECT_NE(b->data.Body, nullptr);
    EXPECT_EQ(b->data.Status, 0);
}

// With QM_UPDATE_GOLDEN=1 the records of this file's fixture become the seeds of the solid
// record fuzzer: byte 0 the form (and a plain solid), then the record.
TEST_F(SolidRecord, SeedsWrittenOnRequest) {
    if (!std::getenv("QM_UPDATE_GOLDEN")) GTEST_SKIP() << "seeds are written on request";
    Compact(false);
    for (char mode : {char(1), char(2)})
        for (short level : {0, 2, 5, 6, 10}) {
            Stream f;
            Full()->WriteOther(f.Handle(), mode, level);
            std::vector<unsigned char> bytes = f.Bytes();
            // The extra byte in front is 1 for binary and 0 for text. It is not part of the
            // record.
            bytes.insert(bytes.begin(), static_cast<unsigned char>(mode == 2));
            const std::string path = std::string(QM_FUZZ_CORPUS) + "/level" +
                                     std::to_string(level) + (mode == 2 ? "_binary" : "_text");
            // Writes ten files, two forms by five levels, with names such as level10_binary,
            // replacing those already there. The directory has to exist, since opening a file does
            // not create it.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
}

} // namespace
