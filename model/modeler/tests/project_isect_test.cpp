// Projections and intersections: points where a curve pierces a body, sections with the ids of
// the faces they lie on, normal and nearest projections and the space curve of two extrusions.

#include <cmath>
#include <set>

#include "model/curves/curve.h"
#include "model/curves/line.h"
#include "model/modeler/gei_curve_util.h"
#include "model/modeler/gei_project_isect.h"
#include "model/modeler/tests/gei_test_util.h"

namespace {

using gei_test::Block;
using gei_test::Faces;
using gei_test::Ids;

// Curves reach a test in two ways, each with its own owner: those the test builds go into own_ and
// are deleted directly, those the modeler returns go into made and are released through
// GEI_DeleteCurveEntity. Both lists are members, so a failed ASSERT, which leaves the test body
// early, still gets its curves freed.
class ProjectIsect : public gei_test::GeiTest {
protected:
    void TearDown() override {
        for (long i = 0; i < made.Qty(); ++i)
            GEI_DeleteCurveEntity(static_cast<EntData*>(made.Data(i)));
        DeleteOwn();
        gei_test::GeiTest::TearDown();
    }
    CurveClass* Line(Pt3D a, Pt3D b) { return Own<LineClass>(a, b); }
    // Curves made with arguments, deleted after the test.
    template <class T, class... Args> T* Own(Args&&... args) {
        T* e = new T(std::forward<Args>(args)...);
        own_.push_back(e);
        return e;
    }
    void DeleteOwn() {
        for (EntData* e : own_)
            delete e;
        // Emptying the list keeps a second call from deleting the same curves again.
        own_.clear();
    }
    std::vector<EntData*> own_;

    kvoList made;
};

} // namespace

