// Curve chains, planes and comparisons.

#include <vector>

#include "foundation/base/safemalloc.h"
#include "model/curves/curvematch.h"
#include "model/curves/curveutil.h"
#include "model/curves/tests/curves_fixture.h"

namespace {

using CurveUtilTest = CurveEntityTest;

// Copies the list into a vector, so that one comparison checks number, order and identity of the
// entries.
std::vector<void*> Items(kvoList& l) {
    std::vector<void*> out;
    for (long i = 0; i < l.Qty(); ++i)
        out.push_back(l.Data(i));
    return out;
}

TEST_F(CurveUtilTest, ProjectionIntoABezierFollowsTheViewPlane) {
    auto* line = Own(new LineClass(Pt3D(0, 0, 5), Pt3D(10, 4, -3)));
    // Without a current view there is no plane to project onto, and the answer is null.
    curview = nullptr;
    EXPECT_EQ(CURVE_ProjectIntoBezier(line, 0), nullptr);
    curview = &view_;
    // The line runs from z = 5 to z = -3, so defining points all at z = 0 can only come from the
    // projection onto the view plane.
    view_.MakeView(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0)); // the top view: z = 0
    CurveClass* fitted = CURVE_ProjectIntoBezier(line, 0);
    ASSERT_NE(fitted, nullptr);
    Own(fitted);
    // Guards the loop below, which would check nothing for a curve without points.
    ASSERT_GT(fitted->GetNumDefPts(), 0);
    for (long i = 0; i < fitted->GetNumDefPts(); ++i)
        EXPECT_NEAR(fitted->GetPts(i).z, 0, 1e-9);
}

TEST_F(CurveUtilTest, SortListStartsAtAnOpenEnd) {
    // The lines meet at x = 1 and x = 2, so the chain's open ends are l1 at 0 and l3 at 3. The
    // input order l3, l1, l2 begins with an open end; l2 then follows through x = 2 and l1 through
    // x = 1.
    LineClass* l1 = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LineClass* l2 = Own(new LineClass(Pt3D(2, 0, 0), Pt3D(1, 0, 0)));
    LineClass* l3 = Own(new LineClass(Pt3D(2, 0, 0), Pt3D(3, 0, 0)));
    LineClass* lone = Own(new LineClass(Pt3D(10, 10, 0), Pt3D(11, 10, 0)));
    kvoList in, out;
    for (EntData* e :
         {static_cast<EntData*>(l3), static_cast<EntData*>(l1), static_cast<EntData*>(l2)})
        in.Add(e);
    ASSERT_EQ(CURVE_SortList(&in, &out, 0.01, 0), 1);
    EXPECT_EQ(Items(out), (std::vector<void*>{l3, l2, l1}));

    // A curve that touches nothing follows the chain, or is left out with onlyChained.
    in.Add(lone);
    kvoList all, chained;
    CURVE_SortList(&in, &all, 0.01, 0);
    CURVE_SortList(&in, &chained, 0.01, 1);
    EXPECT_EQ(Items(all), (std::vector<void*>{l3, l2, l1, lone}));
    EXPECT_EQ(Items(chained), (std::vector<void*>{l3, l2, l1}));

    kvoList empty, none;
    // An empty input answers 0.
    EXPECT_EQ(CURVE_SortList(&empty, &none, 0.01, 0), 0);
}

TEST_F(CurveUtilTest, SortDirectionsMakesEachStartWhereThePreviousEnds) {
    LineClass* a = Own(new LineClass(Pt3D(1, 0, 0), Pt3D(0, 0, 0))); // runs backwards
    LineClass* b = Own(new LineClass(Pt3D(1, 0, 0), Pt3D(2, 0, 0)));
    LineClass* c = Own(new LineClass(Pt3D(3, 0, 0), Pt3D(2, 0, 0)));
    kvoList list;
    list.Add(a);
    list.Add(b);
    list.Add(c);
    // Only directions change here, in place; the list keeps its order. The first curve has no
    // predecessor, so it is turned to end at (1, 0, 0), where b starts, and c is turned to start
    // at b's end.
    ASSERT_EQ(CURVE_SortDirections(&list, 1e-4), 1);
    EXPECT_PT_NEAR(a->m_pts[0], 0, 0, 0, 1e-12);
    EXPECT_PT_NEAR(b->m_pts[0], 1, 0, 0, 1e-12);
    EXPECT_PT_NEAR(c->m_pts[0], 2, 0, 0, 1e-12);
}

