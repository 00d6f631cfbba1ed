// The solid entity: its values after construction, the display and part-data accessors, the
// per-edge and per-face records, ids and normals through the modeler, the subtype queries and
// the names of the subtypes.

#include "model/solids/solid.h"

#include "foundation/kernel/api_body.h"
#include "foundation/strings/testing/teststrings.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/hole.h"
#include "model/solids/solidslots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using gei_test::Faces;
using gei_test::Ids;

class SolidEntity : public gei_test::GeiTest {};

TEST_F(SolidEntity, ANewSolidWithoutPreferencesTakesTheDocumentedValues) {
    SolidClass s;
    EXPECT_EQ(s.m_flags.type, ENT_SOLID);
    EXPECT_EQ(s.DisplayMethod(), 2);
    EXPECT_EQ(s.UsePreciseFacets(), 0);
    EXPECT_EQ(s.GetMaterialId(), 0xFFFF);
    EXPECT_EQ(s.GetDensity(), 0.0);
    EXPECT_EQ(s.data.RefId1, -1);
    EXPECT_EQ(s.data.RefId2, 0);
    EXPECT_EQ(s.data.FacetState, 1);
    EXPECT_EQ(s.data.Body, nullptr);
    EXPECT_EQ(s.data.MiscList, nullptr);
    EXPECT_EQ(s.data.Clues, nullptr);
    ASSERT_NE(s.data.EdgeIds, nullptr);
    ASSERT_NE(s.data.FaceIds, nullptr);
    EXPECT_EQ(s.data.FaceIds->Qty(), 0);
    EXPECT_EQ(s.data.Text1, nullptr);
}

TEST_F(SolidEntity, ADeletedSolidTakesItsBodiesWithIt) {
    struct Case {
        const char* name;
        bool shownThroughHistory; // the body a moved copy, the own one kept aside
    };
    for (Case c : {Case{"its body", false}, Case{"both bodies of a history display", true}}) {
        SCOPED_TRACE(c.name);
        auto* s = new SolidClass;
        BODY* body = gei_test::Block(1, 2, 3);
        ASSERT_EQ(GEI_AssignBody(s, body, 0), 1);
        std::vector<BODY*> bodies = {body};
        if (c.shownThroughHistory) {
            BODY* moved = gei_test::Block(1, 2, 3);
            s->data.SavedBody = s->data.Body;
            s->data.Body = moved;
            s->data.HistShown = 1;
            bodies.push_back(moved);
        }
        delete s;
        for (BODY* b : bodies)
            EXPECT_FALSE(api_del_entity(b).ok()) << "already gone with the solid";
    }
}

TEST_F(SolidEntity, DisplayMethodAndPreciseFacetsShareOneByte) {
    SolidClass s;
    s.data.DispMethod = 102;
    s.DisplayMethod(1);
    EXPECT_EQ(s.data.DispMethod, 101);
    s.UsePreciseFacets(1);
    EXPECT_EQ(s.data.DispMethod, 101) << "already on";
    s.UsePreciseFacets(0);
    EXPECT_EQ(s.data.DispMethod, 1);
    EXPECT_EQ(s.DisplayMethod(), 1);
}

TEST_F(SolidEntity, DensityIsKeptInSinglePrecisionAndNeverNegative) {
    SolidClass s;
    s.SetDensity(0.1);
    EXPECT_EQ(s.GetDensity(), 0.10000000149011612);
    s.SetDensity(-1.0);
    EXPECT_EQ(s.GetDensity(), 0.10000000149011612);
    s.SetMaterialId(7);
    EXPECT_EQ(s.GetMaterialId(), 7);
}

TEST_F(SolidEntity, MiscRecordsAreMadeOnFirstUseAndStoredByKind) {
    SolidClass s;
    ASSERT_EQ(s.SetMiscClass(1, 7, 0, 2.5), 1);
    ASSERT_EQ(s.MiscCount(), 1);
    SolidMiscClass* m = s.GetMiscClass(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->V1, 2.5);
    EXPECT_EQ(m->N1, -1);
    EXPECT_EQ(m->N4, -1);
    EXPECT_EQ(m->V2, 0.0);
    EXPECT_EQ(m->F1, 0);

    // Kinds 10 and 11 write one field; kind 9 renumbers the record.
    s.SetMiscClass(10, 7, 3, 0.0);
    s.SetMiscClass(11, 7, 4, 0.0);
    EXPECT_EQ(s.GetMiscClass(7)->F1, 4);
    s.SetMiscClass(9, 7, 8, 0.0);
    EXPECT_EQ(s.GetMiscClass(7), nullptr);
    ASSERT_NE(s.GetMiscClass(8), nullptr);
    EXPECT_EQ(s.MiscCount(), 1);
    EXPECT_EQ(s.GetMiscClass(8)->F1, 4);
}

