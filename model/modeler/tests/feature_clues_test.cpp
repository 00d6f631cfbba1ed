// The face questions of the feature clues answered by the modeler, and the clues of a fillet and
// of a hole finding their edge and face again after the body's ids changed.

#include "model/modeler/gei_face_queries.h"

#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/face_type.h"
#include "model/entities/featclues.h"
#include "model/entities/linkmgr.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/solids/solid.h"

#include <cmath>

namespace {

using gei_test::Edges;
using gei_test::Faces;
using gei_test::Ids;

// Checks the modeler's answers about faces and edges on a block, a cylinder, a flat sheet and a
// moved block, then the feature clues that depend on such answers. The fixture installs the
// modeler's queries for each test and afterwards puts back those it found. The clue tests share
// one order: link the feature to its parent block, store the ids it refers to, attach the clues,
// renumber the block, then update the feature and compare ids. Faces are picked by their outward
// normal, so the tests assume no particular id.
class FeatureClueModeler : public gei_test::GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // Must come before the install, or TearDown would put back the modeler's queries instead
        // of the earlier ones.
        saved_ = FEATU_ClueQueries();
        GEI_InstallFeatureClueQueries();
    }
    void TearDown() override {
        FEATU_SetClueQueries(saved_);
        GeiTest::TearDown();
    }
    // The id of the face of s whose outward normal is n.
    long FaceFacing(SolidClass* s, Pt3D n) {
        for (long id : Ids(Faces(GEI_GetEntity(s)))) {
            Pt3D first, second;
            // The type is tested first because the second point is taken as a normal only for a
            // plane. An opposite face cannot match: its unit normal differs by a vector of length
            // 2.
            if (GEI_GetFaceType(s, id, &first, &second, nullptr, nullptr, nullptr) == PLANE_TYPE &&
                (second - n).length() < 1e-9)
                return id;
        }
        // No face id is 0 here, so callers can test for 0 as "not found".
        return 0;
    }
    // Gives the faces (or edges) of the body new ids, 100 above the old ones.
    static void Renumber(std::vector<ENTITY*> const& es) {
        // Only the ids change. The entities stay the same objects, so a list gathered before the
        // renumbering can still be used after it.
        std::vector<long> ids = Ids(es);
        for (long& id : ids)
            id += 100;
        gei_test::SetIds(es, ids);
    }

    FeatureClueQueries saved_;
};

bool Close(Pt3D a, Pt3D b, double t = 1e-7) {
    return (a - b).length() < t;
}

