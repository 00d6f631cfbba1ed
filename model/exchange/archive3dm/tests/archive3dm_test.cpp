// The 3DM reader over archives our test writer makes: every version's chunk layout, the
// decoded classes, and damaged archives (cut anywhere, lengths past their chunk, bad CRCs,
// huge counts) refused without reading past the data.

#include "model/exchange/archive3dm/on_binaryfile.h"
#include "model/exchange/archive3dm/testing/on_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// ON_TestScene writes its objects in a fixed order, so each index below stands for one known
// object, and reordering the scene means changing these indices with it. The same expectations
// hold for versions with 4-byte and 8-byte chunk lengths.
TEST(Archive3dm, SceneReadsInEveryVersion) {
    for (int version : {2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(version);
        const std::vector<unsigned char> bytes = ON_TestScene(version, ON_millimeters);
        const ON_TestReadResult r = ON_TestReadAll(bytes);
        EXPECT_EQ(r.failedStep, 0);
        EXPECT_EQ(r.version, version);
        EXPECT_EQ(r.unitSystem, ON_millimeters);
        // ASSERT rather than EXPECT, because the lines below index into the vector. A failure ends
        // the whole test, so later versions in the loop are not tried.
        ASSERT_EQ(r.layers.size(), 2u);
        EXPECT_EQ(r.layers[0]->LayerName().Utf8(), "Red");
        EXPECT_EQ(r.layers[0]->Color().Red(), 255);
        EXPECT_TRUE(r.layers[0]->IsVisible());
        EXPECT_FALSE(r.layers[1]->IsVisible());
        // The second layer is written hidden and locked, and a locked layer reads back as not
        // changeable.
        EXPECT_FALSE(r.layers[1]->IsChangeable());
        ASSERT_EQ(r.objects.size(), 8u);
        EXPECT_NE(ON_LineCurve::Cast(r.objects[0].get()), nullptr);
        const ON_NurbsCurve* c = ON_NurbsCurve::Cast(r.objects[1].get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CVCount(), 4);
        // The 3DM knot count is order + control points - 2, without the extra knot at each end
        // that other conventions store. Six knots with four points therefore mean order 4.
        EXPECT_EQ(c->KnotCount(), 6);
        EXPECT_DOUBLE_EQ(c->CV(1).y, 25.4);
        const ON_PolyCurve* pc = ON_PolyCurve::Cast(r.objects[2].get());
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->Count(), 3);
        EXPECT_NE(ON_ArcCurve::Cast(r.objects[3].get()), nullptr);
        const ON_Point* pt = ON_Point::Cast(r.objects[4].get());
        ASSERT_NE(pt, nullptr);
        EXPECT_DOUBLE_EQ(pt->point.z, 76.2);
        EXPECT_EQ(r.attributes[4].Mode(), 1);
        const ON_Mesh* m = ON_Mesh::Cast(r.objects[5].get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->VertexCount(), 5);
        EXPECT_EQ(m->FaceCount(), 2);
        // Faces always hold four indices. A triangle repeats its third index as the fourth, and
        // that repetition is what IsQuad tells apart.
        EXPECT_FALSE(m->m_F[0].IsQuad());
        EXPECT_TRUE(m->m_F[1].IsQuad());
        EXPECT_FALSE(m->HasFaceNormals());
        EXPECT_FLOAT_EQ(m->m_V[2].y, 25.4f);
        EXPECT_EQ(r.attributes[5].Mode(), 2);
        const ON_NurbsSurface* s = ON_NurbsSurface::Cast(r.objects[6].get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->CVCount(0), 2);
        EXPECT_DOUBLE_EQ(s->CV(1, 0).x, 25.4);
        EXPECT_NE(ON_Brep::Cast(r.objects[7].get()), nullptr);
        EXPECT_EQ(r.attributes[2].m_layer_index, 1);
        EXPECT_EQ(r.attributes[1].ColorSource(), 1);
    }
}