TEST_F(SolidEntity, CopiedValuesOwnTheirListsAndTexts) {
    SolidClass a;
    a.SetMiscClass(1, 5, 0, 1.5);
    a.data.Text1 = new char[4];
    std::strcpy(a.data.Text1, "abc");
    a.data.S3 = 9;
    a.data.FaceColors[3] = RGB8(1, 2, 3);
    SolidClass b;
    SOLIDU_CopySolidData(&a, &b);
    EXPECT_EQ(b.data.S3, 9);
    ASSERT_NE(b.data.MiscList, a.data.MiscList);
    EXPECT_EQ(b.GetMiscClass(5)->V1, 1.5);
    ASSERT_NE(b.data.Text1, a.data.Text1);
    EXPECT_STREQ(b.data.Text1, "abc");
    EXPECT_NE(b.data.FaceIds, a.data.FaceIds);
    EXPECT_EQ(b.data.FaceColors.size(), 1u);
}

TEST_F(SolidEntity, IdsAreStampedBackOnlyFromListsThatHoldSome) {
    SolidClass* s = MakeSolid("s", gei_test::Block(1, 1, 1));
    ASSERT_EQ(s->SetEdgeFaceIds(0), 1);
    const long faces = s->data.FaceIds->Qty();
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(s->data.EdgeIds->Qty(), 12);
    const std::vector<long> before = Ids(Faces(static_cast<BODY*>(s->data.Body)));

    // An empty face list stamps nothing and is filled from the body again.
    s->data.FaceIds->Reset();
    ASSERT_EQ(s->SetEdgeFaceIds(1), 1);
    EXPECT_EQ(Ids(Faces(static_cast<BODY*>(s->data.Body))), before);
    ASSERT_EQ(s->data.FaceIds->Qty(), faces);

    // Kept ids go back onto the faces.
    for (long i = 0; i < faces; ++i) {
        const int32_t id = 300 + int32_t(i);
        s->data.FaceIds->Set(i, &id);
    }
    ASSERT_EQ(s->SetEdgeFaceIds(1), 1);
    EXPECT_EQ(Ids(Faces(static_cast<BODY*>(s->data.Body)))[0], 300);
    EXPECT_EQ(*static_cast<int32_t*>(s->data.FaceIds->Data(5)), 305);
}

// The hole view names the slots the modeler's hole construction reads (HoleClass's accessors),
// and a view of a const record reads what a writing view left.
TEST_F(SolidEntity, SlotViewsNameTheSlotsTheirReadersUse) {
    SolidClass hole;
    const HoleSlots h(hole.data);
    h.Radius() = 0.25;
    h.Depth() = 2;
    h.HoleDraft() = 3;
    h.BoreRadius() = 0.5;
    h.BoreValue() = 0.75;
    h.ThruType() = 2;
    EXPECT_EQ(HoleClass::Diameter(&hole), 0.5);
    EXPECT_EQ(HoleClass::Depth(&hole), 2);
    EXPECT_EQ(HoleClass::DraftAngle(&hole, 0), 3);
    EXPECT_EQ(HoleClass::BoreDiameter(&hole), 1.0);
    EXPECT_EQ(HoleClass::BoreValue(&hole), 0.75);
    EXPECT_EQ(HoleClass::ThruType(&hole), 2);

    SolidClass extrusion;
    ExtrudeSlots(extrusion.data).SetDirection(Pt3D(0, 0.6, 0.8));
    ExtrudeSlots(extrusion.data).Length() = 4;
    const SolidStruct& kept = extrusion.data;
    const ExtrudeSlots read(kept);
    EXPECT_EQ(read.Direction().y, 0.6);
    EXPECT_EQ(read.Direction().z, 0.8);
    EXPECT_EQ(read.Length(), 4);
}

TEST_F(SolidEntity, ReversingTwiceRestoresTheSolid) {
    SolidClass* s = MakeSolid("s", gei_test::Block(1, 1, 1));
    double volume = 0;
    ASSERT_EQ(GEI_ClosedVolume(s, &volume), 1);
    s->ReverseNormals(0);
    EXPECT_EQ(s->data.Reversed, 0) << "only -1 reverses";
    s->ReverseNormals(-1);
    EXPECT_EQ(s->data.Reversed, 1);
    s->ReverseNormals(-1);
    EXPECT_EQ(s->data.Reversed, 0);
    double after = 0;
    ASSERT_EQ(GEI_ClosedVolume(s, &after), 1);
    EXPECT_NEAR(after, volume, 1e-9);
}