TEST_F(FeatureClueModeler, FacesOfABlockAndACylinderDescribeThemselves) {
    SolidClass* block = MakeSolid("block", gei_test::Block(2, 4, 6));
    const long top = FaceFacing(block, Pt3D(0, 0, 1));
    ASSERT_NE(top, 0);
    Pt3D origin, normal;
    long count = 0;
    EXPECT_EQ(GEI_GetFaceType(block, top, &origin, &normal, nullptr, nullptr, &count), PLANE_TYPE);
    EXPECT_EQ(count, 6);
    // Only z is compared, as any point of the plane may be returned. The block is centred on the
    // origin, so its top lies at 6 / 2 = 3.
    EXPECT_NEAR(origin.z, 3, 1e-9) << "a point of the top face";
    EXPECT_EQ(GEI_GetFaceType(block, 99999, &origin, &normal, nullptr, nullptr, &count), 0);

    // The middle of the face, and its four side faces as neighbours.
    Pt3D p, n;
    ASSERT_EQ(GEI_SolidPtNorm(block, top, 1000.5, 1000.5, &p, &n), 1);
    EXPECT_TRUE(Close(p, Pt3D(0, 0, 3))) << p.x << " " << p.y << " " << p.z;
    EXPECT_TRUE(Close(n, Pt3D(0, 0, 1)));
    EXPECT_EQ(GEI_SolidPtNorm(block, 99999, 1000.5, 1000.5, &p, &n), 0);
    long a = 0, b = 0;
    ASSERT_EQ(GEI_GetFaceNeigbors(block, top, &a, &b), 1);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    // The bottom shares no edge with the top and so can't be a neighbour. Which two of the four
    // sides are returned is left open.
    EXPECT_NE(a, FaceFacing(block, Pt3D(0, 0, -1)));

    // The nearest point above the top face lies on it, at parameters that evaluate to it.
    Pt3D foot;
    double u = 0, v = 0;
    long face = 0;
    // The top spans x from -1 to 1 and y from -2 to 2, so (0.5, 1, 10) drops straight down to
    // (0.5, 1, 3).
    ASSERT_EQ(GEI_FindClosestPoint(block, Pt3D(0.5, 1, 10), &foot, &u, &v, &face), 1);
    EXPECT_EQ(face, top);
    EXPECT_TRUE(Close(foot, Pt3D(0.5, 1, 3)));
    ASSERT_EQ(GEI_SolidPtNorm(block, face, u, v, &p, &n), 1);
    EXPECT_TRUE(Close(p, foot));

    // An edge's two faces.
    const long edge = Ids(Edges(GEI_GetEntity(block)))[0];
    ASSERT_EQ(GEI_GetFaceFromEdge(block, edge, &a, &b), 1);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(GEI_GetFaceFromEdge(block, 99999, &a, &b), 0);
    // A sheet's rim has one face: 0, with that face first and the second untouched.
    BODY* disk = nullptr;
    ASSERT_TRUE(api_make_planar_disk(SPAposition(), SPAunit_vector(0, 0, 1), 1, disk).ok());
    SolidClass* sheet = MakeSolid("sheet", disk);
    // The preset 77 shows which outputs were written. A result of 0 alone doesn't tell a rim from
    // an unknown edge.
    a = b = 77;
    EXPECT_EQ(GEI_GetFaceFromEdge(sheet, Ids(Edges(disk))[0], &a, &b), 0);
    EXPECT_EQ(a, Ids(Faces(disk))[0]);
    EXPECT_EQ(b, 77);

    SolidClass* cylinder = MakeSolid("cylinder", gei_test::Cylinder(1.5, 0, 4));
    for (long id : Ids(Faces(GEI_GetEntity(cylinder)))) {
        double radius = 0;
        Pt3D axis;
        // The side of a cylinder is reported as a cone; the flat caps are skipped.
        if (GEI_GetFaceType(cylinder, id, &origin, &axis, &radius, nullptr, nullptr) != CONE_TYPE)
            continue;
        EXPECT_DOUBLE_EQ(radius, 1.5);
        // The axis may point either way along z.
        EXPECT_NEAR(std::fabs(axis.z), 1, 1e-12);
        EXPECT_NEAR(std::hypot(origin.x, origin.y), 0, 1e-9) << "a point on the axis";
    }
}

TEST_F(FeatureClueModeler, AMovedBodyAnswersInModelSpace) {
    SolidClass* block = MakeSolid("block", gei_test::Block(2, 2, 2));
    ASSERT_EQ(GEI_Translate(block, Pt3D(10, 0, 0)), 1);
    const long top = FaceFacing(block, Pt3D(0, 0, 1));
    ASSERT_NE(top, 0);
    Pt3D p, n;
    ASSERT_EQ(GEI_SolidPtNorm(block, top, 1000.5, 1000.5, &p, &n), 1);
    // The centre of the top, (0, 0, 1), moved by 10 along x.
    EXPECT_TRUE(Close(p, Pt3D(10, 0, 1))) << p.x << " " << p.y << " " << p.z;
    Pt3D foot;
    double u = 0, v = 0;
    long face = 0;
    ASSERT_EQ(GEI_FindClosestPoint(block, Pt3D(10.5, 0.5, 5), &foot, &u, &v, &face), 1);
    EXPECT_EQ(face, top);
    EXPECT_TRUE(Close(foot, Pt3D(10.5, 0.5, 1))) << foot.x << " " << foot.y << " " << foot.z;
}

