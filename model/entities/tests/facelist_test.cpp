// The per-face facet list: lookup by id and position, flattening, merging and its records.

#include "foundation/filestream/fileio.h"
#include "foundation/filestream/fileio_state.h"
#include "model/entities/tests/entity_fixture.h"
#include "model/surfaces/facelist.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Face 7: a quadrilateral over four corners; face 9: one triangle.
void Fill(FaceListClass& list) {
    list.Init(7, 4, 4, 1);
    for (int i = 0; i < 4; ++i) {
        list.AddVertex(7, i, i * 2, 0);
        const DPt3D n(0, 0, 1);
        list.AddNormal(7, &n);
    }
    list.AddFacet(7, 0, 1, 2, 3, 0, 1, 2, 3);
    list.Init(9, 3, 3, 1);
    for (int i = 0; i < 3; ++i) {
        list.AddVertex(9, 10 + i, 0, 1);
        const DPt3D n(1, 0, 0);
        list.AddNormal(9, &n);
    }
    list.AddFacet(9, 2, 1, 0, -1, 2, 1, 0, -1);
    list.FindFace(9)->color = RGB8(10, 20, 30);
}

bool Same(const DPt3D& a, const DPt3D& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(FaceList, LookupsOutsideTheListAnswerNothing) {
    FaceListClass list;
    Fill(list);
    EXPECT_EQ(list.NumFaces(), 2);
    EXPECT_EQ(list.GetFaceId(list.NumFaces()), -1);
    EXPECT_EQ(list.GetFaceId(-1), -1);
    EXPECT_EQ(list.GetFaceId(1), 9);
    EXPECT_EQ(list.VertPtrIndex(2), nullptr);
    EXPECT_EQ(list.NumFacetsIndex(-3), 0);
    EXPECT_EQ(list.AddVertex(42, 1, 2, 3), 0);
    EXPECT_EQ(list.NumVerts(42), 0);
    EXPECT_EQ(list.AddVertex(7, nullptr), 0);
    EXPECT_EQ(list.NumVerts(7), 4);
    long pos = -1;
    EXPECT_EQ(list.FindFace(9, &pos), list.FaceAt(1));
    EXPECT_EQ(pos, 1);
    list.Init(11, 5, 5, 5);
    EXPECT_EQ(list.FacePtr(11), nullptr) << "a face without facets";
    // A second Init empties the face and keeps one face of that id.
    list.Init(7, 100, 100, 100);
    EXPECT_EQ(list.NumFaces(), 3);
    EXPECT_EQ(list.NumVerts(7), 0);
    EXPECT_EQ(list.NumFacets(7), 0);
}

TEST(FaceList, FlatteningRebasesIndicesButNotTheMissingFourthCorner) {
    FaceListClass list;
    Fill(list);
    long nv = 0, nf = 0, nn = 0;
    DPt3D *v = nullptr, *n = nullptr;
    FacetStruct* f = nullptr;
    list.GetFacetPtr(&nv, &nf, &nn, nullptr, &n, &f);
    EXPECT_EQ(nv, 7);
    EXPECT_EQ(nf, 2);
    EXPECT_EQ(nn, 7);
    EXPECT_EQ(n, nullptr) << "counts only";
    list.GetFacetPtr(&nv, &nf, &nn, &v, &n, &f);
    ASSERT_NE(f, nullptr);
    const int32_t quad[4] = {0, 1, 2, 3}, tri[4] = {6, 5, 4, -1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(f[0].vertex[c], quad[c]);
        EXPECT_EQ(f[1].vertex[c], tri[c]);
        EXPECT_EQ(f[1].normal[c], tri[c]);
    }
    EXPECT_EQ(f[1].faceId, 9);
    EXPECT_TRUE(Same(v[4], DPt3D(10, 0, 1)));
}

TEST(FaceList, CombiningGivesEveryFacetCornersOfItsOwn) {
    FaceListClass list;
    Fill(list);
    std::unique_ptr<FaceListClass> one(list.CombineFacesToSingleFace());
    ASSERT_EQ(one->NumFaces(), 1);
    EXPECT_EQ(one->GetFaceId(0), 0);
    EXPECT_EQ(one->NumVertsIndex(0), 7) << "four for the quadrilateral, three for the triangle";
    EXPECT_EQ(one->NumNormsIndex(0), 7);
    const FacetStruct* f = one->FacePtrIndex(0);
    const DPt3D* v = one->VertPtrIndex(0);
    EXPECT_EQ(f[1].vertex[3], -1);
    EXPECT_EQ(f[1].normal[3], -1);
    // Corners are appended last first, so the quadrilateral's first corner is its fourth slot.
    EXPECT_EQ(f[0].vertex[0], 3);
    EXPECT_TRUE(Same(v[f[0].vertex[0]], DPt3D(0, 0, 0)));
    EXPECT_TRUE(Same(v[f[1].vertex[0]], DPt3D(12, 0, 1)));

    FaceListClass empty;
    std::unique_ptr<FaceListClass> none(empty.CombineFacesToSingleFace());
    EXPECT_EQ(none->NumFaces(), 1);
    EXPECT_EQ(none->NumFacetsIndex(0), 0);
}

TEST(FaceList, ACopyOwnsItsFacesAndAMergedFaceIsNumbered) {
    FaceListClass list;
    Fill(list);
    FaceListClass copy(list);
    list.DeleteAll();
    EXPECT_EQ(list.NumFaces(), 0);
    ASSERT_EQ(copy.NumFaces(), 2);
    EXPECT_EQ(copy.NumFacets(9), 1);
    copy.AddFace(new PerFaceInfo(*copy.FaceAt(0)));
    EXPECT_EQ(copy.GetFaceId(2), 2);
}

TEST(FaceList, RecordsRoundTripInTextAndBinary) {
    for (char mode : {char(1), char(2)}) {
        SCOPED_TRACE(int(mode));
        FaceListClass list;
        Fill(list);
        PerFaceInfo* bare = new PerFaceInfo;
        list.AddFace(bare); // no lists at all: null markers
        TempStream s;
        EXPECT_EQ(list.Write(s.Handle(), mode), 1);
        s.Rewind();
        fileio_ClearReadFailure();
        FaceListClass back;
        ASSERT_EQ(back.Read(s.Handle(), mode), 1);
        ASSERT_EQ(back.NumFaces(), 3);
        for (long i = 0; i < 3; ++i) {
            const PerFaceInfo* a = list.FaceAt(i);
            const PerFaceInfo* b = back.FaceAt(i);
            EXPECT_EQ(a->faceId, b->faceId);
            EXPECT_EQ(a->color, b->color);
            EXPECT_EQ(a->hasVerts, b->hasVerts);
            ASSERT_EQ(a->verts.size(), b->verts.size());
            for (size_t k = 0; k < a->verts.size(); ++k)
                EXPECT_TRUE(Same(a->verts[k], b->verts[k]));
            ASSERT_EQ(a->facets.size(), b->facets.size());
            for (size_t k = 0; k < a->facets.size(); ++k) {
                for (int c = 0; c < 4; ++c) {
                    EXPECT_EQ(a->facets[k].vertex[c], b->facets[k].vertex[c]);
                    EXPECT_EQ(a->facets[k].normal[c], b->facets[k].normal[c]);
                }
                EXPECT_EQ(b->facets[k].faceId, 0) << "not part of the record";
            }
        }
        EXPECT_EQ(FaceListClass().Read(0, mode), 0);
        EXPECT_EQ(list.Write(0, mode), 0);
    }
}

TEST(FaceList, DamagedRecordsFailWithoutAddingFaces) {
    struct Case {
        const char* name;
        int32_t corner;     // the triangle's first vertex index
        short version;      // of the list record
        int32_t facetCount; // of the triangle's face, -1 for the true count
    };
    const Case cases[] = {
        {"corner past the vertices", 3, 1, -1},
        {"negative corner", -1, 1, -1},
        {"later version", 0, 2, -1},
        {"count beyond the record", 0, 1, 50000000},
    };
    for (char mode : {char(1), char(2)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == 1 ? " text" : " binary"));
            TempStream s;
            const long h = s.Handle();
            FILEIO_write_start(h, mode, "FaceListClass");
            FILEIO_write_short(h, mode, c.version);
            FILEIO_write_pointer(h, mode, 1);
            FILEIO_write_long(h, mode, 1);
            FILEIO_write_start(h, mode, "PerFaceInfo");
            FILEIO_write_short(h, mode, 1);
            FILEIO_write_long(h, mode, 5);
            RGB8(1, 2, 3).Write(h, mode);
            for (uint32_t m : {1u, 1u, 1u, 0u})
                FILEIO_write_pointer(h, mode, m);
            for (int list = 0; list < 2; ++list) {
                FILEIO_write_long(h, mode, 3);
                for (int i = 0; i < 3; ++i)
                    DPt3D(float(i), 0, 0).Write(h, mode);
            }
            FILEIO_write_long(h, mode, c.facetCount < 0 ? 1 : c.facetCount);
            for (int32_t v : {c.corner, 1, 2, -1, 0, 1, 2, -1})
                FILEIO_write_long(h, mode, v);
            FILEIO_write_end(h, mode);
            FILEIO_write_end(h, mode);
            s.Rewind();
            fileio_ClearReadFailure();
            FaceListClass back;
            back.Init(1, 0, 0, 0);
            EXPECT_EQ(back.Read(h, mode), 0);
            EXPECT_EQ(back.NumFaces(), 1) << "the faces it had stay, none is added";
            fileio_ClearReadFailure();
        }
    }
}

TEST(FaceList, TheHolderDropsItsTrianglesWithTheFacets) {
    FacetListHolder h;
    EXPECT_EQ(h.List(), nullptr);
    EXPECT_EQ(h.AddVertex(3, 0, 0, 0), -1);
    h.Prepare(3, 3, 1, 3, false);
    EXPECT_EQ(h.AddVertex(3, 0, 0, 0), 0);
    EXPECT_EQ(h.AddVertex(3, 1, 0, 0), 1);
    h.Triangles().verts.assign(9, 1.0f);
    FacetListHolder copy(h);
    EXPECT_EQ(copy.Triangles().Count(), 0) << "copies build their own";
    EXPECT_EQ(copy.List()->NumVerts(3), 2);
    h.Prepare(3, 0, 0, 0, true);
    EXPECT_EQ(h.List()->NumVerts(3), 2) << "kept to grow";
    EXPECT_EQ(h.Triangles().Count(), 0);
    h.Free();
    EXPECT_EQ(h.List(), nullptr);
}

} // namespace
