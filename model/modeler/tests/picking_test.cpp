// Picks and rays through bodies: face hits in order with their ids, vertex picks before faces,
// the edge and given-face ray queries, closest points by face id, point relations, parameter
// boxes and extents.

#include "model/modeler/gei_picking.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/spa_transf.h"
#include "interaction/selection/entsel.h"
#include "model/modeler/gei_body_queries.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_projectpt.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/views/view.h"

namespace {

bool Near(const Pt3D& a, const Pt3D& b, double tol = 1e-6) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

BODY* Moved(BODY* b, double x, double y, double z) {
    EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(x, y, z))).ok());
    return b;
}

class PickingTest : public gei_test::GeiTest {
protected:
    // An L: a slab x -1..1, z -1..0 under a column x -1..0, z 0..1; y -0.5..0.5.
    SolidClass* MakeL() {
        BODY* l = gei_test::Block(2, 1, 2);
        BODY* notch = Moved(gei_test::Block(1, 2, 1), 0.5, 0, 0.5);
        EXPECT_TRUE(api_subtract(notch, l).ok());
        return MakeSolid("L", l);
    }
    // The id of the face whose outward normal at its middle is n.
    long FaceFacing(SolidClass* s, Pt3D n, double level) {
        for (ENTITY* f : gei_test::Faces(GEI_GetEntity(s))) {
            const long id = GEI_GetId(f);
            Pt3D p, m;
            if (GEI_SolidPtNorm(s, id, 1000.5, 1000.5, &p, &m) && Near(m, n) &&
                std::fabs(p.x * n.x + p.y * n.y + p.z * n.z - level) < 1e-6)
                return id;
        }
        return -1;
    }
    void TearDown() override {
        curview = saved_;
        gei_test::GeiTest::TearDown();
    }
    // A view looking down -z with view coordinates equal to model coordinates.
    void LookDown() {
        view_.eyePt = Pt3D(0, 0, 10);
        view_.refPt = Pt3D(0, 0, 0);
        view_.viewMin = Pt3D(-5, -5, -5);
        view_.viewMax = Pt3D(5, 5, 5);
        saved_ = curview;
        curview = &view_;
    }
    ViewClass view_;
    ViewClass* saved_ = curview;
};

TEST_F(PickingTest, ARayThroughTheLReportsItsFaceHitsInOrder) {
    SolidClass* l = MakeL();
    struct Case {
        const char* name;
        Pt3D start, dir;
        std::vector<std::pair<Pt3D, double>> faces; // normal and level of each face hit
        std::vector<Pt3D> points;
    };
    const Case cases[] = {
        {"along +x through the slab",
         Pt3D(-5, 0, -0.5),
         Pt3D(1, 0, 0),
         {{Pt3D(-1, 0, 0), 1}, {Pt3D(1, 0, 0), 1}},
         {Pt3D(-1, 0, -0.5), Pt3D(1, 0, -0.5)}},
        {"along -x through the slab",
         Pt3D(5, 0, -0.5),
         Pt3D(-1, 0, 0),
         {{Pt3D(1, 0, 0), 1}, {Pt3D(-1, 0, 0), 1}},
         {Pt3D(1, 0, -0.5), Pt3D(-1, 0, -0.5)}},
        {"down into the notch",
         Pt3D(0.5, 0, 5),
         Pt3D(0, 0, -2),
         {{Pt3D(0, 0, 1), 0}, {Pt3D(0, 0, -1), 1}},
         {Pt3D(0.5, 0, 0), Pt3D(0.5, 0, -1)}},
        {"along +x through the column",
         Pt3D(-5, 0, 0.5),
         Pt3D(1, 0, 0),
         {{Pt3D(-1, 0, 0), 1}, {Pt3D(1, 0, 0), 0}},
         {Pt3D(-1, 0, 0.5), Pt3D(0, 0, 0.5)}},
    };
    LookDown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first face through the ray query, with its normal.
        Pt3D pts[2], normal;
        double u = 0, v = 0;
        long id = -1;
        ASSERT_EQ(GEI_ProjectPt(l, 1, c.dir, c.start, 0.001, pts, &normal, &u, &v, &id), 1);
        EXPECT_EQ(id, FaceFacing(l, c.faces[0].first, c.faces[0].second));
        EXPECT_TRUE(Near(pts[0], c.points[0]));
        EXPECT_TRUE(Near(normal, c.faces[0].first));
        Pt3D p, n;
        ASSERT_EQ(GEI_SolidPtNorm(l, id, u, v, &p, &n), 1);
        EXPECT_TRUE(Near(p, pts[0]));
        // The face of the second hit, through the given-face query.
        long second = FaceFacing(l, c.faces[1].first, c.faces[1].second);
        ASSERT_EQ(GEI_ProjectPt(l, 3, c.dir, c.start, 0.001, pts, &normal, &u, &v, &second), 1);
        EXPECT_TRUE(Near(pts[0], c.points[1]));
        EXPECT_TRUE(Near(normal, c.faces[1].first));
    }
    // A ray that passes by hits nothing and leaves the normal up.
    Pt3D pts[2], normal(1, 2, 3);
    long id = 7;
    EXPECT_EQ(GEI_ProjectPt(l, 1, Pt3D(1, 0, 0), Pt3D(-5, 3, 0), 0.001, pts, &normal, nullptr,
                            nullptr, &id),
              0);
    EXPECT_TRUE(Near(normal, Pt3D(0, 0, 1)));
    EXPECT_EQ(id, 7);
    // A face the ray misses is not found by the given-face query.
    long top = FaceFacing(l, Pt3D(0, 0, 1), 1);
    EXPECT_EQ(GEI_ProjectPt(l, 3, Pt3D(1, 0, 0), Pt3D(-5, 0, -0.5), 0.001, pts, &normal, nullptr,
                            nullptr, &top),
              0);
}