TEST_F(FeatureClueModeler, AFilletFindsItsEdgeAfterTheEdgesWereRenumbered) {
    SolidClass* block = MakeSolid("block", gei_test::Block(2, 4, 6));
    SolidClass* fillet = MakeSolid("fillet");
    fillet->m_flags.SetSubType(175);
    // The clue calls below receive only the fillet, so this link is what ties it to the block.
    ASSERT_EQ(LINK_AddPCLink(block, fillet, LINK_SOLID_FILLET, 0, LINK_CLASS_FEATURE), 1);
    const std::vector<ENTITY*> edges = Edges(GEI_GetEntity(block));
    const long edge = Ids(edges)[3];
    long f1 = 0, f2 = 0;
    ASSERT_EQ(GEI_GetFaceFromEdge(block, edge, &f1, &f2), 1);
    SolidMiscClass element;
    // The element names the edge in Id and its two faces in N3 and N4; an update must keep that
    // order.
    element.Id = edge;
    element.N3 = f1;
    element.N4 = f2;
    ASSERT_EQ(fillet->AddMisc(element), 1);
    ASSERT_EQ(FEATU_AttachFeatureClues(fillet), 1);
    ASSERT_NE(fillet->data.Clues, nullptr);
    ASSERT_EQ(fillet->data.Clues->Qty(), 1);

    EXPECT_EQ(FEATU_UpdateIds(fillet), 1);
    EXPECT_EQ(fillet->MiscAt(0)->Id, edge) << "nothing changed";

    Renumber(edges);
    // The faces are renumbered too, since the element refers to them as well as to the edge.
    Renumber(Faces(GEI_GetEntity(block)));
    EXPECT_EQ(FEATU_UpdateIds(fillet), 1);
    EXPECT_EQ(fillet->MiscAt(0)->Id, edge + 100);
    EXPECT_EQ(fillet->MiscAt(0)->N3, f1 + 100);
    EXPECT_EQ(fillet->MiscAt(0)->N4, f2 + 100);

    // A parent rebuilt to another size has no such edge any more: the update fails.
    GEI_Delete(block);
    // The solid and its link stay while the body is replaced. Edges of length 2, 4 and 6 give way
    // to edges of length 5, so none matches the clue.
    ASSERT_EQ(GEI_AssignBody(block, gei_test::Block(5, 5, 5), 0), 1);
    EXPECT_EQ(FEATU_UpdateIds(fillet), 0);
    LINK_RemovePCLink(block, fillet);
}

TEST_F(FeatureClueModeler, AHoleFindsItsRenumberedFace) {
    SolidClass* block = MakeSolid("block", gei_test::Block(2, 4, 6));
    SolidClass* hole = MakeSolid("hole");
    hole->m_flags.SetSubType(212);
    ASSERT_EQ(LINK_AddPCLink(block, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_FEATURE), 1);
    const long top = FaceFacing(block, Pt3D(0, 0, 1));
    Pt3D foot;
    double u = 0, v = 0;
    long face = 0;
    // The point already lies on the top, away from its middle, so u and v are the parameters of
    // this very spot.
    ASSERT_EQ(GEI_FindClosestPoint(block, Pt3D(0.25, -1, 3), &foot, &u, &v, &face), 1);
    ASSERT_EQ(face, top);
    hole->data.RefId1 = static_cast<int32_t>(top);
    hole->data.D6 = u;
    hole->data.D7 = v;
    // Attached only once the face id and parameters are filled in, as they say what the clue has
    // to describe.
    ASSERT_EQ(FEATU_AttachFeatureClues(hole), 1);
    ASSERT_NE(hole->data.Clues, nullptr);

    Renumber(Faces(GEI_GetEntity(block)));
    EXPECT_EQ(FEATU_UpdateIds(hole), 1);
    EXPECT_EQ(hole->data.RefId1, top + 100);
    Pt3D p, n;
    // The new id and the stored parameters must together still give the hole's original position,
    // not just the right face.
    ASSERT_EQ(GEI_SolidPtNorm(block, hole->data.RefId1, hole->data.D6, hole->data.D7, &p, &n), 1);
    EXPECT_TRUE(Close(p, Pt3D(0.25, -1, 3), 1e-6));
    LINK_RemovePCLink(block, hole);
}

} // namespace
