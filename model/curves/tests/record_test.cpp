/*
 * Checks how curve entities write and read their records: the curve block with the edge id, the
 * circle's own data, and the header that carries the curve block. The stream tests write to a
 * scratch stream, rewind it, read into a fresh object and check the return code and what the
 * object holds. ENT_READ_KEEP means the record was taken, ENT_READ_DROP that it was skipped as
 * another version, and ENT_READ_FAILED that its bytes could not be used. In several tests a marker
 * short behind the record shows whether the reader stopped exactly at its end. The last test
 * restores circle data from memory instead.
 */
#include "curves_fixture.h"

#include "model/entities/entheader.h"
#include "model/entities/generic.h"

#include <cstring>
#include <vector>

namespace {

using RecordTest = CurveEntityTest;

// Mode 2 is the binary form that the byte-level tests below spell out. Looping over both values
// holds the two file forms to the same results.
constexpr char kModes[] = {1, 2};

// The 777 lies directly behind the record. A reader that took one byte too few or too many would
// build the short from the wrong bytes, so the last check fails even when the edge id came back
// right.
TEST_F(RecordTest, CurveRecordRoundTrips) {
    for (char mode : kModes) {
        LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        line.EdgeId(4711);
        ScratchStream s;
        ASSERT_EQ(line.WriteOtherCurve(s.Handle(), mode, 10), ENT_READ_KEEP);
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        LineClass back;
        ASSERT_EQ(back.ReadOtherCurve(s.Handle(), mode), ENT_READ_KEEP) << int(mode);
        EXPECT_EQ(back.EdgeId(), 4711);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "the stream stays aligned";
    }
}

// A record of a version the class does not read: the frame of version 2 with a longer body.
void WriteFutureCurveRecord(long file, char mode) {
    // The position is taken before the version is written, because the size covers the record from
    // its start and can be filled in only once the end is known.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, 2);
    FILEIO_write_start(file, mode, "CURVE");
    FILEIO_write_long(file, mode, 1);
    FILEIO_write_long(file, mode, 2);
    FILEIO_write_double(file, mode, 3.5);
    FILEIO_write_end(file, mode);
    FILEIO_SetDataSize(file, mode, at);
}

// Only the size in front lets the reader pass a body whose layout it does not know. The edge id is
// set to 5 first so that an untouched object can be told from one that took a value out of the
// body, where the longs are 1 and 2.
TEST_F(RecordTest, AnotherCurveVersionIsSkippedBySize) {
    for (char mode : kModes) {
        ScratchStream s;
        WriteFutureCurveRecord(s.Handle(), mode);
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        LineClass back;
        back.EdgeId(5);
        EXPECT_EQ(back.ReadOtherCurve(s.Handle(), mode), ENT_READ_DROP) << int(mode);
        EXPECT_EQ(back.EdgeId(), 5) << "left unchanged";
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "skipped to the record's end";
    }
}

// Binary curve records byte by byte: the record as written, one of the same version whose size
// says it holds more (read, then skipped to its end), one whose size is shorter than its fields,
// and ones the file ends inside.
TEST_F(RecordTest, BinaryCurveRecordsAreReadByTheirSize) {
    // In the binary form the size comes first, high byte first, and counts its own four bytes: 4
    // for the size, 2 for the version and 4 for the edge id make 10. The id bytes 0x12, 0x67 are
    // 0x1267 = 4711.
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        short result;
        int32_t edgeId;    // afterwards (5 when left)
        bool alignedAfter; // the marker 0x0309 follows where the record ends
    };
    // The longer record states 12, so 0xAA and 0xBB belong to it and are passed over before the
    // marker. The shorter one states 8 although the edge id ends at byte 10, so the id is refused
    // even though its bytes are in the stream. After a failure the stream position is not relied
    // on, hence no marker check.
    const Case cases[] = {
        {"as written", {0, 0, 0, 10, 0, 1, 0, 0, 0x12, 0x67, 3, 9}, ENT_READ_KEEP, 4711, true},
        {"longer",
         {0, 0, 0, 12, 0, 1, 0, 0, 0x12, 0x67, 0xAA, 0xBB, 3, 9},
         ENT_READ_KEEP,
         4711,
         true},
        {"shorter than its fields",
         {0, 0, 0, 8, 0, 1, 0, 0, 0x12, 0x67, 3, 9},
         ENT_READ_FAILED,
         5,
         false},
        {"cut inside the edge id", {0, 0, 0, 10, 0, 1, 0, 0}, ENT_READ_FAILED, 5, false},
        {"cut inside the size", {0, 0}, ENT_READ_FAILED, 5, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchStream s;
        // Single bytes are written so that a record can state a wrong size or stop in the middle
        // of a field, which the class's own writer would not produce.
        for (unsigned char b : c.bytes)
            FILEIO_write_char(s.Handle(), 2, static_cast<char>(b));
        s.Rewind();
        LineClass back;
        back.EdgeId(5);
        EXPECT_EQ(back.ReadOtherCurve(s.Handle(), 2), c.result);
        EXPECT_EQ(back.EdgeId(), c.edgeId);
        if (c.alignedAfter) {
            EXPECT_EQ(FILEIO_read_short(s.Handle(), 2), 0x0309);
        }
    }
}

// The stream holds six bytes while the size claims 1000000. Version 1 is one the class reads, so
// it is the size that makes this record fail, and the result is a failure, not a skipped version.
TEST_F(RecordTest, DamagedCurveRecordFails) {
    ScratchStream s;
    FILEIO_write_long(s.Handle(), 2, 1000000); // a size far past the end
    FILEIO_write_short(s.Handle(), 2, 1);
    s.Rewind();
    LineClass back;
    EXPECT_EQ(back.ReadOtherCurve(s.Handle(), 2), ENT_READ_FAILED);
}

// Compares field by field without any tolerance, so a single lost bit in a radius or coordinate
// fails. Angle is compared by its bytes and the other fields by value; padding between fields
// plays no part.
void ExpectSameCircle(CircleStruct const& a, CircleStruct const& b) {
    EXPECT_EQ(std::memcmp(&a.Angle, &b.Angle, sizeof a.Angle), 0);
    EXPECT_EQ(a.XAxis.x, b.XAxis.x);
    EXPECT_EQ(a.XAxis.y, b.XAxis.y);
    EXPECT_EQ(a.XAxis.z, b.XAxis.z);
    EXPECT_EQ(a.Normal.x, b.Normal.x);
    EXPECT_EQ(a.Normal.y, b.Normal.y);
    EXPECT_EQ(a.Normal.z, b.Normal.z);
    EXPECT_EQ(a.Radius, b.Radius);
    EXPECT_EQ(a.Center.x, b.Center.x);
    EXPECT_EQ(a.Center.y, b.Center.y);
    EXPECT_EQ(a.Center.z, b.Center.z);
    EXPECT_EQ(a.ReverseNormals, b.ReverseNormals);
    EXPECT_EQ(a.StartAngle, b.StartAngle);
    EXPECT_EQ(a.EndAngle, b.EndAngle);
}

// 1.0 / 3.0, the root of 2 and 250.0 / 7.0 have no short decimal form, so a writer that rounded
// its digits would be caught by the exact comparison. The header carries more than the circle
// data: edge id, subtype and number of definition points have to come back too.
TEST_F(RecordTest, CircleRecordRoundTripsExactly) {
    CircleClass arc(Pt3D(0.1, 1.0 / 3.0, -2.7), Pt3D(0, 0, 1), Pt3D(1, 0, 0), std::sqrt(2.0),
                    12.345678901234567, 250.0 / 7.0);
    arc.ReverseNormals(1);
    arc.EdgeId(99);
    for (char mode : kModes) {
        ScratchStream s;
        ASSERT_EQ(arc.WriteHeader(s.Handle(), mode, 10), ENT_READ_KEEP);
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        CircleClass back;
        ASSERT_EQ(back.ReadHeader(s.Handle(), mode), ENT_READ_KEEP) << int(mode);
        ExpectSameCircle(back.Data(), arc.Data());
        EXPECT_EQ(back.EdgeId(), 99);
        EXPECT_EQ(back.m_flags.subtype, 9);
        EXPECT_EQ(back.NumDefPts, 3);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
    }
}

// The binary circle record as written, with two more bytes than its fields (read, then skipped
// to its end), and cut short (refused, the circle left as it was).
TEST_F(RecordTest, BinaryCircleRecordsAreReadByTheirSize) {
    CircleClass arc(Pt3D(0.1, 1.0 / 3.0, -2.7), Pt3D(0, 0, 1), Pt3D(1, 0, 0), std::sqrt(2.0),
                    12.345678901234567, 250.0 / 7.0);
    arc.ReverseNormals(1);
    ScratchStream written;
    ASSERT_EQ(arc.WriteOther(written.Handle(), 2, 10), ENT_READ_KEEP);
    const std::vector<unsigned char> record = written.Bytes();
    // The length adds up as 4 bytes of size, 2 of version, 13 doubles (104) and one char for
    // ReverseNormals. Adding or dropping a field changes it.
    ASSERT_EQ(record.size(), 111u);
    std::vector<unsigned char> longer = record;
    // Index 3 is the low byte of the size, and 111 + 2 = 113 needs no carry into index 2. The size
    // has to grow along with the appended bytes, or they would count as data behind the record.
    longer[3] = static_cast<unsigned char>(longer[3] + 2);
    longer.push_back(0xAA);
    longer.push_back(0xBB);
    // The size in front still states the full length, but with the marker written behind it the
    // stream holds only 52 bytes.
    const std::vector<unsigned char> cut(record.begin(), record.begin() + 50);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        short result;
    };
    const Case cases[] = {{"as written", record, ENT_READ_KEEP},
                          {"longer", longer, ENT_READ_KEEP},
                          {"cut short", cut, ENT_READ_FAILED}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchStream s;
        for (unsigned char b : c.bytes)
            FILEIO_write_char(s.Handle(), 2, static_cast<char>(b));
        FILEIO_write_short(s.Handle(), 2, 777);
        s.Rewind();
        CircleClass back;
        // Taken before the read, so that a refused record can be compared with the state the
        // circle had, whatever its defaults are.
        const CircleStruct before = back.Data();
        EXPECT_EQ(back.ReadOther(s.Handle(), 2), c.result);
        if (c.result != ENT_READ_KEEP) {
            ExpectSameCircle(back.Data(), before);
            continue;
        }
        ExpectSameCircle(back.Data(), arc.Data());
        EXPECT_EQ(FILEIO_read_short(s.Handle(), 2), 777);
    }
}

