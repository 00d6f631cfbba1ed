// Faces as trimmed NURBS patches: spline faces of bodies, covers, records with their loops in
// model space and in the unit parameter square.

#include <algorithm>
#include <cmath>

#include "foundation/kernel/api_booleans.h"
#include "foundation/kernel/api_project.h"
#include "foundation/kernel/face_type.h"
#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/geometry/geomu_entity.h"
#include "model/modeler/gei_spline_faces.h"
#include "model/modeler/testing/nurbs_net.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Block;
using gei_test::Cylinder;
using gei_test::Faces;

class SplineFaces : public gei_test::GeiTest {
protected:
    void TearDown() override {
        // The curves in these lists are freed while the base fixture's state still exists. Tests
        // that did not fill the lists pass through here with empty ones.
        GEI_FreeLoops(&loops3D);
        GEI_FreeLoops(&loops2D);
        gei_test::GeiTest::TearDown();
    }
    kvoList loops3D, loops2D;
};

struct Span {
    // The limits start inside out, so the first point sets both of them. A span that received no
    // point keeps lo above hi and fails the range checks.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    void Add(const Pt3D& p) {
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
};

// The span of a loop's curves, sampled at 21 points each.
Span SpanOf(kvoList* loop) {
    Span s;
    for (long i = 0; i < loop->Qty(); ++i) {
        // The list hands out untyped pointers, and dynamic_cast needs a class to start from, hence
        // the step through EntData. Entries that are not curves are skipped.
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(loop->Data(i)));
        if (!c) continue;
        // The parameter runs from 0 to 1 in steps of 0.05 with both ends included; dividing by
        // 20.0 keeps it from being integer division.
        for (int k = 0; k <= 20; ++k)
            s.Add(c->CalcOnePoint(k / 20.0));
    }
    return s;
}

// A list of loops holds one list of curves per loop, so an entry has to be cast back to kvoList.
kvoList* Loop(kvoList& loops, long i) {
    return static_cast<kvoList*>(loops.Data(i));
}

} // namespace

TEST_F(SplineFaces, PlaneCurvesLieInTheMiddleOfTheSquare) {
    FACE* plane = nullptr;
    ASSERT_TRUE(api_face_plane(SPAposition(3, 1, 0), 2, 4, nullptr, plane).ok());
    BODY* sheet = nullptr;
    // The bare face is put into a sheet body, so that deleting the sheet at the end takes the face
    // with it.
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &plane, sheet).ok());
    NurbSurfClass net;
    ASSERT_EQ(GEI_GetNurbPCurves(plane, &net, &loops3D, &loops2D), 1);
    // A plane needs no more than its four corner points, two in each direction.
    EXPECT_EQ(net.nU * net.nV, 4);
    EXPECT_DOUBLE_EQ(net.knotsU[0], 0.0);
    EXPECT_DOUBLE_EQ(net.knotsU[net.knotCountU - 1], 1.0);
    ASSERT_EQ(loops2D.Qty(), 1);
    EXPECT_EQ(Loop(loops2D, 0)->Qty(), 4);
    const Span uv = SpanOf(Loop(loops2D, 0));
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(uv.lo[k], 0.1, 1e-9);
        // The upper end is only bounded here, since the two directions end at different places;
        // the exact ends follow below.
        EXPECT_LE(uv.hi[k], 0.9 + 1e-9);
    }
    // The long side fills 80 % of the square, the short side half of that.
    EXPECT_NEAR(std::max(uv.hi[0], uv.hi[1]), 0.9, 1e-9);
    // Both sides share one scale, 0.8 / 4 = 0.2, so the side of 2 covers 0.4 and runs from 0.1 to
    // 0.5. Taking min and max leaves open which parameter follows the long side.
    EXPECT_NEAR(std::min(uv.hi[0], uv.hi[1]), 0.5, 1e-9);
    EXPECT_NEAR(uv.hi[2], 0.0, 1e-12);
    // The model-space loop is the rectangle itself.
    ASSERT_EQ(loops3D.Qty(), 1);
    // The rectangle starts at (3, 1) and measures 2 by 4, so x ends at 3 + 2 = 5 and y at 1 + 4 =
    // 5.
    const Span xyz = SpanOf(Loop(loops3D, 0));
    EXPECT_NEAR(xyz.lo[0], 3, 1e-9);
    EXPECT_NEAR(xyz.hi[0], 5, 1e-9);
    EXPECT_NEAR(xyz.hi[1], 5, 1e-9);
    api_del_entity(sheet);
}

