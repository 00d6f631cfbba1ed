// A sketch follows its plane surface and its support face: moved by the surface's transform,
// by the regeneration pass after a move, and sliding along the face it was put on.

#include "foundation/geometry/mat.h"
#include "foundation/kernel/api_measure.h"
#include "model/annotations/dcmregen.h"
#include "model/curves/line.h"
#include "model/entities/linkmgr.h"
#include "model/entities/linkuio.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_picking.h"
#include "model/modeler/tests/native_modeler_fixture.h"
#include "model/solids/solid.h"
#include "model/solids/solidu_other.h"
#include "model/surfaces/ssurf.h"
#include "model/surfaces/ssurf_regen_fit.h"
#include "model/surfaces/surf.h"

#include <vector>

namespace {

class SketchPlaneTest : public gei_test::NativeModelerTest {
protected:
    void SetUp() override {
        NativeModelerTest::SetUp();
        SURFU_InstallFittedRoutines();
        SOLIDU_RegisterRegeneration();
    }

    // A sketch at origin o with the frame (x, n x x, n): its plane surface (the triad) linked
    // first, then a unit square of lines from o along x and n x x.
    void MakeSketch(Pt3D o, Pt3D n = Pt3D(0, 0, 1), Pt3D x = Pt3D(1, 0, 0)) {
        n.normalize();
        x.normalize();
        const Pt3D y = n ^ x;
        sketch = Add<SolidClass>();
        sketch->m_flags.SetSubType(237);
        sketch->AssignPts(&o, 1);
        sketch->data.XAxis = x;
        sketch->data.YAxis = y;
        plane = Add<SurfClass>();
        plane->m_flags.SetSubType(SurfClass::kSketchTriad);
        const Pt3D frame[3] = {o, o + x, o + y};
        plane->AssignPts(frame, 3);
        plane->normal = n;
        plane->axis1 = x;
        plane->axis2 = y;
        LINK_AddPCLink(plane, sketch, LINK_SKETCH, 0, LINK_CLASS_NORMAL);
        const Pt3D c[4] = {o, o + x, o + x + y, o + y};
        curves.clear();
        for (int i = 0; i < 4; ++i) {
            curves.push_back(Add<LineClass>(c[i], c[(i + 1) % 4]));
            LINK_AddPCLink(curves.back(), sketch, LINK_SKETCH, 0, LINK_CLASS_LOOSE);
        }
        before.clear();
        for (LineClass* l : curves)
            before.push_back({l->m_pts[0], l->m_pts[1]});
    }

    // Every curve point is where m takes its first place.
    void ExpectCurvesMovedBy(Matrix4 const& m) {
        for (std::size_t i = 0; i < curves.size(); ++i)
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(testing::Message() << "curve " << i << " point " << k);
                const Pt3D want = before[i][std::size_t(k)] * m;
                EXPECT_LT((curves[i]->m_pts[k] - want).length(), 1e-9)
                    << curves[i]->m_pts[k].x << " " << curves[i]->m_pts[k].y << " "
                    << curves[i]->m_pts[k].z;
            }
    }

    static Matrix4 Shift(double x, double y, double z) {
        Matrix4 m;
        m.translate(x, y, z);
        m.Type(MAT_TYPE_TRANSLATE);
        return m;
    }

    SolidClass* sketch = nullptr;
    SurfClass* plane = nullptr;
    std::vector<LineClass*> curves;
    std::vector<std::vector<Pt3D>> before;
};

Matrix4 Turn(Pt3D base, Pt3D axis, double degrees) {
    Matrix4 m;
    MAT_RotateArbAxis(base, axis, degrees, &m);
    return m;
}

