// Covers, caps, offsets, edge blends, planar Booleans and stitching of surfaces: what each makes,
// the degenerate covers that end in alert 5269 and the results that must not be kept.

#include "model/modeler/gei_surface_covers.h"

#include <cmath>

#include "foundation/kernel/api_cover_wires.h"
#include "foundation/kernel/api_query.h"
#include "model/modeler/gei_binding.h"
#include "model/modeler/gei_measure.h"
#include "model/modeler/gei_pid.h"
#include "model/modeler/gei_surface_combine.h"
#include "model/modeler/tests/curves_test_util.h"
#include "model/surfaces/ssurf.h"

namespace {

using namespace curves_test;

class CoversTest : public CurvesTest {
protected:
    ASurfClass* Surface() { return Make<ASurfClass>(); }
    double Area(EntData* e) {
        double a = -1;
        EXPECT_EQ(GEI_SurfaceArea(e, &a), 1);
        return a;
    }
    size_t FaceCount(EntData* e) { return gei_test::Faces(GEI_GetEntity(e)).size(); }
    SPAbox Box(EntData* e) {
        SPAbox box;
        EXPECT_TRUE(api_get_entity_box(GEI_GetEntity(e), box).ok());
        return box;
    }
    // The square from (x0, y0) to (x1, y1) at height z, as four lines.
    kvoList Square(double x0, double y0, double x1, double y1, double z = 0) {
        kvoList l;
        l.Add(Line(Pt3D(x0, y0, z), Pt3D(x1, y0, z)));
        l.Add(Line(Pt3D(x1, y0, z), Pt3D(x1, y1, z)));
        l.Add(Line(Pt3D(x1, y1, z), Pt3D(x0, y1, z)));
        l.Add(Line(Pt3D(x0, y1, z), Pt3D(x0, y0, z)));
        return l;
    }
    ASurfClass* Plate(kvoList loop) {
        ASurfClass* s = Surface();
        EXPECT_EQ(GEI_NSidedSurf(&loop, s), 1);
        return s;
    }
    long EdgeId(EntData* s, Pt3D near) {
        long best = -1;
        double d = 1e300;
        for (ENTITY* e : gei_test::Edges(GEI_GetEntity(s))) {
            const Pt3D m = EdgePos(static_cast<EDGE*>(e), 0.5);
            if ((m - near).length() < d) {
                d = (m - near).length();
                best = GEI_GetId(e);
            }
        }
        return best;
    }
};

TEST_F(CoversTest, ALoopOfLinesIsCoveredAtOnceAndCollinearCurvesEndInAlert5269) {
    ASurfClass* square = Plate(Square(0, 0, 1, 1));
    EXPECT_NEAR(Area(square), 1.0, 1e-9);
    EXPECT_TRUE(boxes.empty());

    kvoList collinear;
    LineClass* lines[3] = {Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), Line(Pt3D(1, 0, 0), Pt3D(2, 0, 0)),
                           Line(Pt3D(2, 0, 0), Pt3D(0, 0, 0))};
    for (LineClass* l : lines)
        collinear.Add(l);
    ASurfClass* flat = Surface();
    EXPECT_EQ(GEI_NSidedSurf(&collinear, flat), 0);
    EXPECT_EQ(GEI_GetEntity(flat), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "The curves enclose no area");
    for (LineClass* l : lines)
        EXPECT_EQ(l->m_flags.selected, 1);