TEST(Archive3dm, ChunkValueWidthFollowsVersion) {
    EXPECT_EQ(ON_SizeofChunkLength(4), 4);
    EXPECT_EQ(ON_SizeofChunkLength(5), 8);
    // The comment block's length sits right after the 32-byte header and its typecode.
    const std::vector<unsigned char> v4 = ON_TestScene(4, 2), v5 = ON_TestScene(5, 2);
    EXPECT_EQ(v5.size() > v4.size(), true);
    int64_t len = 0;
    // Offset 36 is the 32-byte header plus the 4-byte typecode. All 8 bytes are read, so a 4-byte
    // length would pull comment text into the value and fail. The expected 12 counts the
    // characters alone, with no terminating zero.
    std::memcpy(&len, v5.data() + 36, 8);
    EXPECT_EQ(len, int64_t(std::strlen("test fixture")));
}

TEST(Archive3dm, CutAnywhereFailsCleanly) {
    // One version with 4-byte lengths and one with 8-byte lengths, since a cut can also fall
    // inside the length field itself.
    for (int version : {4, 7}) {
        const std::vector<unsigned char> bytes = ON_TestScene(version, 2);
        // Runs from an empty archive up to one byte short of the whole. The full size is left out
        // because that archive reads successfully. Even a cut in the last byte must give a failed
        // step, so the end mark has to be checked as well.
        for (size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
            const ON_TestReadResult r = ON_TestReadAll(cut);
            ASSERT_NE(r.failedStep, 0) << n;
            // Objects read before the cut may stay in the result, but a damaged tail must not
            // produce more than the eight the scene holds.
            ASSERT_LE(r.objects.size(), 8u);
        }
    }
}

// Offsets of every chunk typecode the writer produced, found by walking the bytes.
TEST(Archive3dm, DamagedBytesNeverReadPastTheirChunk) {
    const std::vector<unsigned char> bytes = ON_TestScene(7, 2);
    size_t refused = 0;
    // Starts after the 32-byte header and leaves out the last byte, so size - 33 positions are
    // tried. The threshold below uses that same number: 1000 bytes give 967 flips, of which more
    // than 870 must be refused.
    for (size_t at = 32; at + 1 < bytes.size(); ++at) {
        std::vector<unsigned char> bad = bytes;
        // XOR with a nonzero value is certain to change the byte. Each pass damages a fresh copy,
        // so exactly one byte differs from the good archive.
        bad[at] ^= 0x5A;
        const ON_TestReadResult r = ON_TestReadAll(bad);
        if (r.failedStep != 0) ++refused;
    }
    // Every byte is under a CRC, a length or the comment text: nearly every flip is refused.
    EXPECT_GT(refused, (bytes.size() - 33) * 9 / 10);
}