TEST_F(SketchPlaneTest, AFreeSketchFollowsItsMovedPlaneThroughTheRegenerationPass) {
    struct Case {
        const char* name;
        Matrix4 move;
    };
    const Case cases[] = {
        {"shifted", Shift(1, 2, 5)},
        {"turned about x", Turn(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 90)},
        {"turned about its middle, then lifted",
         Turn(Pt3D(2.5, 0.5, 0), Pt3D(0, 0, 1), 30) * Shift(0, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        MakeSketch(Pt3D(2, 0, 0));
        ASSERT_EQ(plane->Modify(2, c.move, nullptr), 1);
        EXPECT_EQ(sketch->m_flags.regenDue, 1);
        ASSERT_EQ(LINKUIO_RegenAll(1), 1);
        ExpectCurvesMovedBy(c.move);
        EXPECT_LT((sketch->m_pts[0] - Pt3D(2, 0, 0) * c.move).length(), 1e-9);
        Pt3D n = plane->normal;
        n.normalize();
        EXPECT_LT((sketch->ZAxis() - n).length(), 1e-9);
        EXPECT_EQ(sketch->m_flags.regenDue, 0);
    }
}

// What is built on a sketch needs its face: the closed curves give it, where the sketch lies.
TEST_F(SketchPlaneTest, ASketchThatIsBuiltOnGetsThePlanarFaceOfItsCurves) {
    MakeSketch(Pt3D(0, 0, 0));
    auto* user = Add<SurfClass>();
    user->m_flags.SetSubType(SurfClass::kPlane);
    LINK_AddPCLink(sketch, user, LINK_PROFILE, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(plane->Modify(2, Shift(0, 0, 4), nullptr), 1);
    ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    ENTITY* body = GEI_GetEntity(sketch);
    ASSERT_NE(body, nullptr);
    double area = 0, achieved = 0;
    ASSERT_TRUE(api_ent_area(body, 1e-9, area, achieved).ok());
    EXPECT_NEAR(area, 1.0, 1e-9);
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    GEI_GetExtents(sketch, 0, &lo, &hi);
    EXPECT_NEAR(lo.z, 4, 1e-6);
    EXPECT_NEAR(hi.z, 4, 1e-6);

    // An open chain gives no face: the one the sketch had stays.
    LINK_RemovePCLink(curves[2], sketch);
    ASSERT_EQ(plane->Modify(2, Shift(0, 0, 1), nullptr), 1);
    ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    EXPECT_EQ(GEI_GetEntity(sketch), body);
}

// Only a shift is followed at once; any other move answers its type code minus one and leaves
// the sketch for the regeneration pass.
TEST_F(SketchPlaneTest, OnlyAShiftOfThePlaneIsFollowedAtOnce) {
    MakeSketch(Pt3D(0, 0, 0));
    Matrix4 turn = Turn(Pt3D(0, 0, 0), Pt3D(1, 0, 0), 90);
    turn.Type(MAT_TYPE_ROTATE);
    ASSERT_EQ(plane->Modify(2, turn, nullptr), 1);
    EXPECT_EQ(DCM_RegenSketchPlane(plane, turn), MAT_TYPE_ROTATE - 1);
    ExpectCurvesMovedBy(Matrix4());
    Matrix4 shift = Shift(0, 0, 2);
    ASSERT_EQ(plane->Modify(2, shift, nullptr), 1);
    EXPECT_EQ(DCM_RegenSketchPlane(plane, shift), 1);
    ExpectCurvesMovedBy(turn * shift);
    EXPECT_EQ(sketch->m_flags.regenDue, 0);

    // A surface with no sketch, and a sketch that is no solid, are left alone.
    auto* lone = Add<SurfClass>();
    lone->m_flags.SetSubType(SurfClass::kSketchTriad);
    EXPECT_EQ(DCM_RegenSketchPlane(lone, shift), 0);
    auto* line = Add<LineClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LINK_AddPCLink(lone, line, LINK_SKETCH, 0, LINK_CLASS_NORMAL);
    EXPECT_EQ(DCM_RegenSketchPlane(lone, shift), 0);
    EXPECT_EQ(DCM_SketchRegen(line, 0), 0);
}

TEST_F(SketchPlaneTest, AShiftedPlaneTakesItsSketchAlongAtOnce) {
    MakeSketch(Pt3D(0, 0, 0));
    const Matrix4 shift = Shift(0, 0, 2);
    ASSERT_EQ(plane->Modify(2, shift, nullptr), 1);
    ExpectCurvesMovedBy(shift); // no regeneration pass in between
}

// A sketch on a face: its plane lifted off slides back onto the face (the sketch moves only
// along it), and when the face moves the regeneration pass carries the sketch with it.
TEST_F(SketchPlaneTest, ASketchOnAFaceSlidesAlongItAndFollowsIt) {
    auto* edge1 = Add<LineClass>(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    auto* edge2 = Add<LineClass>(Pt3D(0, 4, 0), Pt3D(4, 4, 0));
    auto* sheet = Add<ASurfClass>();
    sheet->m_flags.SetSubType(11);
    LINK_AddPCLink(edge1, sheet, LINK_RULED_SURF, 0, LINK_CLASS_NORMAL);
    LINK_AddPCLink(edge2, sheet, LINK_RULED_SURF, 0, LINK_CLASS_NORMAL);
    ASSERT_EQ(sheet->Regen(), 1);

    // Put on the face as the sketch tool does: the frame from the face normal at the origin.
    const Pt3D at(1, 1, 0);
    Pt3D foot, n;
    double u = 0, v = 0;
    long face = 0;
    ASSERT_EQ(GEI_FindClosestPoint(sheet, at, &foot, &u, &v, &face), 1);
    ASSERT_EQ(GEI_SolidPtNorm(sheet, face, u, v, &foot, &n), 1);
    Pt3D x, y;
    GEOMU_AxisFromNormal(n, &x, &y);
    MakeSketch(at, n, x);
    LINK_AddPCLink(sheet, plane, LINK_SKETCH, 0, LINK_CLASS_NORMAL);
    sketch->data.L1 = face;
    sketch->data.D2 = u;
    sketch->data.D3 = v;

    Matrix4 lift = Shift(0.5, 0.25, 2);
    ASSERT_EQ(plane->Modify(2, lift, nullptr), 1);
    EXPECT_EQ(DCM_RegenSketchPlane(plane, lift), 1);
    ExpectCurvesMovedBy(Shift(0.5, 0.25, 0));
    EXPECT_LT((plane->m_pts[0] - Pt3D(1.5, 1.25, 0)).length(), 1e-9);
    EXPECT_FALSE(sketch->data.D2 == u && sketch->data.D3 == v);

    // The face goes up by 3; the pass brings the plane and the sketch up with it.
    for (LineClass* e : {edge1, edge2}) {
        for (long i = 0; i < e->NumDefPts; ++i)
            e->m_pts[i] = e->m_pts[i] + Pt3D(0, 0, 3);
        e->Regen();
        LINK_SetRegenDue(1, e);
    }
    ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    ExpectCurvesMovedBy(Shift(0.5, 0.25, 3));
    EXPECT_NEAR(plane->m_pts[0].z, 3, 1e-9);
    EXPECT_NEAR(sketch->m_pts[0].z, 3, 1e-9);

    // A plane lifted off the face that nothing slid back: the pass puts it back on the face at
    // the sketch's place, and the sketch stays.
    ASSERT_EQ(plane->Modify(2, Shift(0, 0, 1), nullptr), 1);
    ASSERT_EQ(LINKUIO_RegenAll(1), 1);
    ExpectCurvesMovedBy(Shift(0.5, 0.25, 3));
    EXPECT_LT((plane->m_pts[0] - Pt3D(1.5, 1.25, 3)).length(), 1e-9);
}

} // namespace