TEST_F(SplineFaces, SplineFacesOfABoxFillTheUnitSquare) {
    SolidClass* box = MakeSolid("box", Block(1, 2, 3));
    kvoList faces;
    ASSERT_EQ(GEI_GetSplineFaces(box, &faces), 1);
    ASSERT_EQ(faces.Qty(), 6);
    for (long i = 0; i < faces.Qty(); ++i) {
        SCOPED_TRACE(i);
        // The net and the loop lists are new for each face and the loops are freed in the same
        // pass, so no curves of one face mix with those of the next.
        NurbSurfClass net;
        kvoList l3, l2;
        ASSERT_EQ(GEI_GetNurbPCurves(static_cast<FACE*>(faces.Data(i)), &net, &l3, &l2), 1);
        ASSERT_EQ(l2.Qty(), 1);
        const Span uv = SpanOf(Loop(l2, 0));
        // Converted to whole spline patches, their loops run round the square's edge.
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(uv.lo[k], 0.0, 1e-9);
            EXPECT_NEAR(uv.hi[k], 1.0, 1e-9);
        }
        GEI_FreeLoops(&l3);
        GEI_FreeLoops(&l2);
    }
    // The converted copy goes with the faces; the box keeps its body.
    ENTITY* face = static_cast<ENTITY*>(faces.Data(0));
    // The first face was fetched before this call because the call empties the list; the pointer
    // is then used just to ask whether the face is still alive.
    GEI_FreeSplineFaces(&faces);
    EXPECT_EQ(faces.Qty(), 0);
    EXPECT_FALSE(gei_test::Alive(face));
    EXPECT_TRUE(gei_test::Alive(GEI_GetEntity(box)));
}

TEST_F(SplineFaces, WholePatchesStayAndOtherFacesAreCovered) {
    ASurfClass* patch = Make<ASurfClass>();
    TestNet n;
    // Four points of degree 3 in each direction make a single cubic patch, which needs 4 + 3 + 1 =
    // 8 knots. The two raised points keep it from being flat.
    n.degreeU = n.degreeV = 3;
    n.countU = n.countV = 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            n.points.emplace_back(i, j, (i == 1 || i == 2) && j == 1 ? 1.0 : 0.0);
    n.knotsU = n.knotsV = {0, 0, 0, 0, 1, 1, 1, 1};
    ASSERT_EQ(MakeSurface(n, patch), 1);
    FACE* own = static_cast<FACE*>(Faces(GEI_GetEntity(patch))[0]);
    // A face that is already a whole spline patch comes back as itself, so a caller must not
    // assume that the result is a new face.
    EXPECT_EQ(GetCoverSurface(own), own);
    // A cylinder's side has three edges (two circles and the seam): used as it is.
    BODY* cylinder = Cylinder(1, 0, 2);
    for (ENTITY* f : Faces(cylinder))
        if (face_surface_type(static_cast<FACE*>(f)) == CONE_TYPE) {
            EXPECT_EQ(GetCoverSurface(static_cast<FACE*>(f)), f);
        }
    // A box face: one loop of four edges, covered anew.
    BODY* box = Block(2, 2, 2);
    FACE* top = static_cast<FACE*>(Faces(box)[1]);
    FACE* cover = GetCoverSurface(top);
    ASSERT_NE(cover, nullptr);
    EXPECT_NE(cover, top);
    EXPECT_NE(face_surface_type(cover), 0);
    EXPECT_EQ(GetCoverSurface(nullptr), nullptr);
    api_del_entity(box);
    api_del_entity(cylinder);
}

