/*
 * Writes points and matrices to a temporary stream and reads them back in two text and two binary
 * forms. A round trip writes through a handle, rewinds, then reads in the same order and form; an
 * extra value after a matrix record shows whether the reader stopped at the right place. Other
 * tests fix the bytes, the text labels and an older matrix record, so a change of layout fails
 * even if writer and reader still agree.
 */
#include "foundation/filestream/fileio.h"
#include "foundation/geometry/dpt3d.h"
#include "foundation/geometry/mat.h"
#include "foundation/geometry/matrix4.h"
#include "foundation/geometry/pt3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// A temporary stream that is rewound for reading after the writes.
class TempStream {
public:
    TempStream() : file_(std::tmpfile()) {}
    ~TempStream() {
        if (file_) std::fclose(file_);
    }
    // A copy would share the FILE pointer, and the second destructor would close it again.
    TempStream(TempStream const&) = delete;
    TempStream& operator=(TempStream const&) = delete;

    long handle() const { return FILEIO_Handle(file_); }
    void rewind() {
        // C requires a flush or a reposition between writing to a stream and reading from it.
        std::fflush(file_);
        std::rewind(file_);
    }
    std::vector<unsigned char> bytes() {
        std::fflush(file_);
        // The current position serves as the length, so call this straight after the writes; after
        // rewind() it would return an empty vector.
        long end = std::ftell(file_);
        std::vector<unsigned char> out(static_cast<size_t>(end));
        std::rewind(file_);
        size_t got = std::fread(out.data(), 1, out.size(), file_);
        out.resize(got);
        return out;
    }

private:
    std::FILE* file_;
};

struct Form {
    const char* name;
    char mode;
};
const Form kForms[] = {{"text", 1}, {"binary", 2}, {"plain text", 10}, {"plain binary", 11}};

Matrix4 Sample() {
    // Gives the stored fields distinctive values, so that one lost in a record shows up.
    // MAT_RotateArbAxis leaves the scale at 1 and the Y axis at zero, so those two are set
    // separately.
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(1, -2, 3.25), Pt3D(1, 2, 2), 33.5, &m);
    m.translate(1e6, -1.0 / 3.0, 2.5e-9);
    m(0, 3) = 0.125; // a column-3 entry, as view matrices carry
    m.Scale(1.75);
    m.YAxis(Pt3D(0, -1, 1e-12));
    return m;
}

// Binary records are exact; text carries 16 decimals, so values are compared to that.
void ExpectValue(double got, double want, bool text, const char* what) {
    // The tolerance is absolute up to 1 and relative beyond: 1e-15 for 0.125, but 1e-9 for 1e6,
    // where neighbouring doubles are already about 1e-10 apart.
    if (text)
        EXPECT_NEAR(got, want, 1e-15 * std::fmax(1.0, std::fabs(want))) << what;
    else
        EXPECT_EQ(got, want) << what;
}

void ExpectSameState(Matrix4 const& a, Matrix4 const& b, bool text, const char* what) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            ExpectValue(a(i, j), b(i, j), text, what);
    EXPECT_EQ(a.Type(), b.Type()) << what;
    ExpectValue(a.Scale(), b.Scale(), text, what);
    ExpectValue(a.Angle(), b.Angle(), text, what);
    // The pairs deduce value types, so the list holds copies of the points even if the accessors
    // return references.
    for (auto [ga, gb] : {std::pair{a.XAxis(), b.XAxis()}, std::pair{a.YAxis(), b.YAxis()},
                          std::pair{a.Origin(), b.Origin()}}) {
        ExpectValue(ga.x, gb.x, text, what);
        ExpectValue(ga.y, gb.y, text, what);
        ExpectValue(ga.z, gb.z, text, what);
    }
}

// Has to agree with kForms: a text mode missing here would be compared exactly and could fail on
// decimal rounding.
bool IsText(char mode) {
    return mode == 1 || mode == 10;
}

