// Pipe and loft solids: volumes of full and hollow pipes, refusals keeping the body, lofts by
// their face ids, and the closed-section test.

#include "model/modeler/gei_pipe_loft.h"

#include <cmath>

#include "foundation/kernel/api_body.h"
#include "foundation/kernel/face_geometry.h"
#include "model/modeler/tests/curves_test_util.h"

namespace {

using namespace curves_test;
using gei_test::Faces;

// The cast is unchecked, so the entity must already hold a BODY when its volume is asked for.
double VolumeOf(EntData* e) {
    return gei_test::Volume(static_cast<BODY*>(GEI_GetEntity(e)));
}

class PipesAndLofts : public CurvesTest {
protected:
    // D1 is the outer radius of a pipe and D2 the inner one, with 0 for a full pipe. The loft test
    // passes two zeros, as it needs no more than a solid to receive the result.
    SolidClass* Solid(double p1, double p2) {
        SolidClass* s = MakeSolid("pipe");
        s->data.D1 = p1;
        s->data.D2 = p2;
        return s;
    }
    // A solid holding the 2-cube x, y -1 .. 1 from z0 to z0 + 2.
    SolidClass* Cube(double z0) {
        BODY* b = gei_test::Block(2, 2, 2);
        // The block is made centred on the origin, so a shift of z0 + 1 puts its bottom at z0:
        // Cube(5) runs from z = 5 to z = 7.
        EXPECT_TRUE(api_apply_transf(b, translate_transf(SPAvector(0, 0, z0 + 1))).ok());
        return MakeSolid("cube", b);
    }
    // Evaluates each face at (0.5, 0.5) and returns the id of the first whose normal lies along z
    // with the sign of nz, which is therefore given as 1 or -1. The answer is 0 when no face
    // matches.
    long FaceFacing(SolidClass* cube, double nz) {
        for (ENTITY* f : Faces(GEI_GetEntity(cube))) {
            SPAposition p;
            SPAunit_vector u;
            if (api_face_eval(static_cast<FACE*>(f), 0.5, 0.5, true, p, u).ok() &&
                u.z() * nz > 0.99)
                return GEI_GetId(f);
        }
        return 0;
    }
};

TEST_F(PipesAndLofts, PipesHaveTheVolumesOfTheirRings) {
    struct Case {
        const char* name;
        double outer, inner;
        double volume;
    };
    // The volume is the ring's area times the length of the path. The quarter arc of radius 5 is
    // 7.853982 long, so the full pipe has pi * 0.0625 * 7.853982 = 1.542126 and the hollow one pi
    // * (0.0625 - 0.01) * 7.853982 = 1.295386.
    const Case cases[] = {
        {"full", 0.25, 0, 1.542126},
        {"hollow", 0.25, 0.1, 1.295386},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvoList path;
        path.Add(Arc(Pt3D(0, 0, 0), 5, 0, 90));
        SolidClass* s = Solid(c.outer, c.inner);
        ASSERT_EQ(GEI_PipeSolid(&path, s), 1);
        EXPECT_NEAR(VolumeOf(s), c.volume, 1e-4);
    }
    // A polyline gives each of its segments.
    kvoList path;
    // The segments are 2 and 3 long on one line, so together they make a straight cylinder of
    // length 5.
    path.Add(Polyline({{0, 0, 0}, {0, 0, 2}, {0, 0, 5}}));
    SolidClass* s = Solid(0.5, 0);
    ASSERT_EQ(GEI_PipeSolid(&path, s), 1);
    EXPECT_NEAR(VolumeOf(s), kPi * 0.25 * 5, 1e-6);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PipesAndLofts, APipeThatCannotBeMadeKeepsItsBody) {
    kvoList path;
    path.Add(Arc(Pt3D(0, 0, 0), 5, 0, 90));
    SolidClass* s = Solid(0.25, 0.1);
    ASSERT_EQ(GEI_PipeSolid(&path, s), 1);
    ENTITY* before = GEI_GetEntity(s);
    struct Case {
        const char* name;
        double outer, inner;
        size_t alerts;
    };
    // Both cases return 0, but equal radii raise an alert while a zero outer radius is refused
    // silently.
    const Case cases[] = {
        {"inside as wide as the outside", 0.25, 0.25, 1},
        {"no outer radius", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        s->data.D1 = c.outer;
        s->data.D2 = c.inner;
        EXPECT_EQ(GEI_PipeSolid(&path, s), 0);
        EXPECT_EQ(GEI_GetEntity(s), before);
        // The volume is checked as well as the pointer, since a body changed in place would keep
        // its address.
        EXPECT_NEAR(VolumeOf(s), 1.295386, 1e-4);
        EXPECT_EQ(boxes.size(), c.alerts);
    }
    kvoList none;
    EXPECT_EQ(GEI_PipeSolid(&none, s), 0);
}

TEST_F(PipesAndLofts, LoftsJoinTheFacesTheirIdsName) {
    SolidClass* low = Cube(0);
    SolidClass* high = Cube(5);
    SolidClass* s = Solid(0, 0);
    // The lofted faces look at each other across the gap: the top of the low cube at z = 2 and the
    // bottom of the high one at z = 5. The loft between them is 2 x 2 x 3 = 12.
    s->data.RefId1 = static_cast<int32_t>(FaceFacing(low, 1));
    s->data.RefId2 = static_cast<int32_t>(FaceFacing(high, -1));
    ASSERT_EQ(GEI_LoftFaces(low, high, s), 1);
    EXPECT_NEAR(VolumeOf(s), 12, 1e-5);
    ENTITY* before = GEI_GetEntity(s);
    // The first id stays valid, so the refusal comes from the second id alone.
    s->data.RefId2 = 99999;
    EXPECT_EQ(GEI_LoftFaces(low, high, s), 0);
    EXPECT_EQ(GEI_GetEntity(s), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PipesAndLofts, ASectionIsClosedWhenItsEndsMeetWithinAThousandth) {
    const double deg = 180 / kPi;
    struct Case {
        const char* name;
        double gap;
        short closed;
    };
    for (const Case c : {Case{"0.0009 apart", 0.0009, 1}, Case{"0.0011 apart", 0.0011, 0}}) {
        SCOPED_TRACE(c.name);
        // Ends that lie an angle a apart on a unit circle are 2 * sin(a / 2) apart in a straight
        // line. Solved for a, a gap of 0.0009 leaves about 0.0516 degrees of the circle open.
        const double angle = 2 * std::asin(c.gap / 2) * deg;
        EXPECT_EQ(ClosedSection(Arc(Pt3D(0, 0, 0), 1, 0, 360 - angle)), c.closed);
    }
    EXPECT_EQ(ClosedSection(Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0))), 0);
    EXPECT_EQ(ClosedSection(nullptr), 0);
}

} // namespace