TEST_F(SolidEntity, FacetListsMoveOnlyWhenThereIsOne) {
    SolidClass a, b;
    a.ReallocSolid(4, 3, 1, 3);
    long index = -5;
    EXPECT_EQ(a.AddVertex(4, 1, 2, 3, &index), 0);
    EXPECT_EQ(index, 0) << "the first vertex";
    EXPECT_EQ(a.AddVertex(9, 1, 2, 3, &index), 0);
    EXPECT_EQ(index, -1) << "no such face";
    EXPECT_EQ(a.MoveFacetLists(&b), 0);
    EXPECT_NE(a.GetFaceList(), nullptr) << "kept";
    EXPECT_EQ(b.MoveFacetLists(&a), 1);
    EXPECT_EQ(a.GetFaceList(), nullptr);
    ASSERT_NE(b.GetFaceList(), nullptr);
    EXPECT_EQ(b.GetFaceList()->NumVerts(4), 1);
}

TEST_F(SolidEntity, SuppressedSolidsAttachNoCluesAndKeepTheirIds) {
    SolidClass s;
    s.m_flags.SetSubType(212);
    s.data.Status = 1;
    EXPECT_EQ(s.AttachFeatureClues(), 1);
    EXPECT_EQ(s.data.Clues, nullptr);
    EXPECT_EQ(s.UpdateFeatureIds(), 1);
    s.m_flags.SetSubType(53);
    s.data.Status = 0;
    EXPECT_EQ(s.AttachFeatureClues(), 1) << "a container takes no clues";
}

TEST_F(SolidEntity, SubtypesAnswerTheirKinds) {
    struct Case {
        unsigned char subtype;
        short primitive, feature, kind;
    };
    const Case cases[] = {
        {121, 1, 0, 4}, {110, 1, 0, 4}, {218, 0, 1, 2},   {203, 0, 0, 3}, {236, 0, 0, 5},
        {255, 1, 0, 4}, {200, 0, 1, 3}, {220, 0, 0, 220}, {212, 0, 1, 1}, {16, 0, 0, 5},
        {4, 0, 0, 2},   {219, 0, 1, 2}, {165, 1, 0, 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.subtype));
        SolidClass s;
        s.m_flags.SetSubType(c.subtype);
        EXPECT_EQ(s.IsPrimitive(), c.primitive);
        EXPECT_EQ(s.FeatureClass(), c.kind);
        EXPECT_EQ(s.IsFeature(), c.feature);
    }
    SolidClass fixed;
    fixed.m_flags.SetSubType(121);
    EXPECT_EQ(fixed.IsClosed(), 1) << "without a body: no modeler asked";
    SolidClass slab;
    slab.m_flags.SetSubType(110);
    EXPECT_EQ(slab.IsClosed(), 0) << "the slab asks the modeler, which has no body";
    SolidClass* block = MakeSolid("b", gei_test::Block(1, 1, 1));
    block->m_flags.SetSubType(110);
    EXPECT_EQ(block->IsClosed(), 1);
}

