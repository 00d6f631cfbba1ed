// Surfaces from curves: ruled, tube, sweep, two-point sweep, draft and lathe surfaces, their
// refusals, the alerts they show and the interrupt flag they leave as they found it.

#include "model/modeler/gei_surface_curves.h"

#include <cmath>

#include "foundation/kernel/api_query.h"
#include "foundation/kernel/api_sheets.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_surface_covers.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;

class SurfacesFromCurvesTest : public CurvesTest {
protected:
    ASurfClass* Surface() { return Make<ASurfClass>(); }
    double Area(EntData* e) {
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
    size_t FaceCount(EntData* e) { return gei_test::Faces(GEI_GetEntity(e)).size(); }
    // The extents of the surface's body.
    SPAbox Box(EntData* e) {
        SPAbox box;
        EXPECT_TRUE(api_get_entity_box(GEI_GetEntity(e), box).ok());
        return box;
    }
    kvoList Rectangle(double x0, double y0, double x1, double y1) {
        kvoList l;
        l.Add(Line(Pt3D(x0, y0, 0), Pt3D(x1, y0, 0)));
        l.Add(Line(Pt3D(x1, y0, 0), Pt3D(x1, y1, 0)));
        l.Add(Line(Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)));
        l.Add(Line(Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)));
        return l;
    }
};

TEST_F(SurfacesFromCurvesTest, RuledSurfacesTakeTheFirstHundredCurvesAndCloseOnOption2) {
    kvoList curves;
    for (int i = 0; i < 101; ++i)
        curves.Add(Line(Pt3D(0, 0, i), Pt3D(1, 0, i)));
    ASurfClass* ruled = Surface();
    ASSERT_EQ(GEI_RuledSurface(&curves, ruled), 1);
    // Curves 0 to 99: the sheet stops at z 99.
    EXPECT_NEAR(Box(ruled).high().z(), 99.0, 1e-6);
    EXPECT_EQ(FaceCount(ruled), 99u);

    // Four lines round a square: open three faces, closed (option 2) four.
    kvoList ring;
    const Pt3D corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const Pt3D& c : corners)
        ring.Add(Line(c, c + Pt3D(0, 0, 1)));
    struct Case {
        const char* name;
        short option;
        size_t faces;
    } const cases[] = {{"open", 0, 3}, {"closed", 2, 4}, {"other options open", 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* s = Surface();
        s->m_s2 = c.option;
        ASSERT_EQ(GEI_RuledSurface(&ring, s), 1);
        EXPECT_EQ(FaceCount(s), c.faces);
    }
}

TEST_F(SurfacesFromCurvesTest, TheInterruptFlagReadsItsEarlierValueAfterASkin) {
    kvoList curves;
    curves.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    curves.Add(Line(Pt3D(0, 0, 1), Pt3D(1, 0, 1)));
    for (unsigned char before : {0, 1}) {
        SCOPED_TRACE(int(before));
        globals->m_interruptOn = before;
        ASSERT_EQ(GEI_RuledSurface(&curves, Surface()), 1);
        EXPECT_EQ(globals->m_interruptOn, before);
    }
}

