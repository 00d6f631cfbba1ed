// The mesh entity: construction, facet appends, the file record, undo of its data, extents and
// the face list.

#include "foundation/filestream/fileio.h"
#include "model/entities/mesh.h"
#include "model/entities/tests/document_fixture.h"
#include "model/surfaces/facelist.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using MeshTest = DocumentTest;

// Only the two index arrays are compared, not the other two members. Position counts, so the same
// triangle starting from another corner, such as (1, 2, 0) against (0, 1, 2), is a different
// facet.
bool SameFacet(FacetStruct const& a, FacetStruct const& b) {
    return std::memcmp(a.vertex, b.vertex, sizeof a.vertex) == 0 &&
           std::memcmp(a.normal, b.normal, sizeof a.normal) == 0;
}

// The comparison is exact, with no tolerance, because the callers check values that were stored
// and brought back, not computed anew.
bool SamePoint(DPt3D const& a, DPt3D const& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The arrays of two meshes hold the same values exactly.
void ExpectSameArrays(MeshStruct const& a, MeshStruct const& b) {
    // A failed ASSERT here leaves only this helper, not the test that called it. The size checks
    // come first because the loops index both meshes by the sizes of the first.
    ASSERT_EQ(a.m_vertices.size(), b.m_vertices.size());
    ASSERT_EQ(a.m_normals.size(), b.m_normals.size());
    ASSERT_EQ(a.m_facets.size(), b.m_facets.size());
    for (size_t i = 0; i < a.m_vertices.size(); ++i)
        EXPECT_TRUE(SamePoint(a.m_vertices[i], b.m_vertices[i])) << "vertex " << i;
    for (size_t i = 0; i < a.m_normals.size(); ++i)
        EXPECT_TRUE(SamePoint(a.m_normals[i], b.m_normals[i])) << "normal " << i;
    for (size_t i = 0; i < a.m_facets.size(); ++i)
        EXPECT_TRUE(SameFacet(a.m_facets[i], b.m_facets[i])) << "facet " << i;
}

// A triangle is marked by -1 in the fourth slot of both index arrays. When a normal is passed, all
// corners refer to normal 0; otherwise corner k refers to normal k, except that the fourth corner
// of a quadrilateral refers to normal 0 again. Any count other than 3 or 4 leaves the mesh empty.
TEST_F(MeshTest, PointConstructorsMakeOneFacetOfThreeOrFourCorners) {
    Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0), Pt3D(1, 3, 0)};
    Pt3D up(0, 0, 1);
    struct Case {
        const char* name;
        long n;
        bool withNormal;
        size_t facets;
        FacetStruct facet;
    } const cases[] = {
        {"triangle", 3, false, 1, {{0, 1, 2, -1}, {0, 1, 2, -1}, 0, nullptr}},
        {"quadrilateral", 4, false, 1, {{0, 1, 2, 3}, {0, 1, 2, 0}, 0, nullptr}},
        {"triangle, one normal", 3, true, 1, {{0, 1, 2, -1}, {0, 0, 0, -1}, 0, nullptr}},
        {"quadrilateral, one normal", 4, true, 1, {{0, 1, 2, 3}, {0, 0, 0, 0}, 0, nullptr}},
        {"two points", 2, false, 0, {}},
        {"five points", 5, true, 0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MeshClass m = c.withNormal ? MeshClass(pts, c.n, &up) : MeshClass(pts, c.n);
        EXPECT_EQ(m.m_flags.type, ENT_MESH);
        EXPECT_EQ(m.m_flags.subtype, MESH_OWN);
        ASSERT_EQ(m.m_facets.size(), c.facets);
        if (c.facets == 0) {
            EXPECT_EQ(m.NumDefPts, 0) << "no defining points";
            EXPECT_TRUE(m.m_vertices.empty());
            continue;
        }
        EXPECT_EQ(m.NumDefPts, c.n);
        EXPECT_EQ(m.NumVertices(), c.n);
        // There is one stored normal for each point even when the facet refers to normal 0 alone,
        // so the array length does not tell how many normals are in use.
        EXPECT_EQ(m.NumNormals(), c.n);
        EXPECT_TRUE(SameFacet(m.m_facets[0], c.facet));
        // The points run counterclockwise in the plane z = 0, so the computed normal and the one
        // passed in are both (0, 0, 1) and one check serves all cases.
        for (DPt3D const& n : m.m_normals)
            EXPECT_EQ(n.z, 1.0f);
    }
}