TEST_F(CurveUtilTest, PlanesAndLinearity) {
    LineClass* two = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    Pt3D n, p;
    EXPECT_EQ(CURVE_GetPlane(two, &n, &p), 2); // the work plane's normal stands in
    EXPECT_EQ(CURVE_IsLinear(two), 1);
    // Three points of the unit circle, so the plane's point is expected at its centre, the origin.
    CircleClass* arc = Arc3(Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    EXPECT_EQ(CURVE_GetPlane(arc, &n, &p), 1);
    // Either sense of the normal describes the same plane, so its sign is left open.
    EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-9);
    EXPECT_PT_NEAR(p, 0, 0, 0, 1e-9);
    EXPECT_EQ(CURVE_IsLinear(arc), 0);
    EXPECT_EQ(CURVE_IsPlanar(arc), 1);

    // Parallel lines 5 apart are coplanar; skew lines 1 apart are not.
    LineClass* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LineClass* b = Own(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    // It runs along y at height 1 while a runs along x at height 0: neither parallel nor meeting.
    LineClass* skew = Own(new LineClass(Pt3D(0, 0, 1), Pt3D(0, 1, 1)));
    EXPECT_EQ(CURVE_AreCoplanar(*a, *b), 1);
    EXPECT_EQ(CURVE_AreCoplanar(*a, *skew), 0);
    LineClass* crossing = Own(new LineClass(Pt3D(0.5, -1, 0), Pt3D(0.5, 1, 0)));
    EXPECT_EQ(CURVE_AreCoplanar(*a, *crossing), 1);
}

TEST_F(CurveUtilTest, SharedPositionsAndDistances) {
    LineClass* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    LineClass* b = Own(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    double t = -1;
    Pt3D at;
    // The parameter belongs to the first curve: 1 is the end of a, where b begins.
    ASSERT_EQ(CURVE_FindSharedPosition(a, b, nullptr, t, at, 1e-4), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_PT_NEAR(at, 1, 0, 0, 1e-12);
    // The end of a on the middle of a perpendicular b: the point comes from b.
    LineClass* across = Own(new LineClass(Pt3D(1, -1, 0), Pt3D(1, 1, 0)));
    ASSERT_EQ(CURVE_FindSharedPosition(a, across, nullptr, t, at, 1e-4), 1);
    EXPECT_EQ(t, 1.0);
    EXPECT_PT_NEAR(at, 1, 0, 0, 1e-9);

    // It crosses a at its middle, so both nearest points coincide at (0.5, 0, 0).
    LineClass* c = Own(new LineClass(Pt3D(0.5, -1, 0), Pt3D(0.5, 1, 0)));
    Pt3D pa, pb;
    double d = -1;
    CURVE_MinDistance(a, c, &pa, &pb, &d);
    EXPECT_NEAR(d, 0.0, 1e-9);
    EXPECT_PT_NEAR(pa, 0.5, 0, 0, 1e-9);
    LineClass* above = Own(new LineClass(Pt3D(0, 2, 0), Pt3D(1, 2, 0)));
    // Between parallel lines the nearest pair is not unique, so only the distance is checked.
    CURVE_MinDistance(a, above, &pa, &pb, &d);
    EXPECT_NEAR(d, 2.0, 1e-9);
    CURVE_MinDistance(a, nullptr, &pa, &pb, &d);
    // A missing curve is reported through the distance, as -11, a value no real distance can take.
    EXPECT_EQ(d, -11.0);

    const Pt3D five[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    LineClass* poly = Own(new LineClass(five, 5));
    long count = 0;
    Pt3D* pts = nullptr;
    // The call answers the number of points, gives it in count too, and allocates the array, which
    // the caller releases with SafeFree.
    ASSERT_EQ(CURVE_GetPoints(poly, &count, &pts), 5);
    EXPECT_EQ(count, 5);
    EXPECT_PT_NEAR(pts[3], 2, 1, 0, 0);
    SafeFree(reinterpret_cast<long*>(pts));
}

TEST_F(CurveUtilTest, SameCurvesAndOverlaps) {
    LineClass* a = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
    // The same segment as a, run the other way; direction does not count in the comparison.
    LineClass* same = Own(new LineClass(Pt3D(4, 0, 0), Pt3D(0, 0, 0)));
    LineClass* part = Own(new LineClass(Pt3D(3, 0, 0), Pt3D(6, 0, 0)));
    LineClass* apart = Own(new LineClass(Pt3D(0, 1, 0), Pt3D(4, 1, 0)));
    EXPECT_EQ(CURVE_SameCurve(a, same), 1);
    // An entity is not taken for a duplicate of itself.
    EXPECT_EQ(CURVE_SameCurve(a, a), 0);
    EXPECT_EQ(CURVE_SameCurve(a, apart), 0);
    kvoList list;
    list.Add(apart);
    EXPECT_EQ(CURVE_SameSpaceCurve(&list, a), 0);
    list.Add(same);
    EXPECT_EQ(CURVE_SameSpaceCurve(&list, a), 1);

    kvoList two;
    two.Add(a);
    two.Add(apart);
    EXPECT_EQ(CURVE_CheckForOverlaps(&two, 0), 0);
    // The line part covers x = 3 to 6 and shares 3 to 4 with a. The parallel line one unit away
    // overlapped nothing.
    two.Add(part);
    EXPECT_EQ(CURVE_CheckForOverlaps(&two, 0), 1);
}

} // namespace

namespace {

TEST_F(CurveUtilTest, ChainsFromTheDrawingAndDirectionLists) {
    // Three lines joined end to end in the drawing, one apart, one hidden.
    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    // These lines go into the drawing list and are not passed to Own, which is for entities
    // outside it.
    auto* b = new LineClass(Pt3D(2, 0, 0), Pt3D(1, 0, 0));
    auto* c = new LineClass(Pt3D(2, 0, 0), Pt3D(2, 1, 0));
    auto* apart = new LineClass(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    for (EntData* e : {static_cast<EntData*>(apart), static_cast<EntData*>(c),
                       static_cast<EntData*>(b), static_cast<EntData*>(a)})
        thelist->Insert(e);
    kvoList chain;
    // The chain grows from a: b touches it at (1, 0, 0) and c touches b at (2, 0, 0). The drawing
    // holds them in another order, so the result follows contact and not position in the list.
    ASSERT_EQ(CURVE_ChainList(a, &chain), 1);
    EXPECT_EQ(Items(chain), (std::vector<void*>{a, b, c}));

    // Growing from the first entry's end: b is turned, c follows, apart is never reached.
    kvoList in, out;
    for (EntData* e : {static_cast<EntData*>(a), static_cast<EntData*>(apart),
                       static_cast<EntData*>(c), static_cast<EntData*>(b)})
        in.Add(e);
    // The answer is 1 although only three of the four entries reach the output; a curve out of
    // reach is no failure.
    ASSERT_EQ(CURVE_SortDirectionList(&in, &out, 1e-4), 1);
    EXPECT_EQ(Items(out), (std::vector<void*>{a, b, c}));
    EXPECT_PT_NEAR(b->m_pts[0], 1, 0, 0, 1e-12);
}

TEST_F(CurveUtilTest, TangentCurvesAreJoined) {
    // Two arcs meeting tangentially at (0, 1): joined into one curve.
    auto* first = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 90);
    // It takes over at 90 degrees, where the first arc ends, with the same centre and direction,
    // so the two tangents agree.
    auto* second = new CircleClass(Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 90, 180);
    kvoList in, out;
    in.Add(first);
    in.Add(second);
    ASSERT_EQ(CURVE_JoinTangentCurves(in, out), 1);
    ASSERT_EQ(out.Qty(), 1);
    auto* joined = Own(static_cast<CurveClass*>(static_cast<EntData*>(out.Data(0))));
    Pt3D s, m, e;
    joined->CalcOnePoint(1, 0, &s, nullptr);
    joined->CalcOnePoint(1, 0.5, &m, nullptr);
    joined->CalcOnePoint(1, 1, &e, nullptr);
    EXPECT_PT_NEAR(s, 1, 0, 0, 1e-6);
    // The middle is held to 1e-3 and the ends to 1e-6, as only the ends are given points of the
    // arcs.
    EXPECT_NEAR(m.length(), 1.0, 1e-3);
    EXPECT_PT_NEAR(e, -1, 0, 0, 1e-6);

    // Two lines at a right angle stay apart.
    LineClass* x = Own(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    // The lines touch at (1, 0, 0), but their directions there are (1, 0, 0) and (0, 1, 0):
    // contact alone does not join curves.
    LineClass* y = Own(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 1, 0)));
    kvoList corner, kept;
    corner.Add(x);
    corner.Add(y);
    CURVE_JoinTangentCurves(corner, kept);
    // The output holds the very same entities and not copies, so the fixture's ownership of x and
    // y still covers them.
    EXPECT_EQ(Items(kept), (std::vector<void*>{x, y}));
}

} // namespace