TEST(Archive3dm, HugeCountsAndLengthsAreRefused) {
    struct Case {
        const char* name;
        // Writes just the class chunk. The loop below wraps it in an object record, and the writer
        // is passed in because each case gets a new one.
        std::function<void(ON_TestWriter&)> object;
    };
    const Case cases[] = {
        {"knot count 2^31-1",
         [](ON_TestWriter& w) {
             w.BeginClass("4ED7D4DD-E947-11d3-BFE5-0010830122F0");
             w.Version(1, 0);
             // The control point count is huge as well. With order 4 the curve would need 4 +
             // 2147483647 - 2 = 2147483649 knots, which no longer fits a 32-bit int, so the
             // reader's own arithmetic is tested along with the stored count.
             w.Int(3), w.Int(0), w.Int(4), w.Int(0x7FFFFFFF), w.Int(0), w.Int(0);
             for (int i = 0; i < 6; ++i)
                 w.Double(0);
             w.Int(0x7FFFFFFF);
             w.EndClass();
         }},
        {"knots fewer than the curve needs",
         [](ON_TestWriter& w) {
             // Order 4 with four points needs 4 + 4 - 2 = 6 knots, and only four are given. The
             // arrays themselves are complete, so the mismatch shows only when the counts are
             // compared.
             w.NurbsCurveClass(4, {0, 0, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, {});
         }},
        {"mesh face past the vertices",
         [](ON_TestWriter& w) {
             // Three vertices allow indices 0 to 2. The repeated 7 makes a well-formed triangle
             // whose last corner does not exist.
             w.MeshClass({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{{0, 1, 7, 7}}}, false, false);
         }},
        {"mesh vertex count 2^31-1",
         [](ON_TestWriter& w) {
             w.BeginClass("4ED7D4E4-E947-11d3-BFE5-0010830122F0");
             w.Version(3, 0);
             w.Int(0x7FFFFFFF), w.Int(1);
             w.EndClass();
         }},
        {"poly curve of 2^31-1 segments",
         [](ON_TestWriter& w) {
             w.BeginClass("4ED7D4E0-E947-11d3-BFE5-0010830122F0");
             w.Version(1, 0);
             w.Int(0x7FFFFFFF), w.Int(0), w.Int(0);
             w.EndClass();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ON_TestWriter w(7);
        w.StartSection();
        w.Properties();
        w.Settings(8);
        w.BeginTable(TCODE_OBJECT_TABLE);
        // A good point goes first, so the checks can tell a reader that stops at the bad object
        // from one that drops the whole table.
        w.Object(
            4, [&] { w.PointClass(1, 2, 3); }, 0);
        w.Object(
            4, [&] { c.object(w); }, 0);
        w.EndTable();
        w.EndMark();
        const ON_TestReadResult r = ON_TestReadAll(w.Bytes());
        EXPECT_EQ(r.failedStep, 10);
        ASSERT_EQ(r.objects.size(), 1u); // what was read before stays
        EXPECT_NE(ON_Point::Cast(r.objects[0].get()), nullptr);
    }
}

TEST(Archive3dm, LengthPastTheParentAndBadCrc) {
    std::vector<unsigned char> bytes = ON_TestScene(4, 2);
    // The comment block's length made larger than the file.
    std::vector<unsigned char> longer = bytes;
    // Still positive as a signed 32-bit value, so it is not refused merely for being negative. It
    // lies within 16 of the maximum, so adding the chunk's offset in 32 bits would overflow.
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(longer.data() + 36, &huge, 4);
    EXPECT_EQ(ON_TestReadAll(longer).failedStep, 2);
    // A flipped byte in the units record's tolerance: its CRC no longer matches.
    ON_TestWriter w(4);
    w.StartSection();
    w.Properties();
    // Must be taken before Settings writes, as it marks where the settings table's typecode
    // begins.
    const size_t settingsAt = w.Bytes().size();
    w.Settings(2);
    std::vector<unsigned char> bad = w.Bytes();
    // Two chunk headers of 8 bytes each (typecode and 4-byte length, so version 4 only), two
    // 4-byte integers, then the third byte of the tolerance. On a little-endian machine that is a
    // low mantissa byte: the number stays plausible and only the CRC gives the change away.
    bad[settingsAt + 8 + 8 + 4 + 4 + 2] ^= 1;
    EXPECT_EQ(ON_TestReadAll(bad).failedStep, 4);
}

TEST(Archive3dm, UnknownClassesStayGenericObjects) {
    ON_TestWriter w(6);
    w.StartSection();
    w.Properties();
    w.Settings(2);
    w.BeginTable(TCODE_OBJECT_TABLE);
    w.Object(
        4,
        [&] {
            w.BeginClass("11111111-2222-3333-4444-555555555555");
            // Data the reader cannot interpret. It has to be skipped by the chunk length for the
            // end of the record and the table to be found.
            w.Int(42);
            w.EndClass();
        },
        0);
    w.EndTable();
    w.EndMark();
    const ON_TestReadResult r = ON_TestReadAll(w.Bytes());
    EXPECT_EQ(r.failedStep, 0);
    ASSERT_EQ(r.objects.size(), 1u);
    EXPECT_STREQ(r.objects[0]->ClassName(), "ON_Object");
    EXPECT_EQ(r.objects[0]->m_class_id.ToString(), "11111111-2222-3333-4444-555555555555");
}

TEST(Archive3dm, NewerClassLayoutsKeepTheirPlace) {
    ON_TestWriter w(7);
    w.StartSection();
    w.Properties();
    w.Settings(2);
    w.BeginTable(TCODE_LAYER_TABLE);
    w.Begin(TCODE_LAYER_RECORD);
    w.BeginClass("95809813-E985-11d3-BFE5-0010830122F0");
    // The major version is the high four bits of the byte, so 2.0 is written as 0x20. The layer
    // must still take index 0 with an empty name: were it dropped, "Second" would move down and
    // objects referring to layer 1 would lose their layer.
    w.Version(2, 0);
    w.Int(7);
    w.EndClass();
    w.End();
    w.Layer(u"Second", 1, 2, 3, true, false);
    w.EndTable();
    w.BeginTable(TCODE_OBJECT_TABLE);
    w.Object(
        4,
        [&] {
            w.BeginClass("4ED7D4DD-E947-11d3-BFE5-0010830122F0");
            // The same curve class id is written with major version 1 in the huge count test. Here
            // the id is known but the layout is not, and the object falls back to a generic
            // ON_Object instead of failing the archive.
            w.Version(2, 0);
            w.Int(3);
            w.EndClass();
        },
        0);
    w.Object(
        1, [&] { w.PointClass(1, 2, 3); }, 1);
    w.EndTable();
    w.EndMark();
    const ON_TestReadResult r = ON_TestReadAll(w.Bytes());
    EXPECT_EQ(r.failedStep, 0);
    ASSERT_EQ(r.layers.size(), 2u);
    EXPECT_TRUE(r.layers[0]->LayerName().IsEmpty());
    EXPECT_EQ(r.layers[1]->LayerName().Utf8(), "Second");
    ASSERT_EQ(r.objects.size(), 2u);
    EXPECT_STREQ(r.objects[0]->ClassName(), "ON_Object");
    EXPECT_NE(ON_Point::Cast(r.objects[1].get()), nullptr);
}

TEST(Archive3dm, DeepNestingIsRefused) {
    // The reader's nesting limit lies somewhere between these two depths: 5 must read as one
    // object, 40 must stop at the object step with none kept.
    for (int depth : {5, 40}) {
        SCOPED_TRACE(depth);
        ON_TestWriter w(7);
        w.StartSection();
        w.Properties();
        w.Settings(2);
        w.BeginTable(TCODE_OBJECT_TABLE);
        // Each call writes one poly curve whose only segment is the next call's class, with a line
        // at the bottom. The std::function is captured by reference so that it can call itself,
        // and EndClass comes after the inner call so that chunks close innermost first.
        std::function<void(int)> nest = [&](int left) {
            if (left == 0) {
                w.LineClass({0, 0, 0}, {1, 0, 0});
                return;
            }
            w.BeginClass("4ED7D4E0-E947-11d3-BFE5-0010830122F0");
            w.Version(1, 0);
            w.Int(1), w.Int(0), w.Int(0);
            for (int i = 0; i < 6; ++i)
                w.Double(0);
            // One segment has two domain ends, so two parameters, 0 and 1, come before the segment
            // itself.
            w.Int(2), w.Double(0), w.Double(1);
            nest(left - 1);
            w.EndClass();
        };
        w.Object(
            4, [&] { nest(depth); }, 0);
        w.EndTable();
        w.EndMark();
        const ON_TestReadResult r = ON_TestReadAll(w.Bytes());
        EXPECT_EQ(r.failedStep, depth == 5 ? 0 : 10);
        EXPECT_EQ(r.objects.size(), depth == 5 ? 1u : 0u);
    }
}

TEST(Archive3dm, TextLogIndentsEveryLine) {
    ON_TextLog log;
    log.Print("a\n");
    log.PushIndent();
    // One Print call holding two lines: the indent belongs to the start of every line, not to the
    // call. Each level adds two spaces, and "d" is back at the margin after PopIndent.
    log.Print("b\nc\n");
    log.PopIndent();
    log.Print("d\n");
    EXPECT_EQ(log.Text(), "a\n  b\n  c\nd\n");
}

} // namespace