// A fourth corner that coincides with the first means a triangle. Otherwise (a, b, c, d) is split
// along the diagonal from a to c into (a, b, c) and (c, d, a), which keeps the winding of both
// halves the same.
TEST_F(MeshTest, AddFacetAppendsTrianglesWithTheirOwnCorners) {
    const Pt3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    struct Case {
        const char* name;
        Pt3D fourth;
        size_t facets;
    } const cases[] = {
        {"fourth on the first: one triangle", a, 1},
        {"fourth within 1e-4 of the first", Pt3D(5e-5, 0, 0), 1},
        {"quadrilateral: two triangles", d, 2},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        MeshClass m;
        EXPECT_EQ(m.AddFacet(a, b, c, k.fourth), 1);
        ASSERT_EQ(m.m_facets.size(), k.facets);
        // Corners are not shared between facets: a quadrilateral adds six vertices, not four, with
        // a and c stored twice.
        EXPECT_EQ(m.m_vertices.size(), 3 * k.facets);
        EXPECT_EQ(m.m_normals.size(), 3 * k.facets);
        EXPECT_TRUE(SameFacet(m.m_facets[0], {{0, 1, 2, -1}, {0, 1, 2, -1}, 0, nullptr}));
        if (k.facets == 2) {
            EXPECT_TRUE(SameFacet(m.m_facets[1], {{3, 4, 5, -1}, {3, 4, 5, -1}, 0, nullptr}));
            EXPECT_TRUE(SamePoint(m.m_vertices[3], DPt3D(c))) << "(c, d, a)";
            EXPECT_TRUE(SamePoint(m.m_vertices[4], DPt3D(d)));
            EXPECT_TRUE(SamePoint(m.m_vertices[5], DPt3D(a)));
        }
        for (DPt3D const& n : m.m_normals)
            EXPECT_TRUE(SamePoint(n, DPt3D(0, 0, 1))) << "one flat normal at every corner";
    }
}

TEST_F(MeshTest, ManyAppendsKeepEveryFacetOnItsOwnCorners) {
    MeshClass m;
    // The fourth point repeats the first, so each call adds one triangle. Facet i then owns
    // vertices 3i to 3i + 2; the last one, facet 999, starts at vertex 2997, whose x is 999.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(m.AddFacet(Pt3D(i, 0, 0), Pt3D(i + 1, 0, 0), Pt3D(i, 1, 0), Pt3D(i, 0, 0)), 1);
    ASSERT_EQ(m.NumFacets(), 1000);
    EXPECT_EQ(m.NumVertices(), 3000);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(m.m_facets[size_t(i)].vertex[0], 3 * i);
        EXPECT_EQ(m.m_vertices[size_t(3 * i)].x, float(i));
    }
}

TEST_F(MeshTest, AssignOperationsRefuseEmptyInput) {
    MeshClass m;
    Pt3D p[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    // The first refusal is on an empty mesh. The call is repeated after two vertices are stored,
    // to show that a refused count also leaves existing data in place.
    EXPECT_EQ(m.AssignVertex(p, 0), 0);
    EXPECT_EQ(m.AssignVertex(p, 2), 2);
    EXPECT_EQ(m.AssignVertex(p, 0), 0);
    EXPECT_EQ(m.NumVertices(), 2) << "a count below 1 changes nothing";
    EXPECT_EQ(m.AssignNormals(nullptr, 4), 0) << "a null source only sizes the array";
    EXPECT_EQ(m.NumNormals(), 4);
    // Unlike the normals above, facets from a null source are not even sized: the count stays 0,
    // so no facet with unset indices can appear.
    m.AssignFacets(nullptr, 3);
    EXPECT_EQ(m.NumFacets(), 0);
}

// A mesh with a triangle (fourth index -1) and a quadrilateral, and its record fields set.
void FillMixed(MeshClass& m) {
    // The triangle uses vertices 0, 1 and 4 with normal 1, and the quadrilateral uses 0 to 3 with
    // normal 0. Two vertices are thus shared between facets, which AddFacet would not produce.
    Pt3D pts[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0.5), Pt3D(0, 1, 0), Pt3D(2, 0, 1)};
    m.AssignVertex(pts, 5);
    Pt3D normals[2] = {Pt3D(0, 0, 1), Pt3D(0.6, 0, 0.8)};
    m.AssignNormals(normals, 2);
    const FacetStruct f[2] = {{{0, 1, 4, -1}, {1, 1, 1, -1}, 0, nullptr},
                              {{0, 1, 2, 3}, {0, 0, 0, 0}, 0, nullptr}};
    m.AssignFacets(f, 2);
    // These values matter to the undo test, which changes m_reversed and m_numSamples and expects
    // 1 and 25 back.
    m.m_reversed = 1;
    m.m_spacingKind = 3;
    m.m_extrudeVector = Pt3D(1.5, -2, 3);
    m.m_numCurves = 4;
    m.m_numSamples = 25;
}