    // An open chain does not cover: the modeler's refusal, no selection.
    boxes.clear();
    kvoList open;
    open.Add(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    open.Add(Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    EXPECT_EQ(GEI_NSidedSurf(&open, flat), 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CoversTest, CapsLoftFromBoundaryEdgesToTheApex) {
    kvoList rim;
    rim.Add(Arc(Pt3D(0, 0, 0), 1, 0, 360));
    ASurfClass* disk = Plate(rim);
    ASurfClass* other = Plate(Square(5, 5, 6, 6));
    const long rimId = EdgeId(disk, Pt3D(1, 0, 0));
    // The rim's edge id in the first slot; then in the second slot, the 16-bit perpendicular
    // flag, with bits above it that a 32-bit read would take for part of the id.
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        kvoList boundary;
        if (slot == 1) boundary.Add(other);
        boundary.Add(disk);
        ASurfClass* cap = Surface();
        const Pt3D apex(0, 0, 2);
        cap->AssignPts(&apex, 1);
        cap->m_constructDoubles[0] = 1.0;
        cap->m_constructDoubles[1] = 1.0;
        if (slot == 0)
            cap->m_intB = int32_t(rimId);
        else
            cap->m_intA = int32_t(0x30000 | rimId);
        ASSERT_EQ(GEI_SurfaceFill(cap, boundary), 1);
        EXPECT_NEAR(Box(cap).high().z(), 2.0, 1e-6);
        EXPECT_NEAR(Box(cap).low().z(), 0.0, 1e-6);
        // The cap arrives at the apex level (a dome over the rim), where a cone to the apex
        // would have the side pi sqrt(5) = 7.02.
        EXPECT_GT(Area(cap), 8.0);
    }
    // No boundary edge of that id: the cap fails cleanly.
    kvoList boundary;
    boundary.Add(disk);
    ASurfClass* cap = Surface();
    const Pt3D apex(0, 0, 2);
    cap->AssignPts(&apex, 1);
    cap->m_intB = 987654;
    EXPECT_EQ(GEI_SurfaceFill(cap, boundary), 0);
    EXPECT_EQ(GEI_GetEntity(cap), nullptr);

    // Handing over a body: none to copy leaves the destination as it was.
    ASurfClass* bare = Surface();
    EXPECT_EQ(GEI_AddSurfLoops(nullptr, nullptr, bare, disk), 0);
    EXPECT_NEAR(Area(disk), kPi, 1e-6);
    ASSERT_EQ(GEI_AddSurfLoops(nullptr, nullptr, disk, bare), 1);
    EXPECT_NEAR(Area(bare), kPi, 1e-6);
}

// A surface's own boundary is covered on its own surface: a spherical cap's rim gives the cap
// again, not the flat disk a plane would.
TEST_F(CoversTest, ASurfacesBoundaryIsCoveredOnItsOwnSurface) {
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 0), 1, ball).ok());
    EDGE* rim = nullptr;
    ASSERT_TRUE(api_curve_arc_3pt(SPAposition(0.8, 0, 0.6), SPAposition(0, 0.8, 0.6),
                                  SPAposition(-0.8, 0, 0.6), true, rim)
                    .ok());
    BODY* wire = nullptr;
    ASSERT_TRUE(api_make_ewire(1, &rim, wire).ok());
    FACE* face = nullptr;
    ASSERT_TRUE(api_cover_wires(wire, static_cast<FACE*>(gei_test::Faces(ball).at(0)), face).ok());
    BODY* cap = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &face, cap).ok());
    api_del_entity(wire);
    api_del_entity(ball);
    ASurfClass* source = Surface();
    ASSERT_EQ(GEI_AssignBody(source, cap, 0), 1);
    const double area = Area(source);
    EXPECT_GT(area, kPi * 0.64 + 0.1); // more than the flat disk of the rim

    ASurfClass* cover = Surface();
    ASSERT_EQ(GEI_CoverEdgeList(source, cover), 1) << (boxes.empty() ? "" : boxes[0].message);
    EXPECT_NEAR(Area(cover), area, 1e-4);
    EXPECT_NEAR(Box(cover).high().z(), Box(source).high().z(), 1e-6);
    EXPECT_TRUE(boxes.empty());

    // No body to take the boundary from: nothing made, nothing said.
    ASurfClass* bare = Surface();
    EXPECT_EQ(GEI_CoverEdgeList(bare, cover), 0);
    EXPECT_NEAR(Area(cover), area, 1e-4);
}

TEST_F(CoversTest, OffsetsLieWhereTheirSourceFacesLie) {
    // One face and two faces of a plate moved up by 5: the offsets lie 1 off z 5 in both cases.
    ASurfClass* one = Plate(Square(0, 0, 1, 1));
    ASurfClass* two = Plate(Square(0, 0, 1, 1));
    ASSERT_EQ(GEI_2DBoolean(two, Plate(Square(3, 0, 4, 1)), 0, two), 1);
    ASSERT_EQ(FaceCount(two), 2u);
    for (ASurfClass* source : {one, two}) {
        SCOPED_TRACE(FaceCount(source));
        GEI_Translate(source, Pt3D(0, 0, 5));
        ASurfClass* offset = Surface();
        offset->m_constructDoubles[0] = 1.0;
        ASSERT_EQ(GEI_Offset(source, offset), 1);
        EXPECT_EQ(FaceCount(offset), FaceCount(source));
        EXPECT_NEAR(std::fabs(Box(offset).low().z() - 5), 1.0, 1e-6);
        EXPECT_NEAR(Box(offset).low().z(), Box(offset).high().z(), 1e-6);
        // Distance 0: a plain copy of the faces as one sheet.
        ASurfClass* copy = Surface();
        ASSERT_EQ(GEI_Offset(source, copy), 1);
        EXPECT_EQ(FaceCount(copy), FaceCount(source));
        EXPECT_NEAR(Box(copy).low().z(), 5, 1e-6);
    }
    // A solid's face whose id is gone: nothing to offset.
    SolidClass* block = MakeSolid("block", gei_test::Block(1, 1, 1));
    ASurfClass* offset = Surface();
    offset->m_constructDoubles[0] = 1.0;
    offset->m_constructDoubles[1] = 987654;
    EXPECT_EQ(GEI_Offset(block, offset), 0);
}

