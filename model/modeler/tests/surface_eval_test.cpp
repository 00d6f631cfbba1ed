// Surface questions of entities' bodies: points and normals by fractions or parameters, face
// kinds, curvatures, iso lines, trimming, counts, the face across an edge and SAT reading.

#include "model/modeler/gei_surface_eval.h"

#include <cmath>
#include <fstream>
#include <set>
#include <vector>

#include "foundation/kernel/api_body_forms.h"
#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_facet_bodies.h"
#include "foundation/kernel/api_ray.h"
#include "foundation/kernel/api_save.h"
#include "foundation/kernel/api_sheets.h"
#include "foundation/kernel/face_type.h"
#include "model/modeler/gei_face_counts.h"
#include "model/modeler/gei_face_queries.h"
#include "model/modeler/geifacets.h"
#include "model/modeler/tests/gei_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using gei_test::Faces;

// Asks geometric questions of bodies held by surface and solid entities and compares the answers
// with values known from simple shapes. Bodies come from the helpers or the shared test utilities,
// pass to an entity, and are then queried through that entity, either by its first face or by a
// face id. Outputs are often preset to values no right answer can have, which shows whether a call
// wrote them. Signs and parameter directions that depend on how the kernel lays out a surface are
// mostly left open by comparing magnitudes.
class SurfaceEvalTest : public gei_test::GeiTest {
protected:
    // A modeler surface holding the body.
    ASurfClass* Surface(BODY* body) {
        // The entity holds the body from here on, so callers can pass a freshly made one straight
        // in and need not delete it.
        auto* s = Make<ASurfClass>();
        GEI_AssignBody(s, body, 0);
        return s;
    }
    // The 4 x 2 rectangle in z = 0, facing +z, with a corner at the origin.
    static BODY* Rectangle() {
        // The corners run counter-clockwise seen from above, which is what makes the face look
        // towards +z.
        const SPAposition c[4] = {SPAposition(0, 0, 0), SPAposition(4, 0, 0), SPAposition(4, 2, 0),
                                  SPAposition(0, 2, 0)};
        BODY* b = nullptr;
        EXPECT_TRUE(api_make_polygon_sheet(c, 4, b).ok());
        return b;
    }
    static BODY* Sphere(double r) {
        BODY* b = nullptr;
        EXPECT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), r, b).ok());
        return b;
    }
};

TEST_F(SurfaceEvalTest, PointsAndNormalsByFractionsOrParameters) {
    ASurfClass* plate = Surface(Rectangle());
    Pt3D p, n;
    ASSERT_EQ(GEI_SurfaceEvalPtNormal(plate, 0.5, 0.5, &p, &n, 1), 1);
    EXPECT_NEAR((p - Pt3D(2, 1, 0)).length(), 0, 1e-9);
    EXPECT_NEAR((n - Pt3D(0, 0, 1)).length(), 0, 1e-9);
    // Without fractions, the surface's own parameters: the box's low corner is a corner.
    SPApar_pos low, high;
    ASSERT_TRUE(
        api_face_uv_box(static_cast<FACE*>(Faces(GEI_GetEntity(plate))[0]), low, high).ok());
    ASSERT_EQ(GEI_SurfaceEvalPtNormal(plate, low.u, low.v, &p, &n, 0), 1);
    // |x - 2| = 2 allows x = 0 or 4, and |y - 1| = 1 allows y = 0 or 2. Any corner passes, since
    // the plane's parameters need not run along x and y or in their direction.
    EXPECT_NEAR(std::fabs(p.x - 2), 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(p.y - 1), 1.0, 1e-9);
    // Fractions outside 0..1 extrapolate by the same mapping.
    Pt3D q;
    ASSERT_EQ(GEI_SurfaceEvalPtNormal(plate, 1.5, 0.5, &p, &n, 1), 1);
    ASSERT_EQ(GEI_SurfaceEvalPtNormal(plate, low.u + 1.5 * (high.u - low.u), 0.5 * (low.v + high.v),
                                      &q, &n, 0),
              1);
    EXPECT_NEAR((p - q).length(), 0, 1e-9);
    // Guards against clamping to the edge. Going to 1.5 moves the point one full side from the
    // middle, 4 along x or 2 along y, so 1.9 is exceeded whichever way u runs.
    EXPECT_GT((p - Pt3D(2, 1, 0)).length(), 1.9);
    // A reversed face answers the opposite normal.
    ASSERT_TRUE(api_reverse_body(static_cast<BODY*>(GEI_GetEntity(plate))).ok());
    ASSERT_EQ(GEI_SurfaceEvalPtNormal(plate, 0.5, 0.5, &p, &n, 1), 1);
    EXPECT_NEAR((n - Pt3D(0, 0, -1)).length(), 0, 1e-9);
}