// The body is one double, far shorter than a circle's fields. Reading on with the known layout
// would run past the record, so the version has to decide before any field is read, and the size
// then leads to the marker.
TEST_F(RecordTest, CircleRecordOfAnotherVersionIsDeclinedAndSkipped) {
    for (char mode : kModes) {
        ScratchStream s;
        const long at = FILEIO_GetDataPos(s.Handle(), mode);
        FILEIO_write_short(s.Handle(), mode, 3);
        FILEIO_write_start(s.Handle(), mode, "Circle");
        FILEIO_write_double(s.Handle(), mode, 1.0);
        FILEIO_write_end(s.Handle(), mode);
        FILEIO_SetDataSize(s.Handle(), mode, at);
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        CircleClass back;
        EXPECT_EQ(back.ReadOther(s.Handle(), mode), ENT_READ_DROP);
        EXPECT_EQ(back.Radius(), 1.0);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
    }
}

// A version 1 record has no start and end angle, so they are worked out again from the definition
// points: (1, 0, 0) lies at 0 degrees and (-1, 0, 0) at 180. The stored x axis (0, 1, 0) does not
// survive either; the circle ends up with (1, 0, 0).
TEST_F(RecordTest, VersionOneRecordOfATangentArcIsRegenerated) {
    CircleClass arc(8, Pt3D(0, 1, 0), Pt3D(), Pt3D(1, 0, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1));
    for (char mode : kModes) {
        ScratchStream s;
        const long at = FILEIO_GetDataPos(s.Handle(), mode);
        FILEIO_write_short(s.Handle(), mode, 1);
        FILEIO_write_start(s.Handle(), mode, "Circle");
        FILEIO_write_start(s.Handle(), mode, "Angle");
        FILEIO_write_double(s.Handle(), mode, 180.0);
        FILEIO_write_end(s.Handle(), mode);
        Pt3D(0, 1, 0).Write(s.Handle(), mode, "XAxis");
        Pt3D(0, 0, 1).Write(s.Handle(), mode, "Normal");
        // Scalars get their own named start and end pair inside "Circle". The second of the two
        // closing ends below belongs to "Circle" itself and has to come before the size is filled
        // in.
        FILEIO_write_start(s.Handle(), mode, "Radius");
        FILEIO_write_double(s.Handle(), mode, 1.0);
        FILEIO_write_end(s.Handle(), mode);
        Pt3D().Write(s.Handle(), mode, "Center");
        FILEIO_write_start(s.Handle(), mode, "ReverseNormals");
        FILEIO_write_char(s.Handle(), mode, 0);
        FILEIO_write_end(s.Handle(), mode);
        FILEIO_write_end(s.Handle(), mode);
        FILEIO_SetDataSize(s.Handle(), mode, at);
        s.Rewind();
        CircleClass back;
        // Subtype and points are not in this record, so they are set by hand, and before
        // ReadOther, because the regeneration works from them.
        back.m_flags.SetSubType(4);
        const Pt3D pts[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0)};
        back.AssignPts(pts, 3);
        ASSERT_EQ(back.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
        EXPECT_PT_NEAR(back.XAxis(), 1, 0, 0, 1e-12); // the first axis of the normal
        EXPECT_NEAR(back.StartAngle(), 0.0, 1e-9);
        EXPECT_NEAR(back.EndAngle(), 180.0, 1e-9);
    }
}