TEST_F(ProjectIsect, ALineThroughABoxPiercesItTwice) {
    SolidClass* box = MakeSolid("box", Block(2, 2, 2));
    CurveClass* line = Line(Pt3D(0.2, 0.3, -5), Pt3D(0.2, 0.3, 5));
    struct Case {
        short capacity;
        long count;
    };
    // The line runs from z = -5 to 5 and meets the box at z = -1 and z = 1. With room for 10
    // points both are reported; with room for 1 the count stops at 1, so it never exceeds what was
    // written.
    for (const Case c : {Case{10, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.capacity);
        Pt3D points[10];
        long count = -1;
        ASSERT_EQ(GEI_CurveSurfaceIntersect(box, line, c.capacity, points, &count), 1);
        ASSERT_EQ(count, c.count);
        for (long i = 0; i < count; ++i) {
            // The absolute value accepts the two hits in either order.
            EXPECT_NEAR(std::fabs(points[i].z), 1.0, 1e-7);
            EXPECT_NEAR(points[i].x, 0.2, 1e-7);
        }
    }
    Pt3D points[4];
    long count = -1;
    CurveClass* miss = Line(Pt3D(5, 5, -5), Pt3D(5, 5, 5));
    // A miss is a success with a count of 0, while a solid without a body makes the call itself
    // return 0.
    ASSERT_EQ(GEI_CurveSurfaceIntersect(box, miss, 4, points, &count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GEI_CurveSurfaceIntersect(Make<SolidClass>(), line, 4, points, &count), 0);
}

TEST_F(ProjectIsect, ABoxSectionGivesFourLinesWithTheirFaceIds) {
    SolidClass* box = MakeSolid("box", Block(2, 2, 2));
    // Faces 2 to 5 are the sides the section crosses.
    const std::vector<long> ids = Ids(Faces(GEI_GetEntity(box)));
    const std::set<long> sides(ids.begin() + 2, ids.end());
    ASSERT_EQ(GEI_PlaneSurfaceIntersect(box, Pt3D(0, 0, 0.25), Pt3D(0, 0, 1), 0, &made), 1);
    ASSERT_EQ(made.Qty(), 4);
    std::set<long> seen;
    for (long i = 0; i < made.Qty(); ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(made.Data(i)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(sides.count(c->EdgeId()), 1u) << c->EdgeId();
        EXPECT_EQ(c->FaceId1(), c->EdgeId());
        seen.insert(c->EdgeId());
        EXPECT_NEAR(c->CalcOnePoint(0.5).z, 0.25, 1e-9);
    }
    // Four curves and four distinct ids: each side face gives exactly one line.
    EXPECT_EQ(seen, sides);
    const long before = made.Qty();
    // The plane z = 9 lies above the box, whose top is at z = 1. That still succeeds, and the
    // list, which is appended to, keeps its length.
    EXPECT_EQ(GEI_PlaneSurfaceIntersect(box, Pt3D(0, 0, 9), Pt3D(0, 0, 1), 0, &made), 1);
    EXPECT_EQ(made.Qty(), before);
}

TEST_F(ProjectIsect, BodiesIntersectOnCopiesOnly) {
    SolidClass* a = MakeSolid("a", Block(2, 2, 2));
    BODY* moved = Block(2, 2, 2);
    SolidClass* b = MakeSolid("b", moved);
    ASSERT_EQ(GEI_Translate(b, Pt3D(1, 1, 1)), 1);
    ENTITY* own = GEI_GetEntity(a);
    const std::vector<long> before = Ids(Faces(own));
    // A body is not intersected with itself.
    EXPECT_EQ(GEI_SurfaceSurfaceIntersect(a, a, 0, &made), 0);
    ASSERT_EQ(GEI_SurfaceSurfaceIntersect(a, b, 0, &made), 1);
    // The blocks span -1 to 1 and 0 to 2 on each axis. Their surfaces cross in six unit segments,
    // such as x = 1, y = 0 for z from 0 to 1; more curves are accepted in case a segment comes
    // back in pieces.
    EXPECT_GE(made.Qty(), 6);
    // The same entity with the same face ids shows that the operands were left alone.
    EXPECT_EQ(GEI_GetEntity(a), own);
    EXPECT_EQ(Ids(Faces(own)), before);
    // Every curve lies on one of the first body's faces.
    const std::set<long> faces(before.begin(), before.end());
    for (long i = 0; i < made.Qty(); ++i) {
        auto* c = static_cast<CurveClass*>(static_cast<EntData*>(made.Data(i)));
        EXPECT_EQ(faces.count(c->EdgeId()), 1u);
    }
}

TEST_F(ProjectIsect, CurvesAreProjectedNormallyAndToTheNearestPoints) {
    SolidClass* box = MakeSolid("box", Block(4, 4, 2));
    CurveClass* line = Line(Pt3D(-1, 0.5, 3), Pt3D(1, 0.5, 3));
    // The index relies on the face order of Block: 0 and 1 are the caps, 1 being the top at z = 1.
    const long top = Ids(Faces(GEI_GetEntity(box)))[1];
    CurveClass* onTop = nullptr;
    ASSERT_EQ(GEI_ProjectCurve(line, box, top, &onTop), 1);
    made.Add(onTop);
    for (double t : {0.0, 0.5, 1.0})
        EXPECT_NEAR(onTop->CalcOnePoint(t).z, 1.0, 1e-7);
    EXPECT_NEAR(onTop->CalcOnePoint(0.0).x, -1.0, 1e-6);
    // An id that belongs to no face of the box is refused.
    EXPECT_EQ(GEI_ProjectCurve(line, box, 987654, &onTop), 0);

    EntData* nearest = nullptr;
    ASSERT_EQ(ProjectMinCurve(line, box, &nearest), 1);
    made.Add(nearest);
    auto* n = dynamic_cast<CurveClass*>(nearest);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->CalcOnePoint(0.5).z, 1.0, 1e-6);
    // The zero direction projects to the nearest points too.
    const long before = made.Qty();
    ASSERT_EQ(GEI_CurveSurfaceProject(line, box, Pt3D(0, 0, 0), 0, &made), 1);
    EXPECT_EQ(made.Qty(), before + 1);
}

TEST_F(ProjectIsect, TwoExtrusionsCrossInASpaceCurve) {
    CurveClass* a = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    CurveClass* b = Line(Pt3D(1, -1, 0), Pt3D(1, 1, 0));
    CurveClass* crossing = nullptr;
    // The lines swept by 5 along z give the planes y = 0 and x = 1, which meet in the vertical
    // line x = 1, y = 0.
    ASSERT_EQ(GEI_SpaceSpline(a, b, Pt3D(0, 0, 5), Pt3D(0, 0, 5), 0, &crossing), 1);
    made.Add(crossing);
    for (double t : {0.0, 1.0}) {
        const Pt3D p = crossing->CalcOnePoint(t);
        EXPECT_NEAR(p.x, 1.0, 1e-7);
        EXPECT_NEAR(p.y, 0.0, 1e-7);
    }
    // Parallel extrusions never cross.
    CurveClass* c = Line(Pt3D(0, 3, 0), Pt3D(2, 3, 0));
    CurveClass* none = nullptr;
    EXPECT_EQ(GEI_SpaceSpline(a, c, Pt3D(0, 0, 5), Pt3D(0, 0, 5), 0, &none), 0);
}