TEST_F(SplineFaces, TheOuterLoopComesLastAndTheLoopsTurnOppositeWays) {
    BODY* plate = Block(4, 4, 1);
    // The cylinder runs from -2 to 2 and passes right through the plate of thickness 1, so the
    // hole gives two of the plate's faces a second loop.
    ASSERT_TRUE(api_subtract(Cylinder(0.5, -2, 2), plate).ok());
    SolidClass* solid = MakeSolid("plate", plate);
    kvoList faces;
    ASSERT_EQ(GEI_GetSplineFaces(solid, &faces), 1);
    FACE* holed = nullptr;
    for (long i = 0; i < faces.Qty() && !holed; ++i) {
        auto* f = static_cast<FACE*>(faces.Data(i));
        // Two loops mark a face with the hole in it; the search stops at the first one.
        if (gei_test::Listed(api_get_loops, f).size() == 2) holed = f;
    }
    ASSERT_NE(holed, nullptr);
    NurbSurfClass net;
    ASSERT_EQ(GEI_GetNurbPCurves(holed, &net, &loops3D, &loops2D), 1);
    ASSERT_EQ(loops2D.Qty(), 2);
    EXPECT_EQ(loops3D.Qty(), 2);
    // The hole's loop is at index 0 and the outer one last, so the outer loop must reach further
    // towards 0 in the first parameter.
    const Span inner = SpanOf(Loop(loops2D, 0)), outer = SpanOf(Loop(loops2D, 1));
    EXPECT_LT(outer.lo[0], inner.lo[0]);
    Pt3D a, b;
    // The sign of the normal's z shows the turning sense in the parameter plane: a
    // counterclockwise loop gives a positive z and a clockwise one a negative z. Here a belongs to
    // the outer loop and b to the hole.
    ASSERT_TRUE(GEOMU_NormFromList(Loop(loops2D, 1), &a));
    ASSERT_TRUE(GEOMU_NormFromList(Loop(loops2D, 0), &b));
    EXPECT_GE(a.z, 0.0);
    EXPECT_LE(b.z, 0.0);
}

TEST_F(SplineFaces, DanglingEndsAreThoseNoOtherCurveMeets) {
    kvoList curves;
    // b starts 1.004 - 1 = 0.004 away from the end of a, just inside the tolerance of 0.005, while
    // c lies far from both.
    LineClass a(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), b(Pt3D(1.004, 0, 0), Pt3D(1, 1, 0)),
        c(Pt3D(3, 3, 0), Pt3D(4, 4, 0));
    curves.Add(&a);
    curves.Add(&b);
    curves.Add(&c);
    Pt3D end(1, 0, 0), start(0, 0, 0), far(3, 3, 0);
    // The last argument is the index of the curve the point belongs to, which is left out of the
    // search; without that, each end would meet its own curve.
    EXPECT_EQ(DanglingPoint(&curves, &end, 0), 0);   // b starts within 0.005
    EXPECT_EQ(DanglingPoint(&curves, &start, 0), 1); // nothing else there
    EXPECT_EQ(DanglingPoint(&curves, &far, 2), 1);   // only c itself
    // -1 leaves out no curve, so c itself meets the point and it no longer counts as dangling.
    EXPECT_EQ(DanglingPoint(&curves, &far, -1), 0);
}

TEST_F(SplineFaces, NoBodyNoFaces) {
    ASurfClass* bare = Make<ASurfClass>();
    kvoList faces;
    EXPECT_EQ(GEI_GetSplineFaces(bare, &faces), 0);
    NurbSurfClass net;
    // A null face is refused before the two null lists matter, and the result is 0, as it is for
    // an entity without a body.
    EXPECT_EQ(GEI_GetNurbPCurves(nullptr, &net, nullptr, nullptr), 0);
}