TEST_F(SurfaceEvalTest, FaceKindOfTheFirstFaceAndTheCount) {
    SolidClass* pin = MakeSolid("pin", gei_test::Cylinder(1, 0, 3));
    long count = 0;
    Pt3D point, axis;
    double r1 = -1, r2 = -1;
    const std::vector<ENTITY*> faces = Faces(GEI_GetEntity(pin));
    // An id of -1 stands for the first face. The next call asks for that face by its id and must
    // give the same kind, and it passes null for every output it doesn't want.
    const long kind = GEI_GetFaceType(pin, -1, &point, &axis, &r1, &r2, &count);
    EXPECT_EQ(count, static_cast<long>(faces.size()));
    EXPECT_EQ(kind, GEI_GetFaceType(pin, GEI_GetId(faces[0]), nullptr, nullptr, nullptr, nullptr,
                                    nullptr));
    EXPECT_NE(kind, 0);
    // An entity without a body answers 0, the value the test above rules out for a real face.
    EXPECT_EQ(GEI_GetFaceType(MakeSolid("empty"), -1, &point, &axis, nullptr, nullptr, &count), 0);
}

TEST_F(SurfaceEvalTest, PrincipalCurvatures) {
    struct Case {
        const char* name;
        BODY* body;
        std::set<double> magnitudes; // of the two curvatures
    };
    // A plane has no curvature, and a sphere of radius 2 has 1/2 in both directions. Magnitudes
    // are compared because the sign depends on which way the normal is taken.
    const Case cases[] = {
        {"plane", Rectangle(), {0.0}},
        {"sphere of radius 2", Sphere(2), {0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASurfClass* s = Surface(c.body);
        // These points do not lie on either surface, (1, 1, 3) being about 3.3 from the origin.
        // The call has to find its own place on the surface for each.
        Pt3D points[2] = {Pt3D(1, 1, 3), Pt3D(0.5, 0.2, -3)};
        // Two curvatures per point, so two points need four places. The 9s match no expected
        // magnitude and would show up if left unwritten.
        double k[4] = {9, 9, 9, 9};
        Pt3D normals[2];
        GEI_SurfaceCurvature(s, 2, k, points, nullptr, normals);
        for (double v : k) {
            bool matched = false;
            for (double m : c.magnitudes)
                matched = matched || std::fabs(std::fabs(v) - m) < 1e-9;
            EXPECT_TRUE(matched) << v;
        }
        EXPECT_NEAR(normals[0].length(), 1.0, 1e-9);
        // Without points nothing is written.
        double untouched[2] = {7, 7};
        GEI_SurfaceCurvature(s, 1, untouched, nullptr, nullptr, nullptr);
        EXPECT_EQ(untouched[0], 7);
    }
    SolidClass* pin = MakeSolid("pin", gei_test::Cylinder(1, 0, 3));
    long side = -1;
    for (ENTITY* f : Faces(GEI_GetEntity(pin))) {
        // The kernel describes a cylinder as a cone whose sides don't taper, so the side is the
        // face of cone type, and the two end disks are planes.
        if (face_surface_type(static_cast<FACE*>(f)) == CONE_TYPE) side = GEI_GetId(f);
    }
    double k1 = 9, k2 = 9;
    ASSERT_EQ(GEI_CurvatureAtUV(pin, side, 0.5, 0.5, &k1, &k2), 1);
    // A sum of 1 and a product of 0 together mean that one curvature is 1/radius = 1 and the other
    // 0, without fixing which comes first.
    EXPECT_NEAR(std::fabs(k1) + std::fabs(k2), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(k1) * std::fabs(k2), 0.0, 1e-9);
    EXPECT_EQ(GEI_CurvatureAtUV(pin, 99999, 0.5, 0.5, &k1, &k2), 0);
}

TEST_F(SurfaceEvalTest, CurvaturesAreInTheBodysOwnCoordinates) {
    // A unit cylinder along z, turned a quarter about x (its axis along y in the model) and
    // doubled: in the model the point (0, 0, 2) lies on it with the normal along z and
    // curvature 1/2; in the body's own coordinates the normal runs along y and the curvature is 1.
    BODY* pin = gei_test::Cylinder(1, -1, 1);
    ASSERT_TRUE(api_apply_transf(pin, rotate_transf(M_PI / 2, SPAvector(1, 0, 0))).ok());
    // Order matters for the numbers below: undoing it takes the model point (0, 0, 2) to (0, 0, 1)
    // by halving and then to (0, 1, 0) by turning back, a point on the unit cylinder whose normal
    // runs along y.
    ASSERT_TRUE(api_apply_transf(pin, scale_transf(2)).ok());
    SolidClass* s = MakeSolid("pin", pin);
    long side = -1;
    for (ENTITY* f : Faces(pin)) {
        if (face_surface_type(static_cast<FACE*>(f)) == CONE_TYPE) side = GEI_GetId(f);
    }
    Pt3D point[1] = {Pt3D(0, 0, 2)};
    double k[2] = {9, 9};
    Pt3D normal[1];
    // Points go to the first face's surface: the side.
    ASSERT_EQ(face_surface_type(static_cast<FACE*>(Faces(pin)[0])), CONE_TYPE);
    GEI_SurfaceCurvature(s, 1, k, point, nullptr, normal);
    EXPECT_NEAR(std::fabs(k[0]) + std::fabs(k[1]), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal[0].y), 1.0, 1e-9);
    double k1 = 9, k2 = 9;
    // The query by face id and fractions must use the same coordinates as the one by points: 1
    // here again, not the 1/2 of the doubled model.
    ASSERT_EQ(GEI_CurvatureAtUV(s, side, 0.5, 0.5, &k1, &k2), 1);
    EXPECT_NEAR(std::fabs(k1) + std::fabs(k2), 1.0, 1e-9);
}

TEST_F(SurfaceEvalTest, IsolinesByDirection) {
    ASurfClass* plate = Surface(Rectangle());
    struct Case {
        short direction;
        short answer;
        long curves;
    };
    // Directions 1 and 2 work with either sign and give one curve each. 0 and 3 are refused and
    // must leave the list empty.
    for (const Case& c : {Case{1, 1, 1}, Case{-1, 1, 1}, Case{2, 1, 1}, Case{-2, 1, 1},
                          Case{0, 0, 0}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.direction);
        kvoList curves;
        EXPECT_EQ(GEI_CalcIsoline(plate, -1, c.direction, 0.5, &curves), c.answer);
        EXPECT_EQ(curves.Qty(), c.curves);
        for (long i = 0; i < curves.Qty(); ++i) {
            auto* e = static_cast<EntData*>(curves.Data(i));
            // The curves belong to the caller. GEI_Delete needs the object still alive, so it
            // comes before delete.
            GEI_Delete(e);
            delete e;
        }
    }
}

TEST_F(SurfaceEvalTest, TrimmedSurfaces) {
    long loops = 0;
    // A rectangle fills its parameter box.
    EXPECT_EQ(GEI_IsTrimmed(Surface(Rectangle()), &loops), 0);
    EXPECT_EQ(loops, 1);
    // A disk leaves the corners of its box.
    BODY* disk = nullptr;
    ASSERT_TRUE(api_make_planar_disk(SPAposition(0, 0, 0), SPAunit_vector(0, 0, 1), 1, disk).ok());
    // The disk has a single loop, just like the rectangle, so the number of loops alone doesn't
    // decide whether a face is trimmed.
    EXPECT_EQ(GEI_IsTrimmed(Surface(disk), &loops), 1);
    // A plate with a hole.
    BODY* plate = Rectangle();
    // The cylinder runs from z = -1 to 1, right through the plate, and at (2, 1) with radius 0.5
    // it stays clear of the borders. The cut thus adds an inner loop to the outer one, which makes
    // 2.
    BODY* hole = gei_test::Cylinder(0.5, -1, 1);
    ASSERT_TRUE(api_apply_transf(hole, translate_transf(SPAvector(2, 1, 0))).ok());
    ASSERT_TRUE(api_subtract(hole, plate).ok());
    EXPECT_EQ(GEI_IsTrimmed(Surface(plate), &loops), 1);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(GEI_IsTrimmed(nullptr, &loops), 0);
}

TEST_F(SurfaceEvalTest, CountsAndTheFaceAcrossTheFirstEdge) {
    SolidClass* block = MakeSolid("block", gei_test::Block(1, 2, 3));
    long faces = 0, edges = 0;
    ASSERT_EQ(GEI_GetFaceCounts(block, &faces), 1);
    ASSERT_EQ(GEI_GetEdgeCounts(block, &edges), 1);
    EXPECT_EQ(faces, 6);
    EXPECT_EQ(edges, 12);
    long untouched = 42;
    EXPECT_EQ(GEI_GetFaceCounts(MakeSolid("empty"), &untouched), 0);
    // A failed count leaves the output as it was, so a caller must look at the result before using
    // the number.
    EXPECT_EQ(untouched, 42);
    ASSERT_EQ(GEI_GetFaceCounts(Surface(Rectangle()), &faces), 1);
    EXPECT_EQ(faces, 1);

    FACE* top = static_cast<FACE*>(Faces(GEI_GetEntity(block))[1]);
    const long topId = GEI_GetId(top);
    long edgeId = 0, across = 0;
    ASSERT_EQ(GEI_GetFaceEdgeNeighbor(block, topId, &edgeId, &across), 1);
    // The edge reported is the first one of the face asked about. Face 1 is used so that a call
    // that ignored the id and took the first face would be noticed.
    EXPECT_EQ(edgeId, GEI_GetId(gei_test::Edges(top)[0]));
    EXPECT_NE(across, topId);
    EXPECT_NE(across, 0);
    EXPECT_EQ(GEI_GetFaceEdgeNeighbor(block, 99999, &edgeId, &across), 0);
    // Unlike the counts, this query clears both outputs when the face is not found.
    EXPECT_EQ(edgeId, 0);
    EXPECT_EQ(across, 0);
}

TEST_F(SurfaceEvalTest, FirstEntityOfASatFile) {
    BODY* block = gei_test::Block(1, 2, 3);
    ENTITY_LIST list;
    list.add(block);
    std::vector<unsigned char> data;
    ASSERT_TRUE(api_save_entity_list_sat(list, false, data).ok());
    const std::string path = gei_test::RunFolder() + "/block.sat";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before it is read back. Binary mode keeps the bytes as the kernel wrote them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Reading makes a new body beside the original, so both are deleted. Its volume of 1 x 2 x 3 =
    // 6 shows that the block survived the round trip, and a missing file gives null.
    ENTITY* back = retrieve_sat_file(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(gei_test::Volume(static_cast<BODY*>(back)), 6.0, 1e-9);
    api_del_entity(back);
    api_del_entity(block);
    EXPECT_EQ(retrieve_sat_file((gei_test::RunFolder() + "/missing.sat").c_str()), nullptr);
}

} // namespace