TEST_F(PickingTest, APickTestsVerticesFirstThenEveryFaceAlongTheViewRay) {
    SolidClass* l = MakeL();
    LookDown();
    struct Case {
        const char* name;
        unsigned short options;
        double x, y; // centre of the pick box
        short result, kind;
        std::vector<std::pair<Pt3D, double>> faces;
    };
    const Case cases[] = {
        {"faces only, over a corner",
         0x04,
         -1.0 + 1e-3,
         -0.5 + 1e-3,
         1,
         6,
         {{Pt3D(0, 0, 1), 1}, {Pt3D(0, 0, -1), 1}}},
        {"vertex before faces", 0x01 | 0x04, -1, -0.5, 1, 4, {}},
        {"vertices and faces (0x20)", 0x20, 1, 0.5, 1, 4, {}},
        {"vertices only, away from them", 0x01, -0.5, 0, 0, 0, {}},
        {"faces over the notch", 0x08, 0.5, 0, 1, 6, {{Pt3D(0, 0, 1), 0}, {Pt3D(0, 0, -1), 1}}},
        {"faces beside the body", 0x04, 3, 3, 0, 0, {}},
        {"no option", 0, -0.5, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectStruct request;
        request.pickFlags = c.options;
        double box[4] = {c.x - 0.01, c.y - 0.01, c.x + 0.01, c.y + 0.01};
        SelectInfoStruct info;
        ASSERT_EQ(GEI_SelectEntity(l, request, box, &info, 0.001), c.result);
        EXPECT_EQ(info.kind, c.kind);
        // A vertex hit records the vertex; a face hit every face along the ray.
        const size_t recorded = c.kind == 4 ? 1 : c.faces.size();
        EXPECT_EQ(info.pickCount, static_cast<int32_t>(recorded));
        for (size_t i = 0; i < c.faces.size() && i < size_t(info.pickCount); ++i)
            EXPECT_EQ(info.pickIds[i], FaceFacing(l, c.faces[i].first, c.faces[i].second));
        if (c.kind == 6) {
            EXPECT_EQ(info.entity, l);
            EXPECT_NEAR(info.pickPoints[0].z, c.faces[0].second * c.faces[0].first.z, 1e-6);
        }
        ENTSEL_FreeRecord(&info);
    }
    // The entity's own defining points are back after the vertex test.
    EXPECT_EQ(l->NumDefPts, 0);
}

TEST_F(PickingTest, TheEdgeQueryAnswersTwoAndTheMiddleOfAStraightEdge) {
    SolidClass* l = MakeL();
    // Down the right end of the slab: its top edge (y along) comes before its bottom edge.
    Pt3D pts[2];
    Pt3D normal;
    long id = -1;
    ASSERT_EQ(GEI_ProjectPt(l, 2, Pt3D(0, 0, -1), Pt3D(1, 0.2, 5), 0.01, pts, &normal, nullptr,
                            nullptr, &id),
              2);
    EXPECT_TRUE(Near(pts[0], Pt3D(1, 0.2, 0)));
    EXPECT_TRUE(Near(pts[1], Pt3D(1, 0, 0)));
    EXPECT_GT(id, 0);
    // A circular edge answers 1 with the foot on it.
    SolidClass* cyl = MakeSolid("cylinder", gei_test::Cylinder(1, 0, 2));
    ASSERT_EQ(GEI_ProjectPt(cyl, 2, Pt3D(0, 0, -1), Pt3D(1, 0, 5), 0.01, pts, &normal, nullptr,
                            nullptr, &id),
              1);
    EXPECT_TRUE(Near(pts[0], Pt3D(1, 0, 2)));
    // No edge near the ray.
    EXPECT_EQ(GEI_ProjectPt(cyl, 2, Pt3D(0, 0, -1), Pt3D(0.2, 0, 5), 0.01, pts, &normal, nullptr,
                            nullptr, &id),
              0);
    // A moved body answers in model space.
    SolidClass* moved = MakeSolid("moved", Moved(gei_test::Block(2, 2, 2), 10, 0, 0));
    ASSERT_EQ(GEI_ProjectPt(moved, 2, Pt3D(0, 0, -1), Pt3D(11, 0.5, 5), 0.01, pts, &normal, nullptr,
                            nullptr, &id),
              2);
    EXPECT_TRUE(Near(pts[1], Pt3D(11, 0, 1)));
}

TEST_F(PickingTest, TheClosestPointSearchesOneFaceOnlyWhenGivenItsId) {
    SolidClass* l = MakeL();
    const long right = FaceFacing(l, Pt3D(1, 0, 0), 1);
    Pt3D q;
    double u = 0, v = 0;
    long id = -1;
    ASSERT_EQ(GEI_FindClosestPoint(l, Pt3D(0.5, 0, 0.3), &q, &u, &v, &id), 1);
    EXPECT_EQ(id, FaceFacing(l, Pt3D(0, 0, 1), 0));
    EXPECT_TRUE(Near(q, Pt3D(0.5, 0, 0)));
    id = right;
    ASSERT_EQ(GEI_FindClosestPoint(l, Pt3D(0.5, 0, 0.3), &q, &u, &v, &id), 1);
    EXPECT_EQ(id, right);
    EXPECT_TRUE(Near(q, Pt3D(1, 0, 0)));
    // The parameters found give the point back.
    Pt3D p, n;
    ASSERT_EQ(GEI_SolidPtNorm(l, right, u, v, &p, &n), 1);
    EXPECT_TRUE(Near(p, q));
    double cu = 0, cv = 0;
    ASSERT_EQ(GEI_CalcUV(l, right, Pt3D(3, 0, -0.25), &cu, &cv), 1);
    ASSERT_EQ(GEI_SolidPtNorm(l, right, cu, cv, &p, &n), 1);
    EXPECT_TRUE(Near(p, Pt3D(1, 0, -0.25)));
    // An id no face has: nothing.
    id = 99999;
    EXPECT_EQ(GEI_FindClosestPoint(l, Pt3D(0.5, 0, 0.3), &q, &u, &v, &id), 0);
    EXPECT_EQ(GEI_CalcUV(l, 99999, Pt3D(), &cu, &cv), 0);
    // The middle of the parameter box is what 1000.5 evaluates.
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_EQ(GEI_GetMinMaxUV(l, right, &u0, &u1, &v0, &v1), 1);
    Pt3D mid, midByFraction;
    ASSERT_EQ(GEI_SolidPtNorm(l, right, (u0 + u1) / 2, (v0 + v1) / 2, &mid, &n), 1);
    ASSERT_EQ(GEI_SolidPtNorm(l, right, 1000.5, 1000.5, &midByFraction, &n), 1);
    EXPECT_TRUE(Near(mid, midByFraction));
    EXPECT_TRUE(Near(mid, Pt3D(1, 0, -0.5)));
    EXPECT_EQ(GEI_GetMinMaxUV(l, 99999, &u0, &u1, &v0, &v1), 0);
}

TEST_F(PickingTest, PointsOnOrInsideABodyAreOnItAndAnEntityWithoutAnObjectAnswersNothing) {
    SolidClass* l = MakeL();
    struct Case {
        const char* name;
        Pt3D p;
        short on;
    };
    const Case cases[] = {
        {"on the top of the column", Pt3D(-0.5, 0, 1), 1},
        {"on an edge", Pt3D(1, 0.5, 0), 1},
        {"inside the slab", Pt3D(0.5, 0, -0.5), 1},
        {"in the notch", Pt3D(0.5, 0, 0.5), 0},
        {"far away", Pt3D(9, 9, 9), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GEI_PtOnSurface(c.p, l), c.on);
    }
    SolidClass* empty = MakeSolid("empty");
    EXPECT_EQ(GEI_PtOnSurface(Pt3D(), empty), 0);
    long faces = 5, edges = 5;
    EXPECT_EQ(GEI_GetFaceEdgeQty(empty, faces, edges), 0);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(edges, 0);
    Pt3D pts[2], normal;
    long id = -1;
    EXPECT_EQ(GEI_ProjectPt(empty, 1, Pt3D(1, 0, 0), Pt3D(-5, 0, 0), 0.001, pts, &normal, nullptr,
                            nullptr, &id),
              0);
}

TEST_F(PickingTest, ExtentsOfTwoBodiesGrowOneBox) {
    SolidClass* a = MakeSolid("a", gei_test::Block(2, 2, 2));
    SolidClass* b = MakeSolid("b", Moved(gei_test::Block(2, 2, 2), 5, 0, 0));
    Pt3D min(1e9, 1e9, 1e9), max(-1e9, -1e9, -1e9);
    GEI_GetExtents(a, 0, &min, &max);
    GEI_GetExtents(b, 0, &min, &max);
    EXPECT_NEAR(min.x, -1, 1e-3);
    EXPECT_NEAR(max.x, 6, 1e-3);
    EXPECT_NEAR(min.z, -1, 1e-3);
    EXPECT_NEAR(max.z, 1, 1e-3);
    // An entity without an object leaves the box.
    GEI_GetExtents(MakeSolid("empty"), 0, &min, &max);
    EXPECT_NEAR(max.x, 6, 1e-3);
}

} // namespace