// A circle whose curve block is of a later version.
class FutureCircle : public CircleClass {
public:
    using CircleClass::CircleClass;
    // Returning ENT_READ_KEEP lets WriteHeader carry on as after an ordinary block, so only the
    // curve block is foreign and the rest of the header stays normal.
    short WriteOtherCurve(long file, char mode, short) override {
        WriteFutureCurveRecord(file, mode);
        return ENT_READ_KEEP;
    }
};

// The header hands such a record back to the reader, and the raw entity keeps it, curve block
// included, byte for byte.
TEST_F(RecordTest, DeclinedCurveRecordSurvivesRaw) {
    for (char mode : kModes) {
        FutureCircle arc(Pt3D(1, 2, 0), 3.0);
        ScratchStream s;
        ASSERT_EQ(arc.WriteHeader(s.Handle(), mode, 10), ENT_READ_KEEP);
        // Kept as the reference before anything is read. The same stream is then read twice from
        // its start: first by a circle, which declines it, then by the raw entity, which has to
        // take all of it.
        const std::vector<unsigned char> written = s.Bytes();
        s.Rewind();
        CircleClass declined;
        EXPECT_EQ(declined.ReadHeader(s.Handle(), mode), ENT_READ_DROP) << int(mode);
        s.Rewind();
        GenericClass raw;
        ASSERT_EQ(raw.ReadHeader(s.Handle(), mode), ENT_READ_KEEP) << int(mode);
        EXPECT_EQ(raw.m_sourceType, ENT_CIRCLE);
        EXPECT_GT(raw.m_curveSize, 0);
        ScratchStream again;
        ASSERT_EQ(raw.WriteHeader(again.Handle(), mode, 10), ENT_READ_KEEP);
        EXPECT_EQ(again.Bytes(), written) << int(mode);
    }
}