TEST(PointRecords, WriteAndReadInEveryForm) {
    for (const Form& f : kForms) {
        TempStream s;
        Pt3D p(1.0 / 3.0, -2e10, 7.125);
        DPt3D d(0.1f, -3.5f, 1e-7f);
        // Untagged and tagged records alternate, and the reads below take them in the same order,
        // with the tagged overload for the tagged ones.
        EXPECT_EQ(p.Write(s.handle(), f.mode), 1);
        EXPECT_EQ(p.Write(s.handle(), f.mode, "Origin"), 1);
        EXPECT_EQ(d.Write(s.handle(), f.mode), 1);
        EXPECT_EQ(d.Write(s.handle(), f.mode, "Normal"), 1);
        s.rewind();

        Pt3D a, b;
        DPt3D c(9, 9, 9), e(9, 9, 9);
        EXPECT_EQ(a.Read(s.handle(), f.mode), 1);
        EXPECT_EQ(b.Read(s.handle(), f.mode, "AnyTag"), 1); // the tag is not compared
        EXPECT_EQ(c.Read(s.handle(), f.mode), 1);
        // A null tag still selects the tagged overload, which this record needs because it was
        // written with a name.
        EXPECT_EQ(e.Read(s.handle(), f.mode, nullptr), 1);
        for (Pt3D const& q : {a, b}) {
            EXPECT_DOUBLE_EQ(q.x, p.x) << f.name;
            EXPECT_DOUBLE_EQ(q.y, p.y) << f.name;
            EXPECT_DOUBLE_EQ(q.z, p.z) << f.name;
        }
        for (DPt3D const& q : {c, e}) {
            EXPECT_FLOAT_EQ(q.x, d.x) << f.name;
            EXPECT_FLOAT_EQ(q.y, d.y) << f.name;
            EXPECT_FLOAT_EQ(q.z, d.z) << f.name;
        }
    }
}

TEST(PointRecords, BinaryIsThreeBigEndianDoubles) {
    TempStream s;
    // In big-endian order 1.0 starts with 3F F0 and -2.0 with C0 00. The three doubles fill all 24
    // bytes, so the tag leaves no trace in this mode.
    Pt3D(1, -2, 0).Write(s.handle(), 2, "Origin");
    std::vector<unsigned char> want = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0,
                                       0,    0,    0, 0, 0, 0, 0, 0, 0,    0, 0, 0};
    EXPECT_EQ(s.bytes(), want);
}

TEST(PointRecords, NoStreamWritesAndReadsNothing) {
    Pt3D p(1, 2, 3);
    DPt3D d(1, 2, 3);
    // Handle 0 stands for no stream; the calls report 0 and the points must keep their values.
    EXPECT_EQ(p.Write(0, 1), 0);
    EXPECT_EQ(p.Write(0, 2, "Origin"), 0);
    EXPECT_EQ(p.Read(0, 1), 0);
    EXPECT_EQ(p.Read(0, 1, "Origin"), 0);
    EXPECT_EQ(d.Write(0, 1), 0);
    EXPECT_EQ(d.Read(0, 2, "x"), 0);
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(d.z, 3.0f);
}

TEST(Matrix4Records, RoundTripRestoresEveryField) {
    const Matrix4 m = Sample();
    for (const Form& f : kForms) {
        for (bool tagged : {false, true}) {
            TempStream s;
            EXPECT_EQ(tagged ? m.Write(s.handle(), f.mode, "Matrix") : m.Write(s.handle(), f.mode),
                      1);
            // A following value shows the record was read to its end.
            FILEIO_write_short(s.handle(), f.mode, 4321);
            s.rewind();
            Matrix4 r;
            // The tagged read passes another name than the write did, so matrix tags are not
            // compared either.
            EXPECT_EQ(tagged ? r.Read(s.handle(), f.mode, "Other") : r.Read(s.handle(), f.mode), 1);
            ExpectSameState(r, m, IsText(f.mode), f.name);
            EXPECT_EQ(FILEIO_read_short(s.handle(), f.mode), 4321) << f.name;
        }
    }
}

