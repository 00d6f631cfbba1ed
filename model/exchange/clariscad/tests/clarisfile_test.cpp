// The ClarisCAD file image: the big-endian primitives, the list, the header and the database
// with every count and size checked, and the object records each reader decodes from fixtures
// the writer lays out.

#include "foundation/basics/testing/scratchdir.h"
#include "model/exchange/clariscad/ClarisCadFile.h"
#include "model/exchange/clariscad/ClarisObjHeader.h"
#include "model/exchange/clariscad/ClarisObjectRead.h"
#include "model/exchange/clariscad/testing/ClarisWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include <unistd.h>

using namespace ClarisTest;

namespace {

// The program's own folder, removed when it ends: tests run at once never meet.
std::string WriteFile(const std::string& bytes, const std::string& name = "claris.ccad") {
    // Calls that use the same name overwrite one file, so its contents last just until the next
    // call. Image therefore does its reading inside its constructor.
    static ScratchDir scratch("qm_clarisfile_");
    const std::string path = scratch.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A file image read (and parsed when the read succeeds) from bytes.
struct Image {
    // Parse runs only after a successful Read, so parsed implies read. A test can tell a file
    // refused for its layout (read is false) from one refused while its objects are built (read is
    // true, parsed is false).
    std::unique_ptr<ClarisCADFile> file;
    bool read = false, parsed = false;
    explicit Image(const std::string& bytes) {
        const std::string path = WriteFile(bytes);
        file = std::make_unique<ClarisCADFile>(path.c_str());
        read = file->Read(path.c_str());
        parsed = read && file->Parse();
    }
    // Gives null for an index outside the list. The callers here use the record while the Image
    // lives and do not delete it.
    EntBase* Object(long i) const { return static_cast<EntBase*>(file->db.objects.Data(i)); }
    // Counts the top level: the members of a group sit in the group's own list.
    long Count() const { return file->db.objects.Qty(); }
};

// The stream was just written to, and C demands a repositioning before it may be read; rewind does
// that and also puts the reads at the first byte. The caller closes it, which removes the
// temporary file.
FILE* Stream(const std::string& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

TEST(ClarisBinary, ReadsBigEndianNumbersOnAnyHost) {
    // Both values come from the same four bytes: FF FE is -2 as a short, and FF FE 00 00 is -2 *
    // 65536 = -131072 as a long. The smallest long is written as a subtraction because 2147483648
    // does not fit a 32-bit long.
    struct Case {
        std::string bytes;
        long shortValue, longValue;
    } cases[] = {
        {std::string("\xFF\xFE\x00\x00", 4), -2, -131072},
        {std::string("\x80\x00\x00\x00", 4), -32768, -2147483647L - 1},
        {std::string("\x01\x02\x03\x04", 4), 258, 0x01020304},
    };
    for (const Case& c : cases) {
        // The bytes are written twice: two short reads use up the first copy, and the long read
        // then starts exactly at the second.
        FILE* f = Stream(c.bytes + c.bytes);
        EXPECT_EQ(ClarisCad::BIN_read_short(f), c.shortValue);
        ClarisCad::BIN_read_short(f);
        EXPECT_EQ(ClarisCad::BIN_read_long(f), c.longValue);
        std::fclose(f);
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const unsigned char* q = p;
        EXPECT_EQ(ClarisCad::BINBUF_read_long(&q), c.longValue);
        // The buffer readers move the caller's pointer past what they read, so q has to be set
        // back before the short is read from the same bytes.
        EXPECT_EQ(q, p + 4);
        q = p;
        EXPECT_EQ(ClarisCad::BINBUF_read_short(&q), c.shortValue);
    }
    FILE* f = Stream(std::string("\x3F\xF0\0\0\0\0\0\0", 8));
    EXPECT_EQ(ClarisCad::BIN_read_double(f), 1.0);
    std::fclose(f);
    // A null stream, a null pointer and a pointer to a null pointer all read as 0 instead of
    // crashing.
    EXPECT_EQ(ClarisCad::BIN_read_long(nullptr), 0);
    EXPECT_EQ(ClarisCad::BINBUF_read_long(nullptr), 0);
    const unsigned char* none = nullptr;
    EXPECT_EQ(ClarisCad::BINBUF_read_long(&none), 0);
}

TEST(ClarisBinary, FixedValuesAreExactForNegatives) {
    // FFFE8000 is -98304, and -98304 / 65536 = -1.5. Taking the halves apart also works if the
    // upper one is signed and the lower one is not: -2 + 0.5.
    EXPECT_EQ(ClarisCad::FixToFloat(int32_t(0xFFFE8000u)), -1.5f);
    EXPECT_EQ(ClarisCad::FixToFloat(0x00018000), 1.5f);
    EXPECT_EQ(ClarisCad::FixToFloat(int32_t(0xFFFF8000u)), -0.5f);
    FixPnt p;
    p.v = Fix(72), p.h = Fix(144);
    // h becomes x and v becomes y, still in points and with v growing downwards. The division by
    // 72 and the change of sign seen in the object tests happen elsewhere.
    const ClarisCad::Pt3D q(p);
    EXPECT_EQ(q.x, 144.f);
    EXPECT_EQ(q.y, 72.f);
}

TEST(ClarisBinary, StringAndRectangleReadsReportShortReads) {
    FILE* f = Stream("abc");
    char buffer[8] = {};
    // Asking for nothing returns 0, a read cut short returns the characters it got, and a read
    // that finds the stream at its end returns -1. So 0 is not a sign of the end.
    EXPECT_EQ(ClarisCad::BIN_read_string(f, buffer, 0), 0);
    EXPECT_EQ(ClarisCad::BIN_read_string(f, buffer, 8), 3);
    EXPECT_EQ(ClarisCad::BIN_read_string(f, buffer, 8), -1);
    std::fclose(f);
    FixRct r;
    // A rectangle is four longs, 16 bytes; 15 bytes must be reported as a failure. With the bytes
    // all 1, a side reads as 0x01010101 wherever it stands in the record.
    f = Stream(std::string(15, '\1'));
    EXPECT_FALSE(r.Read(f));
    std::fclose(f);
    f = Stream(std::string(16, '\1'));
    EXPECT_TRUE(r.Read(f));
    EXPECT_EQ(r.fbot(), 0x01010101);
    std::fclose(f);
}

TEST(ClarisQList, GrowsByTenAndKeepsItsBounds) {
    ClarisCad::QList list;
    int items[25];
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(list.Add(&items[i]));
    // The first ten slots are used up here, so the next Add has to grow the list: 20 slots less 11
    // items leaves the 9 checked below.
    EXPECT_EQ(list.FreeSlots(), 0);
    long at = -1;
    ASSERT_TRUE(list.Add(&items[10], &at));
    EXPECT_EQ(at, 10);
    EXPECT_EQ(list.FreeSlots(), 9) << "20 slots after the 11th";
    EXPECT_EQ(list.Data(10), &items[10]);
    EXPECT_EQ(list.Data(-1), nullptr);
    EXPECT_EQ(list.Data(list.Qty()), nullptr);
    EXPECT_FALSE(list.Delete(list.Qty()));
    // Eleven items have the indices 0 to 10. Set replaces an existing item and does not append, so
    // 11 is refused.
    EXPECT_FALSE(list.Set(11, &items[0]));
    ASSERT_TRUE(list.Delete(0));
    // Deleting closes the gap: later items move down by one and indices held from before no longer
    // fit.
    EXPECT_EQ(list.Data(0), &items[1]);
    EXPECT_EQ(list.Qty(), 10);
    // A list made with a record size hands back storage of that size rather than the item
    // pointers. Adding null then makes a zeroed record, which is why Data(1) may be dereferenced.
    ClarisCad::QList records(8);
    int64_t v = 42;
    ASSERT_TRUE(records.Add(&v));
    ASSERT_TRUE(records.Add(nullptr));
    EXPECT_EQ(*static_cast<int64_t*>(records.Data(0)), 42);
    EXPECT_EQ(*static_cast<int64_t*>(records.Data(1)), 0);
}

TEST(ClarisFile, AcceptsEitherMagicWithOrWithoutThePrefix) {
    struct Case {
        const char* magic;
        bool prefix, accepted;
    } cases[] = {{"CAD2", false, true}, {"MDCA", false, true},  {"CAD2", true, true},
                 {"MDCA", true, true},  {"CAD3", false, false}, {"CAD3", true, false}};
    for (const Case& c : cases) {
        Writer w;
        w.magic = c.magic;
        w.prefix = c.prefix;
        w.AddLayer();
        Image image(w.Bytes());
        EXPECT_EQ(image.read, c.accepted) << c.magic << c.prefix << image.file->error();
        if (c.accepted) {
            EXPECT_EQ(image.file->header.prefixed, c.prefix);
        }
    }
    // 204 bytes in all, below the 256 that a header without prefix takes, so the right magic alone
    // does not help.
    EXPECT_FALSE(Image(std::string("CAD2") + std::string(200, '\0')).read) << "a short header";
    ClarisCADFile missing("/nonexistent/x.ccad");
    EXPECT_FALSE(missing.Read(nullptr));
}

TEST(ClarisFile, LayerNumberFixUpAndPenWidths) {
    for (int number : {0, -3, 9}) {
        Writer w;
        w.AddLayer();
        w.AddLayer();
        std::string bytes = w.Bytes();
        // With two layers, 0, -3 and 9 are no usable layer numbers, and LayerNumber() answers 2
        // for each of them rather than passing the stored value on.
        Patch16(bytes, w.DbOffset() + 28, 2);
        Patch16(bytes, w.DbOffset() + 30, number);
        Image image(bytes);
        ASSERT_TRUE(image.read);
        EXPECT_EQ(image.file->db.LayerNumber(), 2);
    }
    DBaseRec db;
    db.pens.resize(1);
    db.pens[0].width = Fix(3.0);
    DPObj h;
    // PenWidth gives half the pen, 3.0 / 2 = 1.5, which is the distance shapes are moved inwards
    // by. Pen numbers start at 1, so with one pen both 0 and 2 miss the table and give 0.
    for (auto [pen, half] : {std::pair{0, 0}, {2, 0}, {1, Fix(1.5)}}) {
        h.pen = int16_t(pen);
        EXPECT_EQ(db.PenWidth(h), half) << pen;
    }
    // Style lookups outside the table, here an empty one, answer 0 and are no error.
    EXPECT_EQ(db.StFont(-1), 0);
    EXPECT_EQ(db.StSize(5), 0);
}

TEST(ClarisFile, RefusesCountsAndSizesTheFileCannotHold) {
    Writer w;
    w.AddPen(1);
    w.AddLayer();
    w.Add(Object{0, 0, 10, 10, 14, 1, 0, 0, 0});
    const std::string good = w.Bytes();
    // The unpatched file has to pass, or the refusals below would prove nothing about the patched
    // field.
    ASSERT_TRUE(Image(good).parsed);
    const size_t db = w.DbOffset();
    // The fixed part is 244 bytes long. One pen takes 12 bytes and there are no styles, so block 1
    // starts 256 bytes after the database.
    const size_t tables = db + 244, block1 = tables + 12;
    // Counts are tried below zero, just above what the file holds, and so large that multiplying
    // by a record size could overflow. A layer count of 2 fails because block 1 has room for one
    // layer.
    struct Case {
        const char* what;
        size_t offset;
        int64_t value;
        bool isShort;
    } cases[] = {
        {"layer count -1", db + 2, -1, true},
        {"layer count beyond block 1", db + 2, 2, true},
        {"pen count beyond the file", db + 6, 32767, true},
        {"pen count -1", db + 6, -1, true},
        {"ruler count beyond the file", db + 4, 5000, true},
        {"block 1 size -1", db + 200, -1, false},
        {"block 1 size 2^31-1", db + 200, 0x7FFFFFFF, false},
        {"block 9 size beyond the file", db + 232, 1000, false},
        {"object count -1", block1 + 8, -1, false},
        {"object count 2^31-1", block1 + 8, 0x7FFFFFFF, false},
        {"object count beyond the object data", block1 + 8, 2, false},
        {"object data beyond the file", block1 + 120, 1 << 20, false},
        {"object data -1", block1 + 120, -1, false},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        if (c.isShort)
            Patch16(bytes, c.offset, int(c.value));
        else
            Patch32(bytes, c.offset, c.value);
        Image image(bytes);
        // The refusal comes from Read itself: these values are checked before an object is built
        // from them, and the reason is left in error().
        EXPECT_FALSE(image.read) << c.what;
        EXPECT_FALSE(image.file->error().empty()) << c.what;
    }
}

TEST(ClarisFile, EveryCutOfTheSampleIsRefused) {
    for (bool prefix : {false, true}) {
        const std::string sample = SampleDrawing(prefix);
        ASSERT_TRUE(Image(sample).parsed);
        // Goes through each length from the empty file up to one byte short. A refused file must
        // also leave no objects behind, whichever part the cut falls into.
        for (size_t n = 0; n < sample.size(); ++n) {
            Image image(sample.substr(0, n));
            ASSERT_FALSE(image.read) << "cut at " << n << (prefix ? " after the prefix" : "");
            EXPECT_EQ(image.Count(), 0);
        }
    }
}

// One object of a layer, with its extension record.
Image One(Object o, const std::string& ext = {}, const std::string& text = {}, double pen = 0) {
    Writer w;
    // AddPen is called even for width 0, so the object has a valid pen number and the pen given in
    // the object is overwritten. Style 0 is likewise made for each file, whether or not the object
    // is a text.
    o.pen = w.AddPen(pen);
    w.AddStyle(7, 1, 18);
    if (!text.empty()) w.AddText(text);
    // The data word is replaced just when there is an extension record; otherwise the object keeps
    // its own value, as the line with data 3 below needs.
    if (!ext.empty()) o.data = w.AddExt(ext);
    w.AddLayer();
    w.Add(o);
    return Image(w.Bytes());
}

// Positions are in inches, 72 points each, with y negative downwards: a file point of v = 71, h =
// 143 is expected at (143 / 72, -71 / 72).
void ExpectPt(const ClarisCad::Pt3D& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-4);
    EXPECT_NEAR(p.y, y, 1e-4);
}

TEST(ClarisObjects, LinesRunByTheirDirectionBitsAndTakeArrowsOnlyFromTheExtension) {
    // Without extension: from the bottom right to the top left, moved inwards by w = 1 point;
    // the low bits of the object data make no arrows.
    Object o{0, 0, 72, 144, 2 | kRight | kBottom, 0, 0, 0, 3};
    Image plain = One(o, {}, {}, 2.0);
    ASSERT_EQ(plain.Count(), 1);
    auto* line = static_cast<EntLine*>(plain.Object(0));
    ExpectPt(line->start, 143 / 72.0, -71 / 72.0);
    ExpectPt(line->end, 1 / 72.0, -1 / 72.0);
    EXPECT_FALSE(line->arrowStart || line->arrowEnd);
    // The 2-point pen gives w = 1, and the width is that half divided by 25.4, about 0.03937.
    EXPECT_NEAR(line->width, 1 / 25.4, 1e-6);

    // The low bits 3 ask for both arrows and the upper half holds the style 5. The ends still come
    // from the object's extents, 72 / 72 = 1 and 216 / 72 = 3, not from the rectangle in the
    // record. Neither direction bit is set, so the line runs from the top left to the bottom
    // right.
    Image extended =
        One(Object{72, 72, 144, 216, 2 | kExtended, 0, Colour(3), 0, 0},
            Writer::LinExt(3 | (5 << 16), 0, 0, 72, 144) + Writer::ArwPly(0, 0, 0, 10, 10, 0));
    line = static_cast<EntLine*>(extended.Object(0));
    ExpectPt(line->start, 1, -1);
    ExpectPt(line->end, 3, -2);
    EXPECT_TRUE(line->arrowStart && line->arrowEnd);
    EXPECT_EQ(line->arrowStyle, 5);
    // The triangle's corners are (0, 0), (0, 10) and (10, 0); the side between the last two is
    // sqrt(200) = 14.1421 points long, and that is the arrow size.
    EXPECT_NEAR(line->arrowSize, 14.1421 / 72, 1e-4);
    EXPECT_EQ(line->colourIndex, 3);

    // Arrows whose triangle lies past the end of block 6 drop the line.
    Image cut =
        One(Object{72, 72, 144, 216, 2 | kExtended, 0, 0, 0, 0}, Writer::LinExt(3, 0, 0, 72, 144));
    EXPECT_EQ(cut.Count(), 0);
    EXPECT_EQ(cut.file->dropped().size(), 1u);
}

TEST(ClarisObjects, RectanglesAndRoundedRectangles) {
    Image rect = One(Object{72, 144, 0, 0, 3, 0, 0, 0, 0}, {}, {}, 2.0);
    auto* r = static_cast<EntRect*>(rect.Object(0));
    // Inset by the pen first, then normalised: top -1, left -1, bottom 73, right 145.
    ExpectPt(r->edges[0].start, -1 / 72.0, 1 / 72.0);
    ExpectPt(r->edges[0].end, -1 / 72.0, -73 / 72.0);
    // The edges go round the box: the first runs down the left side, the second along the bottom,
    // and the third starts at the bottom right. Normalising before the inset would have given 1,
    // 1, 71 and 143 instead.
    ExpectPt(r->edges[2].start, 145 / 72.0, -73 / 72.0);

    Image shifted = One(Object{0, 0, 72, 144, 3 | kExtended, 0, 0, 0, 0},
                        Writer::RctExt(40, 0, 0, 0, 0, 0, 10, 5));
    r = static_cast<EntRect*>(shifted.Object(0));
    // With an extension the first edge is the top one. Its start moves right by dh = 10 and its
    // end, the top right corner at 144, moves down by dv = 5.
    ExpectPt(r->edges[0].start, 10 / 72.0, 0);
    ExpectPt(r->edges[0].end, 2, -5 / 72.0);

    // 100 by 40 inside the pen with round ends: radius 20, edges 60 and 0 long.
    Image round = One(Object{200, 0, 242, 102, 4 | kRoundEnds, 0, 0, 0, 0}, {}, {}, 2.0);
    auto* rr = static_cast<EntRoundRect*>(round.Object(0));
    ASSERT_TRUE(rr->hasCorners);
    const auto len = [](const EntLine& l) {
        return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
    };
    // Two corner radii come off each side: 100 - 2 * 20 = 60 along the bottom and 40 - 2 * 20 = 0
    // down the left, so the short ends are pure arcs.
    EXPECT_NEAR(len(rr->edges[1]) * 72, 60, 1e-3);
    EXPECT_NEAR(len(rr->edges[0]) * 72, 0, 1e-3);
    EXPECT_NEAR(rr->corners[0].xRadius * 72, 20, 1e-4);
    // The inset box runs from 1 to 101 across and from 201 to 241 down. The corner's centre lies
    // one radius in from the left, 1 + 20 = 21, and halfway down at 221, because the ends are full
    // half circles.
    ExpectPt(rr->corners[0].centre, 21 / 72.0, -221 / 72.0);
    ExpectPt(rr->corners[0].start, 1 / 72.0, -221 / 72.0);
    EXPECT_EQ(rr->corners[0].startAngle, 0);

    Image extended = One(Object{0, 0, 72, 144, 4 | kExtended, 0, 0, 0, 0},
                         Writer::RctExt(40, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(static_cast<EntRoundRect*>(extended.Object(0))->hasCorners);
}

TEST(ClarisObjects, OvalsArcsAndTheirAngles) {
    Image oval = One(Object{0, 300, 72, 444, 5, 0, 0, 0, 0}, {}, {}, 2.0);
    auto* o = static_cast<EntOval*>(oval.Object(0));
    // The centre is the middle of the extents, (300 + 444) / 2 = 372 and 72 / 2 = 36, and does not
    // depend on the pen. The radii do: 144 / 2 - 1 = 71 and 72 / 2 - 1 = 35.
    ExpectPt(o->centre, 372 / 72.0, -36 / 72.0);
    EXPECT_NEAR(o->xRadius, 71 / 72.0, 1e-5);
    EXPECT_NEAR(o->yRadius, 35 / 72.0, 1e-5);

    // The results follow end = 90 - s and start = 90 - s - a, brought into the range above 0 up to
    // 360. For s = 300 and a = 200 that is -210, so 150, and -410, so 310. A result of 0 is given
    // as 360, as in the first two cases.
    struct Case {
        double s, a, start, end;
    } cases[] = {{0, 90, 360, 90}, {90, 90, 270, 360}, {300, 200, 310, 150}};
    for (const Case& c : cases) {
        // The flags carry no kExtended: an arc reads its record from block 6 regardless, as do
        // free curves and polygons.
        Image arc = One(Object{0, 0, 144, 144, 6, 0, 0, 0, 0},
                        Writer::ArcExt(c.s, c.a, 0, 72, 72, 144, 0, 0, 144, 144));
        ASSERT_EQ(arc.Count(), 1);
        auto* a = static_cast<EntArc*>(arc.Object(0));
        EXPECT_FLOAT_EQ(a->startAngle, c.start) << c.s;
        EXPECT_FLOAT_EQ(a->endAngle, c.end) << c.s;
        EXPECT_FLOAT_EQ(a->sweep, c.a);
        ExpectPt(a->centre, 1, -1);
        EXPECT_NEAR(a->xRadius, 1, 1e-6);
    }
    // Rotated: the centre halfway between the 4th and 8th control points.
    std::string rec(12, '\0');
    Put32(rec, Fix(0.5));
    rec.append(12, '\0');
    rec += Writer::ArcExt(90, 90, 0, 72, 72, 144, 0, 0, 144, 144);
    for (int i = 0; i < 8; ++i)
        PutPnt(rec, i == 7 ? 144 : 0, i == 7 ? 144 : 0);
    Image rotated = One(Object{300, 300, 444, 444, 6 | kRotated, 0, 0, 0, 0}, rec);
    auto* a = static_cast<EntArc*>(rotated.Object(0));
    // The 4th point is (0, 0) and the 8th (144, 144), so halfway is 72. The points count from the
    // top left of the extents, 300 + 72 = 372.
    ExpectPt(a->centre, 372 / 72.0, -372 / 72.0);
    EXPECT_FLOAT_EQ(a->rotation, 0.5f);
    Image cut = One(Object{300, 300, 444, 444, 6 | kRotated, 0, 0, 0, 0}, rec.substr(0, 100));
    EXPECT_EQ(cut.Count(), 0) << "control points past the block";
}

TEST(ClarisObjects, PolygonsFreeCurvesAndPoints) {
    const std::vector<std::pair<double, double>> three = {{0, 0}, {0, 100}, {100, 50}};
    Image poly = One(Object{500, 0, 600, 100, 8 | kClosed, 0, 0, 0, 0}, Writer::PolyRec(three));
    auto* p = static_cast<EntPoly*>(poly.Object(0));
    ASSERT_EQ(p->kind, kClarisPoly);
    // Closing repeats the first vertex at the end, so three vertices become four points. Vertices
    // count from the top left of the extents, which puts the last one back at v = 500.
    EXPECT_EQ(p->count, 4);
    ExpectPt(static_cast<EntPoint*>(p->members.Data(3))->at, 0, -500 / 72.0);
    Image open = One(Object{500, 0, 600, 100, 8, 0, 0, 0, 0}, Writer::PolyRec(three));
    EXPECT_EQ(static_cast<EntPoly*>(open.Object(0))->count, 3);

    // A free curve of one vertex becomes a point record and one of two a line record. Code that
    // casts an object by its type in the file has to look at kind first.
    Image one = One(Object{0, 0, 0, 0, 7, 0, 0, 0, 0}, Writer::PolyRec({{10, 20}}));
    EXPECT_EQ(one.Object(0)->kind, kClarisPoint);
    Image two = One(Object{0, 0, 0, 0, 7, 0, 0, 0, 0}, Writer::PolyRec({{10, 20}, {30, 40}}));
    EXPECT_EQ(two.Object(0)->kind, kClarisLine);
    Image free3 = One(Object{0, 0, 0, 0, 7, 0, 0, 0, 0}, Writer::PolyRec(three));
    EXPECT_EQ(static_cast<EntFree*>(free3.Object(0))->count, 3);

    // Sizes below the record's head or beyond the block drop the object.
    for (int64_t size : {int64_t(0), int64_t(11), int64_t(0x7FFFFFFF), int64_t(-1)}) {
        // The head is 12 bytes long, so 0 and 11 are too small to hold even that. The largest long
        // would run past the block, and -1 must not pass as a small number.
        std::string rec = Writer::PolyRec(three);
        Patch32(rec, 4, size);
        Image bad = One(Object{0, 0, 0, 0, 8, 0, 0, 0, 0}, rec);
        EXPECT_EQ(bad.Count(), 0) << size;
        EXPECT_EQ(bad.file->dropped().size(), 1u) << size;
    }

    Image point = One(Object{10, 20, 30, 60, 14, 0, 0, 0, 0});
    // A point sits in the middle of its extents: (20 + 60) / 2 = 40 and (10 + 30) / 2 = 20 points,
    // so 40 / 72 = 0.5556 and -20 / 72 = -0.2778.
    ExpectPt(static_cast<EntPoint*>(point.Object(0))->at, 0.5556, -0.2778);
    Image deleted = One(Object{10, 20, 30, 60, 14 | kDeleted, 0, 0, 0, 0});
    EXPECT_EQ(deleted.Count(), 0);
}

TEST(ClarisObjects, TextsTakeTheirCharactersAndStyle) {
    const std::string rec =
        Writer::TxtRec(4, -1, 5, 0) + std::string(2, '\0') + Writer::StyleRun(0, 0);
    // The record's text index 4 leads to the first text of block 7, and its run points to style 0,
    // the one that One() adds with font 7, face 1 and size 18.
    Image text = One(Object{100, 100, 124, 160, 1 | kExtended, 0, 0, 0, 0}, rec, "Hello");
    auto* t = static_cast<EntText*>(text.Object(0));
    ASSERT_NE(t->text, nullptr);
    EXPECT_STREQ(t->text, "Hello");
    EXPECT_EQ(t->shorts[1], -1);
    EXPECT_EQ(t->font, 7);
    EXPECT_EQ(t->face, 1);
    EXPECT_EQ(t->size, 18);
    EXPECT_NEAR(t->bottom, -124 / 72.0, 1e-5);

    Image plain = One(Object{100, 100, 124, 160, 1, 0, 0, 0, 0});
    // A text without an extension record is kept as an object with null characters, so whoever
    // uses the record has to check the pointer.
    EXPECT_EQ(static_cast<EntText*>(plain.Object(0))->text, nullptr);

    // Each case breaks one of the three references a text record holds: the length of the
    // characters, the place of the style run, and the index into block 7. One bad reference drops
    // the whole text.
    struct Case {
        const char* what;
        int length, run;
        int64_t index;
    } cases[] = {{"text length -1", -1, 0, 4},
                 {"text length beyond block 7", 400, 0, 4},
                 {"style run beyond block 6", 5, 100, 4},
                 {"text index beyond block 7", 5, 0, 1 << 20},
                 {"text index -1", 5, 0, -1}};
    for (const Case& c : cases) {
        const std::string bad = Writer::TxtRec(c.index, 0, c.length, c.run) + std::string(2, '\0') +
                                Writer::StyleRun(0, 0);
        Image image = One(Object{100, 100, 124, 160, 1 | kExtended, 0, 0, 0, 0}, bad, "Hello");
        EXPECT_EQ(image.Count(), 0) << c.what;
        EXPECT_EQ(image.file->dropped().size(), 1u) << c.what;
    }
    // A style index outside the table reads as style 0 values of nothing.
    const std::string far =
        Writer::TxtRec(4, 0, 5, 0) + std::string(2, '\0') + Writer::StyleRun(0, 99);
    Image styled = One(Object{100, 100, 124, 160, 1 | kExtended, 0, 0, 0, 0}, far, "Hello");
    EXPECT_EQ(static_cast<EntText*>(styled.Object(0))->font, 0);
}

TEST(ClarisObjects, OffsetsPastBlockSixDropTheObject) {
    // The object data past the block, then the table entry it leads to pointing past it.
    for (int64_t data : {int64_t(-1), int64_t(1000), int64_t(0x7FFFFFFF), int64_t(4)}) {
        // Here data is set by hand and the value AddExt returns is ignored. The first three values
        // miss the offset table; 4 is the one that leads to the record.
        Writer w;
        w.AddExt(Writer::RctExt(40, 0, 0, 0, 10, 10, 0, 0));
        w.AddLayer();
        w.Add(Object{0, 0, 10, 10, 5 | kExtended, 0, 0, 0, data});
        std::string bytes = w.Bytes();
        // There are no pens or styles, so block 1 with its 128 bytes for the single layer follows
        // the fixed part directly, and nothing lies between it and block 6.
        const size_t block6 = w.DbOffset() + 244 + 128;
        // The data value stays good and the table entry behind it is spoilt, which tests the
        // second step of the lookup.
        if (data == 4) Patch32(bytes, block6 + 4, 1000);
        Image image(bytes);
        ASSERT_TRUE(image.parsed);
        EXPECT_EQ(image.Count(), 0) << data;
        ASSERT_EQ(image.file->dropped().size(), 1u);
        EXPECT_NE(image.file->dropped()[0].find("layer 0, object 1"), std::string::npos);
    }
}

TEST(ClarisObjects, ADroppedObjectIsNamedByItsKindAndWhereItsRecordIs) {
    // A record too short for any reader: each drops its object, named by kind and the byte of
    // the file its record starts at.
    const std::string record = "\x7fQM\x7e";
    struct Case {
        int flags;
        const char* kind;
    } cases[] = {{1 | kExtended, "a text"},
                 {2 | kExtended, "a line"},
                 {3 | kExtended, "a rectangle"},
                 {4 | kExtended, "a rounded rectangle"},
                 {5 | kExtended, "an oval"},
                 {6, "an arc"},
                 {7, "a free curve"},
                 {8, "a polygon"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Writer w;
        Object o{0, 0, 10, 10, c.flags, 0, 0, 0, 0};
        o.data = w.AddExt(record);
        w.AddLayer();
        w.Add(o);
        const std::string bytes = w.Bytes();
        Image image(bytes);
        ASSERT_TRUE(image.parsed);
        EXPECT_EQ(image.Count(), 0);
        ASSERT_EQ(image.file->dropped().size(), 1u);
        // The byte offset is found by searching the written file for the record, so the bytes must
        // not occur earlier in it. The whole message is compared, wording included.
        EXPECT_EQ(image.file->dropped()[0],
                  "Claris CAD layer 0, object 1, " + std::string(c.kind) + " (its record at byte " +
                      std::to_string(bytes.find(record)) +
                      " of the file): its record lies outside its block; dropped");
        // droppedBy() sums up the losses as pairs of a reason and a count, next to the one line
        // per object in dropped().
        ASSERT_EQ(image.file->droppedBy().size(), 1u);
        EXPECT_EQ(image.file->droppedBy()[0],
                  std::make_pair(std::string("records outside their blocks"), 1L));
    }
}

TEST(ClarisParse, LayerValuesAndGroupsThatCrossLayers) {
    // Type 26 opens a group and 27 closes the innermost one. The three layers get the numbers 2, 1
    // and 0 in file order. The deleted opener near the end must open nothing, or the point after
    // it would vanish into a group.
    Writer w;
    w.AddLayer();
    w.Add(Object{0, 0, 0, 0, 26, 0, 0, 0, 0});
    w.Add(Object{0, 0, 10, 10, 14, 0, 0, 0, 0});
    w.AddLayer();
    w.Add(Object{0, 0, 10, 10, 14, 0, 0, 0, 0}); // still in the group
    w.Add(Object{0, 0, 0, 0, 27, 0, 0, 0, 0});
    w.Add(Object{0, 0, 0, 0, 27, 0, 0, 0, 0}); // no open group: nothing
    w.AddLayer();
    w.Add(Object{0, 0, 10, 10, 14, 0, 0, 0, 0});
    w.Add(Object{0, 0, 0, 0, 26 | kDeleted, 0, 0, 0, 0});
    w.Add(Object{0, 0, 10, 10, 14, 0, 0, 0, 0});
    Image image(w.Bytes());
    ASSERT_TRUE(image.parsed);
    // The group and the two points of layer 0. A group keeps the number of the layer it was opened
    // on, while each member keeps that of the layer it stands in.
    ASSERT_EQ(image.Count(), 3);
    auto* group = static_cast<EntGroup*>(image.Object(0));
    ASSERT_EQ(group->kind, kClarisGroup);
    EXPECT_EQ(group->layer, 2);
    ASSERT_EQ(group->members.Qty(), 2);
    EXPECT_EQ(static_cast<EntBase*>(group->members.Data(0))->layer, 2);
    EXPECT_EQ(static_cast<EntBase*>(group->members.Data(1))->layer, 1);
    EXPECT_EQ(image.Object(1)->layer, 0);
    EXPECT_EQ(image.Object(2)->layer, 0);
}

TEST(ClarisParse, RefusesGroupsNestedTooDeep) {
    Writer w;
    w.AddLayer();
    // The loop includes the limit itself, so it opens one group more than may be nested. Nesting
    // shows up while objects are built, so Read still succeeds and Parse is what refuses.
    for (int i = 0; i <= kClarisMaxGroupDepth; ++i)
        w.Add(Object{0, 0, 0, 0, 26, 0, 0, 0, 0});
    Image image(w.Bytes());
    ASSERT_TRUE(image.read);
    EXPECT_FALSE(image.parsed);
    EXPECT_NE(image.file->error().find("nested"), std::string::npos);
}

TEST(ClarisRecords, AssignCopyAndArrowSize) {
    DPObj h;
    // Bit 14 marks a colour index and the low bits hold it, 7 here. The dash number sits in the
    // top byte of the data, 0x05000000 giving 5, and the flag 0x2000 turns dashing on.
    h.colour = 0x4007;
    h.data = int32_t(0x05000000);
    h.fill = -2;
    h.flags = 0x2000;
    EntLine line;
    EXPECT_TRUE(line.Assign(h, 3, Fix(1.0)));
    EXPECT_EQ(line.colourIndex, 7);
    EXPECT_EQ(line.dash, 5);
    EXPECT_TRUE(line.dashed);
    EXPECT_EQ(line.fillPattern, -2);
    EXPECT_NEAR(line.width, 0.03937, 1e-5);
    h.colour = 0x0007;
    EntPoint point;
    point.Assign(h, 1, 0);
    EXPECT_EQ(point.colourIndex, 0) << "no colour index without bit 14";
    EXPECT_FLOAT_EQ(EntArc().width, 0.002f);
    EntPoint copy;
    // Copy takes over the layer but neither the kind nor the colour index, unlike the assignment
    // below, which brings the colour along. A null source is accepted.
    copy.Copy(&line);
    EXPECT_EQ(copy.kind, kClarisPoint);
    EXPECT_EQ(copy.colourIndex, 0);
    EXPECT_EQ(copy.layer, 3);
    copy.Copy(nullptr);
    EntLine full;
    full = line;
    EXPECT_EQ(full.colourIndex, 7);
    ArwPly arrow;
    // The corner left out stays at the origin. The other two are 10 points along h and 10 along v,
    // so the distance between them is sqrt(200) = 14.142.
    arrow.p[1].h = Fix(10);
    arrow.p[2].v = Fix(10);
    EXPECT_NEAR(arrow.Size(), 14.142, 1e-3);
    EXPECT_FALSE(arrow.Read(nullptr));
    EXPECT_EQ(STR_ToString(short(-12)), "-12");
}

} // namespace