// A raw entity of a curve type that kept no curve block writes the empty block, which a curve
// class skips and an entity without curve data accepts.
TEST_F(RecordTest, EmptyCurveBlockStaysAligned) {
    for (char mode : kModes) {
        GenericClass raw;
        // A line is a curve type, so readers expect a curve block at this place. Leaving it out
        // because the raw entity holds none would shift everything behind it.
        raw.m_sourceType = ENT_LINE;
        ScratchStream s;
        ASSERT_EQ(raw.WriteHeader(s.Handle(), mode, 10), ENT_READ_KEEP);
        FILEIO_write_short(s.Handle(), mode, 777);
        s.Rewind();
        GenericClass back;
        ASSERT_EQ(back.ReadHeader(s.Handle(), mode), ENT_READ_KEEP) << int(mode);
        EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777);
    }
}

// A curve block whose size reaches past the end fails the whole header, in both forms.
TEST_F(RecordTest, DamagedCurveBlockFailsTheHeader) {
    for (char mode : kModes) {
        // Unlike a block of a later version, this one cannot be stepped over, because the end it
        // claims is not in the file. That is why the raw entity, which keeps blocks it does not
        // understand, has to fail as well.
        class Damaging : public CircleClass {
        public:
            using CircleClass::CircleClass;
            short WriteOtherCurve(long file, char mode, short) override {
                FILEIO_write_long(file, mode, 1000000);
                FILEIO_write_short(file, mode, 1);
                return ENT_READ_KEEP;
            }
        } arc(Pt3D(), 1.0);
        ScratchStream s;
        ASSERT_EQ(arc.WriteHeader(s.Handle(), mode, 10), ENT_READ_KEEP);
        s.Rewind();
        CircleClass back;
        EXPECT_EQ(back.ReadHeader(s.Handle(), mode), ENT_READ_FAILED) << int(mode);
        s.Rewind();
        GenericClass raw;
        EXPECT_EQ(raw.ReadHeader(s.Handle(), mode), ENT_READ_FAILED) << int(mode);
    }
}

// RestoreCircleData returns 1 when the data went into the target and 0 when it refused: here for a
// target that is no circle, and for a null pointer with size 0.
TEST_F(RecordTest, CircleDataForUndo) {
    CircleClass a(Pt3D(1, 2, 3), 4.0);
    long* saved = SaveCircleData(&a);
    CircleClass b;
    EXPECT_EQ(RestoreCircleData(&b, saved, long(sizeof(CircleStruct))), 1);
    ExpectSameCircle(b.Data(), a.Data());
    LineClass line;
    EXPECT_EQ(RestoreCircleData(&line, saved, long(sizeof(CircleStruct))), 0);
    EXPECT_EQ(RestoreCircleData(&b, nullptr, 0), 0);
}

} // namespace