TEST_F(SolidEntity, AFeatureIsNamedAsPartByItsHistoryContainer) {
    SolidClass* root = MakeSolid("root");
    SolidClass* step = MakeSolid("step");
    step->m_flags.SetSubType(211);
    ASSERT_EQ(LINK_AddPCLink(root, step, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    char buf[40];
    EXPECT_STREQ(step->GetPartName(buf, sizeof buf), "step") << "no container: its own name";
    SolidClass* container = MakeSolid("Part A");
    container->m_flags.SetSubType(53);
    ASSERT_EQ(LINK_AddPCLink(root, container, LINK_SOLID_HISTORY, 0, LINK_CLASS_NORMAL), 1);
    EXPECT_STREQ(step->GetPartName(buf, sizeof buf), "Part A");
    step->SetPartName("Part B");
    EXPECT_STREQ(container->GetName(buf, sizeof buf), "Part B");
    EXPECT_STREQ(step->GetName(buf, sizeof buf), "step");
}

class SolidNames : public gei_test::GeiTest {
protected:
    TestStringTable strings{{{3609, "Solid"},
                             {3805, "Fillet"},
                             {3806, "Edge Fillet"},
                             {3808, "Blend Two"},
                             {5539, "Array"},
                             {1009, "Third"},
                             {3794, "Block"},
                             {3845, "Mate"}}};
};

TEST_F(SolidNames, SubtypesAreNamedByTheirTextsOrComposedNames) {
    struct Case {
        unsigned char subtype;
        short s1;
        short withId;
        const char* name;
    };
    const Case cases[] = {
        {210, 4, 0, "Fillet"},       {210, 0, 0, "Edge Fillet"},
        {236, 2, 0, "Blend Two"},    {236, 0, 0, "Fillet"},
        {247, 7, 0, "Array_"},       {247, 2, 0, "Array_Third"},
        {203, 0, 1, "Solid 203_12"}, {121, 0, 0, "Block"},
        {228, 0, 0, "Trim Solid"},   {45, 0, 0, ""},
        {240, 0, 0, "Solid 240"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.subtype));
        SolidClass s;
        s.m_flags.SetSubType(c.subtype);
        s.m_flags.entityId = 12;
        s.data.S1 = c.s1;
        EXPECT_EQ(std::string(s.GetSubName(nullptr, 0, c.withId)), c.name);
    }
    SolidClass trim;
    trim.m_flags.SetSubType(228);
    char buf[5];
    EXPECT_EQ(trim.GetSubName(buf, 5, 0), buf);
    EXPECT_STREQ(buf, "Trim");
}

TEST_F(SolidNames, TwoUnnamedSolidsInOneMessageKeepTheirOwnNames) {
    SolidClass a, b;
    a.m_flags.SetSubType(203);
    b.m_flags.SetSubType(203);
    a.m_flags.entityId = 1;
    b.m_flags.entityId = 2;
    const char* first = a.GetName(nullptr, 0);
    const char* second = b.GetName(nullptr, 0);
    EXPECT_STREQ(first, "Solid 203_1");
    EXPECT_STREQ(second, "Solid 203_2");
}

TEST(SolidTriangle, RaysMeetTrianglesByTheDocumentedBounds) {
    Pt3D tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Pt3D normals[3] = {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}};
    struct Case {
        const char* name;
        Pt3D origin, dir;
        double t;
    };
    const Case cases[] = {
        {"inside", {0.25, 0.25, 1}, {0, 0, -1}, 1.0},
        {"at a vertex", {1, 0, 1}, {0, 0, -1}, 1.0},
        {"on an edge", {0.5, 0.5, 1}, {0, 0, -1}, 1.0},
        {"direction of length 2", {0.25, 0.25, 1}, {0, 0, -2}, 0.5},
        {"outside", {1, 1, 1}, {0, 0, -1}, -1.0},
        {"parallel", {0.25, 0.25, 1}, {1, 0, 0}, -1.0},
        {"behind", {0.25, 0.25, 1}, {0, 0, 1}, -1.0},
        {"at the origin", {0.25, 0.25, 0}, {0, 0, -1}, -1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D d(9, 9, 9), n(9, 9, 9);
        const double t = SOLIDINT_TriIntersect(c.origin, c.dir, tri, normals, &d, &n, nullptr);
        EXPECT_DOUBLE_EQ(t, c.t);
        if (t < 0) {
            EXPECT_EQ(d.x, 9) << "outputs untouched on a miss";
            EXPECT_EQ(n.x, 9);
            continue;
        }
        const Pt3D hit(c.origin.x + t * c.dir.x, c.origin.y + t * c.dir.y,
                       c.origin.z + t * c.dir.z);
        EXPECT_NEAR(d.x, hit.x - tri[0].x, 1e-12) << "the vector from the first corner";
        EXPECT_NEAR(d.y, hit.y - tri[0].y, 1e-12);
        EXPECT_NEAR(n.z, 1, 1e-12) << "equal normals, normalised";
    }
    Pt3D flat[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(
        SOLIDINT_TriIntersect({0.5, 0, 1}, {0, 0, -1}, flat, normals, nullptr, nullptr, nullptr),
        -1.0)
        << "two equal corners";
}

TEST(SolidTriangle, TheNormalIsInterpolatedFromTheCorners) {
    Pt3D tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Pt3D normals[3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    Pt3D d, n;
    ASSERT_GT(SOLIDINT_TriIntersect({1, 0, 1}, {0, 0, -1}, tri, normals, &d, &n, nullptr), 0);
    EXPECT_NEAR(n.x, 1, 1e-7) << "at the second corner its normal";
    EXPECT_NEAR(n.z, 0, 1e-7);
}

} // namespace