TEST(Matrix4Records, BinaryLayout) {
    Matrix4 m;
    MAT_RotateArbAxis(Pt3D(), Pt3D(0, 0, 1), 90, &m);
    TempStream s;
    m.Write(s.handle(), 2);
    std::vector<unsigned char> bytes = s.bytes();
    // 16 entries, the type short, scale and angle, then three points.
    ASSERT_EQ(bytes.size(), 16u * 8 + 2 + 2 * 8 + 9 * 8);
    // The type short follows the 16 entries, at byte 16 * 8 = 128. It reads 0x8002: type 2, with
    // bit 15 set to say that the three points follow. The whole record is 128 + 2 + 16 + 72 = 218
    // bytes.
    EXPECT_EQ(bytes[128], 0x80);
    EXPECT_EQ(bytes[129], 0x02);
    // m(0,0) = cos 90 = 0 exactly, then m(0,1) = 1.0.
    std::vector<unsigned char> row0(bytes.begin(), bytes.begin() + 16);
    std::vector<unsigned char> want = {0, 0, 0, 0, 0, 0, 0, 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(row0, want);
}

TEST(Matrix4Records, TextNamesItsBlocks) {
    TempStream s;
    Sample().Write(s.handle(), 1, "Xform");
    std::vector<unsigned char> bytes = s.bytes();
    std::string text(bytes.begin(), bytes.end());
    // This proves that the labels are present, not where they stand or in what order.
    for (const char* name : {"# Xform", "# row 1", "# row 4", "# type, scalar, angle", "# XAxis",
                             "# YAxis", "# Origin"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST(Matrix4Records, OldRecordWithoutAxesKeepsThem) {
    for (const Form& f : kForms) {
        // A record from before the axes were stored: the type short has bit 15 clear and no
        // point records follow.
        TempStream s;
        long h = s.handle();
        char name[16];
        // Builds the record by hand, with each row, and then the type group, between its own start
        // and end calls.
        for (int r = 0; r < 4; ++r) {
            std::snprintf(name, sizeof name, "row %d", r + 1);
            FILEIO_write_start(h, f.mode, name);
            for (int j = 0; j < 4; ++j)
                FILEIO_write_double(h, f.mode, r == j ? 2.0 : 0.5);
            FILEIO_write_end(h, f.mode);
        }
        FILEIO_write_start(h, f.mode, "type, scalar, angle");
        // A reader that ignored the clear bit 15 would go on to the points and swallow the 99
        // written below.
        FILEIO_write_short(h, f.mode, 4);
        FILEIO_write_double(h, f.mode, 2.0);
        FILEIO_write_double(h, f.mode, 15.0);
        FILEIO_write_end(h, f.mode);
        FILEIO_write_short(h, f.mode, 99);
        s.rewind();

        Matrix4 r;
        // These values are set before the read and would be lost if Read reset the matrix first.
        r.XAxis(Pt3D(1, 2, 3));
        r.YAxis(Pt3D(4, 5, 6));
        r.Origin(Pt3D(7, 8, 9));
        EXPECT_EQ(r.Read(h, f.mode), 1);
        EXPECT_EQ(r.Type(), 4) << f.name;
        // The numbers 2, 0.5 and 15 have short exact decimals, so the text forms can be compared
        // exactly too.
        EXPECT_EQ(r.Scale(), 2.0) << f.name;
        EXPECT_EQ(r.Angle(), 15.0) << f.name;
        EXPECT_EQ(r(1, 1), 2.0) << f.name;
        EXPECT_EQ(r(3, 2), 0.5) << f.name;
        EXPECT_TRUE(r.XAxis() == Pt3D(1, 2, 3)) << f.name;
        EXPECT_TRUE(r.YAxis() == Pt3D(4, 5, 6)) << f.name;
        EXPECT_TRUE(r.Origin() == Pt3D(7, 8, 9)) << f.name;
        EXPECT_EQ(FILEIO_read_short(h, f.mode), 99) << f.name;
    }
}

TEST(Matrix4Records, NoStream) {
    Matrix4 m = Sample();
    EXPECT_EQ(m.Write(0, 1), 0);
    EXPECT_EQ(m.Write(0, 2, "Xform"), 0);
    EXPECT_EQ(m.Read(0, 1), 0);
    EXPECT_EQ(m.Read(0, 2, "Xform"), 0);
    // Sample() builds the same matrix on every call, so an exact comparison shows that the failed
    // reads changed nothing.
    ExpectSameState(m, Sample(), false, "unchanged");
}

} // namespace