TEST_F(MeshTest, RecordRoundTripsInTextAndBinary) {
    struct Case {
        const char* name;
        bool facets;
    } const cases[] = {{"triangle and quadrilateral", true}, {"no facets", false}};
    for (char mode : {char(1), char(2)})
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == 1 ? ", text" : ", binary"));
            MeshClass m;
            if (c.facets) FillMixed(m);
            // This replaces the 25 set by FillMixed, so the mesh with facets and the one without
            // can share the same expected value.
            m.m_numSamples = 7;
            TempStream s;
            ASSERT_EQ(m.WriteOther(s.Handle(), mode, 0), ENT_READ_KEEP);
            // A marker follows the record. It reads back as 777 only if the reader consumed
            // exactly what the writer produced, neither less nor more.
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            MeshClass back;
            ASSERT_EQ(back.ReadOther(s.Handle(), mode), ENT_READ_KEEP);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "the stream stays aligned";
            ExpectSameArrays(back, m);
            EXPECT_EQ(back.m_reversed, m.m_reversed);
            EXPECT_EQ(back.m_spacingKind, m.m_spacingKind);
            EXPECT_EQ(back.m_extrudeVector.y, m.m_extrudeVector.y);
            EXPECT_EQ(back.m_numCurves, m.m_numCurves);
            EXPECT_EQ(back.m_numSamples, 7);
        }
}

// A mesh record written by hand: the version, the counts and the fixed fields, then a block
// of one triangle whose corner index is given.
void WriteRecord(long file, char mode, short version, int32_t corner) {
    // The starting position is kept because the size of the record can be set only after its body
    // has been written, by the last call of this function.
    const long at = FILEIO_GetDataPos(file, mode);
    FILEIO_write_short(file, mode, version);
    for (int32_t n : {3, 3, 1})
        FILEIO_write_long(file, mode, n);
    FILEIO_write_char(file, mode, 0);
    for (int i = 0; i < 4; ++i)
        FILEIO_write_short(file, mode, 0);
    for (int i = 0; i < 13; ++i)
        FILEIO_write_double(file, mode, 0);
    FILEIO_write_char(file, mode, 0);
    // Six points follow: three vertices and then three normals, matching the counts written above.
    for (int i = 0; i < 6; ++i)
        DPt3D(float(i), 0, 0).Write(file, mode);
    // Eight indices make up the one facet: four for vertices, then four for normals, with -1 in
    // each fourth slot for a triangle. A corner of 2 gives the sound facet (0, 1, 2, -1).
    for (int32_t v : {0, 1, corner, -1, 0, 1, 2, -1})
        FILEIO_write_long(file, mode, v);
    FILEIO_SetDataSize(file, mode, at);
}

// With three vertices the valid corners are 0 to 2, so 3 is the first index past the end, and -5
// is negative without being the -1 that marks a triangle. A refused record must still be passed
// over in full, or everything after it in the stream would be misread.
TEST_F(MeshTest, RecordsTheReaderDoesNotTakeAreSkippedWhole) {
    struct Case {
        const char* name;
        short version;
        int32_t corner;
        short result;
    } const cases[] = {
        {"sound", 1, 2, ENT_READ_KEEP},
        {"version 2", 2, 2, ENT_READ_DROP},
        {"a corner beyond the vertices", 1, 3, ENT_READ_DROP},
        {"a negative corner", 1, -5, ENT_READ_DROP},
    };
    for (char mode : {char(1), char(2)})
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == 1 ? ", text" : ", binary"));
            TempStream s;
            WriteRecord(s.Handle(), mode, c.version, c.corner);
            FILEIO_write_short(s.Handle(), mode, 777);
            s.Rewind();
            MeshClass back;
            EXPECT_EQ(back.ReadOther(s.Handle(), mode), c.result);
            EXPECT_EQ(FILEIO_read_short(s.Handle(), mode), 777) << "the next record reads";
            // A dropped record leaves no facets behind, so a facet with a bad index never stays in
            // the mesh.
            EXPECT_EQ(back.NumFacets(), c.result == ENT_READ_KEEP ? 1 : 0);
        }
    MeshClass m;
    EXPECT_EQ(m.ReadOther(0, 4), ENT_READ_DROP) << "stream mode 4 reads nothing";
}