TEST_F(SurfacesFromCurvesTest, TooFewCurvesAndFailedTubesKeepTheBodyTheyHad) {
    kvoList one;
    one.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    ASurfClass* s = Surface();
    EXPECT_EQ(GEI_RuledSurface(&one, s), 0);
    // One curve is the modeler's error 1, shown once.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GEI_GetEntity(s), nullptr);

    LineClass* path = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 5));
    ASurfClass* tube = Surface();
    tube->m_constructDoubles[0] = 1.0;
    ASSERT_EQ(GEI_TubeSurface(path, tube), 1);
    EXPECT_NEAR(Area(tube), 2 * kPi * 5, 1e-4);
    ENTITY* body = GEI_GetEntity(tube);
    boxes.clear();
    tube->m_constructDoubles[0] = 0.0;
    EXPECT_EQ(GEI_TubeSurface(path, tube), 0);
    EXPECT_EQ(GEI_GetEntity(tube), body);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SurfacesFromCurvesTest, LatheProfilesMayTouchTheAxisOnlyAtTheirEnds) {
    struct Case {
        const char* name;
        Pt3D a, b;
        double angle;
        short result;
        double area;
    } const cases[] = {
        // A line from the axis out: a disk, a quarter of one.
        {"touching at an end", {0, 0, 0}, {2, 0, 0}, 360, 1, kPi * 4},
        {"a quarter", {0, 0, 0}, {2, 0, 0}, 90, 1, kPi},
        {"apart from the axis", {1, 0, 0}, {1, 0, 2}, 360, 1, 2 * kPi * 2},
        {"crossing inside", {-1, 0, 1}, {1, 0, 1}, 360, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        ASurfClass* s = Surface();
        const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
        s->AssignPts(axis, 2);
        s->m_constructDoubles[0] = c.angle;
        EXPECT_EQ(GEI_LatheSurface(Line(c.a, c.b), s), c.result);
        if (c.result) {
            EXPECT_NEAR(Area(s), c.area, 1e-4);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_EQ(GEI_GetEntity(s), nullptr);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].message, "The profile crosses the axis");
            EXPECT_EQ(boxes[0].title, "Revolve");
        }
    }
}