TEST_F(CoversTest, EdgeBlendsMeetBothSheetsTangentially) {
    ASurfClass* low = Plate(Square(0, 0, 1, 1));
    ASurfClass* high = Plate(Square(0, 2, 1, 3, 1));
    ASurfClass* blend = Surface();
    blend->m_constructDoubles[0] = 1.0;
    blend->m_constructDoubles[1] = 1.0;
    blend->m_constructDoubles[2] = double(EdgeId(low, Pt3D(0.5, 1, 0)));
    blend->m_constructDoubles[3] = double(EdgeId(high, Pt3D(0.5, 2, 1)));
    ASSERT_EQ(GEI_EdgeBlend(low, high, blend), 1);
    for (Pt3D p : {Pt3D(0.5, 1, 0), Pt3D(0.5, 2, 1)}) {
        double u = 0, v = 0;
        Pt3D foot, normal;
        ASSERT_EQ(blend->ProjectPt(p, &u, &v, &foot, &normal), 1);
        EXPECT_NEAR(std::fabs(normal.z), 1.0, 1e-3);
    }
    // Ids below 1 name no edge.
    blend->m_constructDoubles[3] = 0;
    ENTITY* kept = GEI_GetEntity(blend);
    EXPECT_EQ(GEI_EdgeBlend(low, high, blend), 0);
    EXPECT_EQ(GEI_GetEntity(blend), kept);
}

TEST_F(CoversTest, PlanarBooleansNeedTwoRegionsAndAResultWithFaces) {
    ASurfClass* plate = Plate(Square(0, 0, 4, 2));
    ASurfClass* apart = Plate(Square(10, 0, 11, 1));
    ASurfClass* result = Surface();
    ASSERT_EQ(GEI_2DBoolean(plate, plate, 2, result), 1);
    ENTITY* kept = GEI_GetEntity(result);
    struct Case {
        const char* name;
        EntData *a, *b;
        short kind;
        EntData* into;
    } const cases[] = {
        {"empty intersection", plate, apart, 2, result},
        {"a circle is no region", plate, Arc(Pt3D(1, 1, 0), 0.5, 0, 360), 1, result},
        {"no result entity", plate, apart, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GEI_2DBoolean(c.a, c.b, c.kind, c.into), 0);
        EXPECT_EQ(GEI_GetEntity(result), kept);
    }
}

TEST_F(CoversTest, StitchedSurfacesReportWhetherTheyClose) {
    // The six faces of the unit cube as six surfaces close a volume.
    kvoList faces;
    auto face = [&](std::initializer_list<Pt3D> pts) {
        std::vector<Pt3D> v(pts);
        kvoList loop;
        for (size_t i = 0; i < v.size(); ++i)
            loop.Add(Line(v[i], v[(i + 1) % v.size()]));
        faces.Add(Plate(loop));
    };
    face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    face({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
    face({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
    face({{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}});
    face({{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}});
    face({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}});
    ASurfClass* closed = Surface();
    closed->m_constructDoubles[0] = 0.001;
    EXPECT_EQ(GEI_StitchFaceList(&faces, closed), 2);
    // Five of them: open.
    kvoList five;
    for (long i = 0; i < 5; ++i)
        five.Add(faces.Data(i));
    ASurfClass* open = Surface();
    open->m_constructDoubles[0] = 0.001;
    EXPECT_EQ(GEI_StitchFaceList(&five, open), 1);

    // A solid whose shell is not closed heals into a body the check still refuses: not kept.
}

} // namespace
