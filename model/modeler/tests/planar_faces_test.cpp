// Planar faces from wires and curves: faces of closed wires facing a normal, chains covered,
// loops inside loops as holes, planar booleans and the relations of faces.

#include "model/modeler/gei_planar_faces.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/face_geometry.h"
#include "foundation/kernel/face_type.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_shadow_edges.h"
#include "model/modeler/gei_wire_to_face.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;

class PlanarFacesTest : public CurvesTest {
protected:
    // The four lines of the rectangle from (x0, y0) to (x1, y1).
    kvoList Rectangle(double x0, double y0, double x1, double y1) {
        kvoList l;
        l.Add(Line(Pt3D(x0, y0, 0), Pt3D(x1, y0, 0)));
        l.Add(Line(Pt3D(x1, y0, 0), Pt3D(x1, y1, 0)));
        l.Add(Line(Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)));
        l.Add(Line(Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)));
        return l;
    }
    ASurfClass* Surface() { return Make<ASurfClass>(); }
    double Area(EntData* e) {
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
    size_t FaceCount(EntData* e) { return gei_test::Faces(GEI_GetEntity(e)).size(); }
};

TEST_F(PlanarFacesTest, AClosedWireBecomesAFaceFacingTheNormal) {
    const Pt3D rect[5] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    struct Case {
        const char* name;
        std::vector<Pt3D> pts;
        Pt3D normal;
        short result;
        double nz;
    };
    const Case cases[] = {
        {"up", {rect, rect + 5}, Pt3D(0, 0, 1), 1, 1},
        {"down", {rect, rect + 5}, Pt3D(0, 0, -1), 1, -1},
        {"open", {rect, rect + 4}, Pt3D(0, 0, 1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BODY* wire = nullptr;
        ASSERT_EQ(GEI_PtsToWire(c.pts.data(), static_cast<long>(c.pts.size()), 0, 0, wire), 1);
        Keep(wire);
        FACE* face = nullptr;
        ASSERT_EQ(GEI_WireToFace(wire, c.normal, &face), c.result);
        if (!c.result) {
            EXPECT_EQ(face, nullptr);
            continue;
        }
        Keep(face);
        SPAposition p;
        SPAunit_vector n;
        ASSERT_TRUE(api_face_eval(face, 0.5, 0.5, true, p, n).ok());
        EXPECT_NEAR(n.z(), c.nz, 1e-9);
        double area = 0;
        ASSERT_EQ(GEI_GetSurfaceArea(face, &area), 1);
        EXPECT_NEAR(area, 8, 1e-9);
    }
    // A warped loop is covered too, on a surface the modeler chooses.
    const Pt3D warped[5] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 1}, {0, 2, 0}, {0, 0, 0}};
    BODY* wire = nullptr;
    ASSERT_EQ(GEI_PtsToWire(warped, 5, 0, 0, wire), 1);
    Keep(wire);
    FACE* face = nullptr;
    ASSERT_EQ(GEI_WireToFace(wire, Pt3D(0, 0, 1), &face), 1);
    Keep(face);
    EXPECT_NE(face_surface_type(face), PLANE_TYPE);
}

TEST_F(PlanarFacesTest, ChainsAreCoveredWithLoopsInsideLoopsAsHoles) {
    const double hole = 8 - kPi * 0.25;
    kvoList rect = Rectangle(0, 0, 4, 2);
    ASurfClass* plate = Surface();
    ASSERT_EQ(GEI_NSidedSurf(&rect, plate), 1);
    EXPECT_NEAR(Area(plate), 8, 1e-9);

    kvoList withHole = Rectangle(0, 0, 4, 2);
    withHole.Add(Arc(Pt3D(2, 1, 0), 0.5, 0, 360));
    ASurfClass* holed = Surface();
    // The answer is the number of edges: the rectangle's four and the hole's circle.
    ASSERT_EQ(GEI_CurveToFaces(&withHole, holed), 5);
    EXPECT_EQ(FaceCount(holed), 1u);
    EXPECT_NEAR(Area(holed), hole, 1e-6);

    // An island inside the hole is a face of its own again; two rectangles apart are two.
    kvoList island = Rectangle(0, 0, 4, 2);
    island.Add(Arc(Pt3D(2, 1, 0), 0.8, 0, 360));
    island.Add(Arc(Pt3D(2, 1, 0), 0.3, 0, 360));
    ASurfClass* islands = Surface();
    ASSERT_EQ(GEI_CurveToFaces(&island, islands), 6);
    EXPECT_EQ(FaceCount(islands), 2u);
    EXPECT_NEAR(Area(islands), 8 - kPi * 0.64 + kPi * 0.09, 1e-6);

    // Open or missing chains make nothing and leave the surface as it was.
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    open.Add(Line(Pt3D(4, 0, 0), Pt3D(4, 2, 0)));
    EXPECT_EQ(GEI_NSidedSurf(&open, plate), 0);
    EXPECT_NEAR(Area(plate), 8, 1e-9);
    EXPECT_EQ(GEI_NSidedSurf(nullptr, plate), 0);
}

TEST_F(PlanarFacesTest, BooleansAndRelationsOfPlanarSurfaces) {
    auto surface = [&](kvoList chain) {
        ASurfClass* s = Surface();
        EXPECT_EQ(GEI_NSidedSurf(&chain, s), 1);
        return s;
    };
    kvoList circle;
    circle.Add(Arc(Pt3D(2, 1, 0), 0.5, 0, 360));
    ASurfClass* plate = surface(Rectangle(0, 0, 4, 2));
    ASurfClass* disc = surface(circle);
    ASurfClass* overlapping = surface(Rectangle(3, 1, 6, 3));
    ASurfClass* apart = surface(Rectangle(10, 0, 11, 1));
    struct Case {
        const char* name;
        EntData *a, *b;
        short relation;
    };
    const Case cases[] = {
        {"disc inside the plate", disc, plate, 3},
        {"plate around the disc", plate, disc, 2},
        {"overlapping rectangles", overlapping, plate, 1},
        {"rectangles apart", apart, plate, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        short relation = -1;
        ASSERT_EQ(GEI_FaceFaceRelation(c.a, c.b, &relation), 1);
        EXPECT_EQ(relation, c.relation);
    }
    short relation = -1;
    EXPECT_EQ(GEI_FaceFaceRelation(Surface(), plate, &relation), 0);

    ASurfClass* result = Surface();
    ASSERT_EQ(GEI_2DBoolean(plate, disc, 1, result), 1);
    EXPECT_NEAR(Area(result), 8 - kPi * 0.25, 1e-6);
    ASSERT_EQ(GEI_2DBoolean(plate, overlapping, 2, result), 1);
    EXPECT_NEAR(Area(result), 1, 1e-6);
    ASSERT_EQ(GEI_2DBoolean(plate, overlapping, 0, plate), 1);
    EXPECT_EQ(FaceCount(plate), 1u);
    EXPECT_NEAR(Area(plate), 8 + 6 - 1, 1e-6);
    // An empty result is no result: the entity keeps the body it had.
    ENTITY* kept = GEI_GetEntity(result);
    EXPECT_EQ(GEI_2DBoolean(plate, apart, 2, result), 0);
    EXPECT_EQ(GEI_GetEntity(result), kept);
    EXPECT_EQ(GEI_2DBoolean(plate, Surface(), 0, result), 0);
}

} // namespace