TEST_F(SurfacesFromCurvesTest, SweepsCarryTheProfileToThePathStart) {
    // A circle in the xy plane about the origin, the path along x from (10, 0, 0).
    CircleClass* profile = Arc(Pt3D(0, 0, 0), 1, 0, 360);
    LineClass* path = Line(Pt3D(10, 0, 0), Pt3D(14, 0, 0));
    ASurfClass* placed = Surface();
    ASSERT_EQ(GEI_SweepSurface(profile, path, placed, nullptr), 1);
    EXPECT_NEAR(Area(placed), 2 * kPi * 4, 1e-4);
    EXPECT_NEAR(Box(placed).low().x(), 10, 1e-6);
    EXPECT_NEAR(Box(placed).high().x(), 14, 1e-6);
    // Mode 1 leaves the profile where it is: it sweeps along x from the origin, edge on.
    ASurfClass* kept = Surface();
    kept->m_s1 = 1;
    ASSERT_EQ(GEI_SweepSurface(profile, path, kept, nullptr), 1);
    EXPECT_NEAR(Box(kept).low().x(), -1, 1e-6);

    // Two-point sweeps: a joined pair of lines sweeps into one sheet of two faces, apart ones
    // too, piece by piece.
    kvoList joined, apart;
    joined.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    joined.Add(Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    apart.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    apart.Add(Line(Pt3D(5, 0, 0), Pt3D(5, 1, 0)));
    for (kvoList* curves : {&joined, &apart}) {
        ASurfClass* s = Surface();
        s->m_xAxis = Pt3D(0, 0, 1);
        s->m_constructDoubles[0] = 2.0;
        ASSERT_EQ(GEI_Sweep2Pts(curves, s), 1);
        EXPECT_EQ(FaceCount(s), 2u);
        EXPECT_NEAR(Area(s), 4.0, 1e-6);
    }
}

TEST_F(SurfacesFromCurvesTest, DraftsLeaveTheSourceAcrossItsSurface) {
    // A 4 x 2 plate; the guide along its edge y = 0.
    kvoList rect = Rectangle(0, 0, 4, 2);
    ASurfClass* plate = Surface();
    ASSERT_EQ(GEI_NSidedSurf(&rect, plate), 1);
    LineClass* guide = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    CurveClass* draft = nullptr;
    ASSERT_EQ(CRVFit_DraftCurve(plate, guide, 0, 1.0, 0, &draft), 1);
    Own(draft);
    // One unit off the guide in the plate's plane, either side.
    const Pt3D mid = draft->CalcOnePoint(0.5);
    EXPECT_NEAR(std::fabs(mid.y), 1.0, 1e-3);
    EXPECT_NEAR(mid.z, 0.0, 1e-6);
    // Turned by 90 degrees it stands up out of the plane.
    CurveClass* up = nullptr;
    ASSERT_EQ(CRVFit_DraftCurve(plate, guide, 90, 1.0, 0, &up), 1);
    Own(up);
    EXPECT_NEAR(std::fabs(up->CalcOnePoint(0.5).z), 1.0, 1e-3);

    // Along the whole guide the fit keeps within its tolerance of the draft line.
    for (int i = 0; i <= 20; ++i) {
        const Pt3D p = draft->CalcOnePoint(i / 20.0);
        EXPECT_NEAR(std::fabs(p.y), 1.0, 0.005) << "at t = " << i / 20.0;
    }
    // A skin's two draft curves: 0.01 off the guide, tilted a degree up and down.
    CurveClass* skins[2] = {nullptr, nullptr};
    ASSERT_EQ(CRVFit_ProjectSkinCurves(plate, guide, skins), 1);
    Own(skins[0]);
    Own(skins[1]);
    const Pt3D a = skins[0]->CalcOnePoint(0.5), b = skins[1]->CalcOnePoint(0.5);
    EXPECT_NEAR(std::hypot(a.y, a.z), 0.01, 1e-4);
    EXPECT_NEAR(std::fabs(a.z), 0.01 * std::sin(M_PI / 180), 1e-5);
    EXPECT_NEAR(a.z, -b.z, 1e-6) << "one to either side";
    CurveClass* none[2] = {nullptr, nullptr};
    EXPECT_EQ(CRVFit_ProjectSkinCurves(nullptr, guide, none), 0);

    ASurfClass* strip = Surface();
    ASSERT_EQ(GEI_DraftSurface(plate, guide, 0, 1.0, 0.0, 0.0, strip), 1);
    EXPECT_NEAR(Area(strip), 4.0, 1e-3);
    // Without a guide and without an edge of that id there is nothing to draft from.
    EXPECT_EQ(GEI_DraftSurface(plate, nullptr, 987654, 1.0, 0.0, 0.0, strip), 0);

    // Round an ellipse bent tighter than the draft length (radius 1/6 at its ends against 0.4):
    // inwards the draft curve crosses itself and the draft is refused with one alert, outwards
    // it is made.
    EllipseClass* oval = Ellipse(Pt3D(2, 1, 0), 1.5, 0.5, 0, 360);
    boxes.clear();
    int made = 0;
    for (double length : {0.4, -0.4})
        made += GEI_DraftSurface(plate, oval, 0, length, 0.0, 0.0, Surface());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SurfacesFromCurvesTest, ConicTroughsFollowTheirConicAndRefuseWhatMakesNone) {
    struct Case {
        const char* name;
        double radius, conic, extent, length;
        bool made;
    };
    const Case cases[] = {
        {"circle", 2, 0, 1, 3, true},         {"parabola", 2, -1, 1.5, 3, true},
        {"ellipse", 1, -0.5, 1, 2, true},     {"hyperbola", 1, -3, 2, 1, true},
        {"opening down", -2, -1, 1, 1, true}, {"past the ellipse", 1, 1, 1, 1, false},
        {"no radius", 0, -1, 1, 1, false},    {"no extent", 1, -1, 0, 1, false},
        {"no length", 1, -1, 1, -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* trough = GEI_ConicSurfaceTrough(c.radius, c.conic, c.extent, c.length);
        if (!c.made) {
            EXPECT_EQ(trough, nullptr);
            continue;
        }
        ASSERT_NE(trough, nullptr);
        Own(trough);
        const std::vector<ENTITY*> faces = gei_test::Faces(GEI_GetEntity(trough));
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(face_sides(static_cast<FACE*>(faces[0])), DOUBLE_SIDED);
        EXPECT_GT(GEI_GetId(faces[0]), 0) << "the face has an id of its own";
        // Points of the conic across the whole extent, at two places along the trough.
        for (double y : {0.0, c.length * 0.6}) {
            for (int i = 0; i <= 8; ++i) {
                const double x = c.extent * (i / 4.0 - 1);
                const double q = 1 - (1 + c.conic) * x * x / (c.radius * c.radius);
                const Pt3D p(x, y, x * x / (c.radius * (1 + std::sqrt(q))));
                Pt3D near;
                double u = 0, v = 0;
                long id = -1;
                ASSERT_EQ(GEI_FindClosestPoint(trough, p, &near, &u, &v, &id), 1);
                EXPECT_NEAR((near - p).length(), 0, 1e-7) << "x " << x << " y " << y;
            }
        }
    }
}

} // namespace