// The record ends right after its three counts, so the counts claim far more data than its size
// can hold. Each count still fits in 32 bits, so the refusal has to come from comparing with the
// record's size.
TEST_F(MeshTest, ARecordWithCountsPastItsEndFailsWithoutAllocating) {
    TempStream s;
    const long at = FILEIO_GetDataPos(s.Handle(), 2);
    FILEIO_write_short(s.Handle(), 2, 1);
    for (int32_t n : {2000000000, 2000000000, 2000000000})
        FILEIO_write_long(s.Handle(), 2, n);
    FILEIO_SetDataSize(s.Handle(), 2, at);
    s.Rewind();
    MeshClass back;
    EXPECT_NE(back.ReadOther(s.Handle(), 2), ENT_READ_KEEP);
    EXPECT_EQ(back.NumVertices(), 0);
}

TEST_F(MeshTest, UndoOfItsDataRestoresTheArraysExactly) {
    auto* mesh = new MeshClass();
    FillMixed(*mesh);
    thelist->Insert(mesh);
    // The copy holds the arrays by value, so the later changes to the mesh do not reach it.
    MeshStruct before = *mesh;
    ASSERT_EQ(undo->InitList("Mesh", 1), 1);
    // The data must be recorded before the changes below and between InitList and CloseList, since
    // undo brings back the state as it was at this call.
    mesh->Undo(UNDO_MISC_DATA, UNDO_FLG_NONE);
    ASSERT_EQ(undo->CloseList(), 1);
    // Each array gets a different length as well as different content, so the undo has to restore
    // sizes too, from 2 vertices back to 5 and from 1 facet back to 2.
    mesh->m_vertices.assign(2, DPt3D(9, 9, 9));
    mesh->m_normals.clear();
    mesh->m_facets.assign(1, FacetStruct{{0, 1, 1, 0}, {0, 0, 0, 0}, 0, nullptr});
    mesh->m_reversed = 0;
    mesh->m_numSamples = 3;
    UNDO_UndoCmd(0);
    ExpectSameArrays(*mesh, before);
    // The replacement facet had 0 in this slot, so -1 shows that the triangle mark itself came
    // back.
    EXPECT_EQ(mesh->m_facets[0].vertex[3], -1);
    EXPECT_EQ(mesh->m_reversed, 1);
    EXPECT_EQ(mesh->m_numSamples, 25);
}

// The refusals cover a null entity, null data, data shorter than a record, and an entity that is
// not a mesh. Each returns 0.
TEST_F(MeshTest, RestoringRefusesWhatIsNotAMeshRecord) {
    MeshClass m;
    long word = 0;
    EXPECT_EQ(RestoreMeshData(nullptr, &word, sizeof word), 0);
    EXPECT_EQ(RestoreMeshData(&m, nullptr, 0), 0);
    EXPECT_EQ(RestoreMeshData(&m, &word, sizeof word), 0) << "too short for a record";
    TestEnt other;
    EXPECT_EQ(RestoreMeshData(&other, &word, sizeof word), 0);
}

TEST_F(MeshTest, ExtentsWidenTheBoxGiven) {
    Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 1)};
    MeshClass m(pts, 3);
    Pt3D min(-5, 0.5, 0.5), max(-4, 0.6, 0.6); // another entity's box
    m.GetExtents(2, &min, &max);
    EXPECT_EQ(min.x, -5);
    EXPECT_EQ(min.y, 0);
    EXPECT_EQ(max.x, 2);
    EXPECT_EQ(max.z, 1);
}

TEST_F(MeshTest, TheFaceListHoldsTheWholeMeshAsFaceOne) {
    MeshClass m;
    FillMixed(m);
    // The caller owns the returned list, so the smart pointer frees it.
    std::unique_ptr<FaceListClass> list(m.GetFaceList());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->NumFaces(), 1);
    // Faces are found by position from 0 but identified by ids from 1. The calls below take the
    // id, not the position.
    EXPECT_EQ(list->GetFaceId(0), 1);
    EXPECT_EQ(list->NumVerts(1), 5);
    EXPECT_EQ(list->NumNorms(1), 2);
    ASSERT_EQ(list->NumFacets(1), 2);
    EXPECT_TRUE(SameFacet(list->FacePtr(1)[0], m.m_facets[0]));
    EXPECT_TRUE(SameFacet(list->FacePtr(1)[1], m.m_facets[1]));
}

} // namespace
